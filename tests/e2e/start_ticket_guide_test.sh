#!/usr/bin/env bash
# Checks the worked example of docs/start-ticket.md: its signature by an independent HMAC, and,
# when the build uses the development ticket key, by the demo game's own check.
#
#   start_ticket_guide_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
guide=$(cd "$2" && pwd)/docs/start-ticket.md
development_key=0000000000000000000000000000000000000000000000000000000000000000

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

ticket=$(grep -E '^t1\.[0-9]+\.100\.[0-9]+\.[0-9a-f]{32}\.[0-9a-f]{64}$' "$guide" | head -n 1)
[ -n "$ticket" ] || fail "no example ticket in $guide"
IFS=. read -r format package hundred expiry nonce signature <<<"$ticket"
signed="$format|$package|$hundred|$expiry|$nonce"
grep -qF "$signed" "$guide" || fail "the guide does not show the signed text $signed"

expected=$(printf '%s' "$signed" |
  openssl dgst -sha256 -mac HMAC -macopt "hexkey:$development_key" | sed 's/.*= //')
[ "$expected" = "$signature" ] || fail "the example's signature is $signature, HMAC gives $expected"

key=$(sed -n 's/^QUARNEL_TICKET_KEY:STRING=//p' "$build/CMakeCache.txt")
if [ "$(echo "$key" | tr 'A-F' 'a-f')" != "$development_key" ]; then
  echo "this build has its own ticket key: the demo game's check is skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/tools/quarnel-demo-game" "$work/game"
report=$(cd "$work" && QUARNEL_TICKET=$ticket ./game)
# Expired is reported only after the signature held.
echo "$report" | grep -qx 'ticket: invalid (expired)' || fail "the demo game says: $report"
echo "the start ticket example checks out"
