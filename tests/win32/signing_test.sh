#!/usr/bin/env bash
# The Windows launcher signed with scripts/sign-windows.sh, with a throwaway self-signed
# code-signing certificate given both ways (a PKCS#12 file with a password, and a PEM
# certificate with an encrypted PEM key): the signature verifies, a changed byte breaks it, a
# signing that fails leaves the program as it was, the signed program keeps its version and icon
# resources, and under Wine it still prints its usage and installs a release that carries it as
# the launcher update.
#   signing_test.sh LAUNCHER_EXE CURL_EXE HOST_BUILD VERSION
set -euo pipefail
launcher_exe=$1 curl_exe=$2 host_build=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)
sign=$here/../../scripts/sign-windows.sh
. "$here/wine_support.sh"

use_host_tools "$host_build" "$curl_exe"
for tool in osslsigncode openssl x86_64-w64-mingw32-objcopy x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh --windows"
done

work=$(mktemp -d)
trap 'stop_devserver; rm -rf "$work"' EXIT
cp "$launcher_exe" "$work/unsigned.exe"

echo "== a throwaway code-signing certificate"
certs=$work/certs
mkdir -p "$certs"
password='test pass phrase'
printf '%s\n' "$password" >"$certs/password.txt"
TEST_PASSWORD=$password openssl req -x509 -newkey rsa:2048 -sha256 -days 2 \
  -subj "/CN=Quarnel Test Studio" -addext "keyUsage=critical,digitalSignature" \
  -addext "extendedKeyUsage=codeSigning" -passout env:TEST_PASSWORD -keyout "$certs/key.pem" \
  -out "$certs/cert.pem" >/dev/null 2>&1 || fail "openssl could not make the test certificate"
TEST_PASSWORD=$password openssl pkcs12 -export -in "$certs/cert.pem" -inkey "$certs/key.pem" \
  -passin env:TEST_PASSWORD -passout env:TEST_PASSWORD -out "$certs/studio.p12" ||
  fail "openssl could not make the PKCS#12 file"

# The PKCS#12 file with the password in the environment signs the program in place; the PEM pair
# with a password file writes the signed program to --out and leaves its input alone.
for form in pkcs12 pem; do
  echo "== signed with the $form certificate"
  mkdir -p "$work/$form"
  signed=$work/$form/QuarnelLauncher.exe
  if [ "$form" = pkcs12 ]; then
    cp "$work/unsigned.exe" "$signed"
    QUARNEL_SIGN_PASSWORD=$password "$sign" --pkcs12 "$certs/studio.p12" --ca "$certs/cert.pem" \
      --name "Quarnel of Vormi" --url https://quarnel.example "$signed" ||
      fail "signing with the PKCS#12 file failed"
  else
    cp "$work/unsigned.exe" "$work/$form/input.exe"
    env -u QUARNEL_SIGN_PASSWORD "$sign" --cert "$certs/cert.pem" --key "$certs/key.pem" \
      --password-file "$certs/password.txt" --ca "$certs/cert.pem" --out "$signed" \
      "$work/$form/input.exe" || fail "signing with the PEM pair failed"
    cmp -s "$work/unsigned.exe" "$work/$form/input.exe" || fail "--out changed its input"
  fi
  [ -z "$(find "$work/$form" -name '*.signing.*')" ] || fail "signing left a temporary file"

  osslsigncode verify -CAfile "$certs/cert.pem" -in "$signed" >"$work/verify.txt" 2>&1 ||
    fail "the signed program does not verify: $(cat "$work/verify.txt")"
  grep -q 'Subject: /CN=Quarnel Test Studio' "$work/verify.txt" ||
    fail "the signature is not the test studio's: $(cat "$work/verify.txt")"

  # One byte in the middle of the signed bytes (the program's code) changed.
  cp "$signed" "$work/flipped.exe"
  offset=$(($(stat -c %s "$signed") / 2))
  byte=$(xxd -s "$offset" -l 1 -p "$signed")
  printf '%x: %02x\n' "$offset" "$((0x$byte ^ 0xff))" | xxd -r - "$work/flipped.exe"
  ! cmp -s "$signed" "$work/flipped.exe" || fail "the test did not change the byte"
  ! osslsigncode verify -CAfile "$certs/cert.pem" -in "$work/flipped.exe" >/dev/null 2>&1 ||
    fail "a program changed after signing still verifies"
done

echo "== a signing that fails leaves the program as it was"
target=$work/failing/QuarnelLauncher.exe
mkdir -p "$work/failing"
cp "$work/unsigned.exe" "$target"
# case | environment password | options | what the error says
while IFS='|' read -r what env_password options expected; do
  code=0
  # shellcheck disable=SC2086 # the options are words
  QUARNEL_SIGN_PASSWORD=$env_password "$sign" $options "$target" >/dev/null 2>"$work/errors" ||
    code=$?
  [ "$code" != 0 ] || fail "$what: the script succeeded"
  grep -q "$expected" "$work/errors" || fail "$what: the error was: $(cat "$work/errors")"
  cmp -s "$work/unsigned.exe" "$target" || fail "$what: the program was changed"
  [ "$(ls -A "$work/failing")" = QuarnelLauncher.exe ] ||
    fail "$what: left behind: $(ls -A "$work/failing")"
done <<CASES
wrong password|not the password|--pkcs12 $certs/studio.p12 --ca $certs/cert.pem|wrong password for
wrong key password|not the password|--cert $certs/cert.pem --key $certs/key.pem|wrong password for
untrusted certificate|$password|--pkcs12 $certs/studio.p12|does not verify
missing certificate|$password|--pkcs12 $work/none.p12|does not exist
CASES
code=0
"$sign" --pkcs12 "$certs/studio.p12" "$work/missing.exe" 2>"$work/errors" || code=$?
if [ "$code" = 0 ] || ! grep -q 'no program to sign' "$work/errors"; then
  fail "a missing program: exit code $code, $(cat "$work/errors")"
fi

echo "== the version and icon resources are those of the unsigned program"
# The resource section byte for byte, and what the section holds.
resources() {
  x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$1" "$2" ||
    fail "no resource section in $1"
}
resources "$work/unsigned.exe" "$work/unsigned.rsrc"
for form in pkcs12 pem; do
  resources "$work/$form/QuarnelLauncher.exe" "$work/$form.rsrc"
  cmp "$work/unsigned.rsrc" "$work/$form.rsrc" || fail "signing changed the resources ($form)"
done
strings -el "$work/pkcs12.rsrc" >"$work/texts.txt"
grep -A1 -x 'ProductVersion' "$work/texts.txt" | tail -n 1 | grep -qx "$version" ||
  fail "ProductVersion is not $version: $(cat "$work/texts.txt")"
grep -A1 -x 'ProductName' "$work/texts.txt" | tail -n 1 | grep -qx 'Quarnel of Vormi' ||
  fail "the product name is missing: $(cat "$work/texts.txt")"
# Per resource leaf of the signed program: its type (0x000003 an icon image, 0x00000e the icon
# group, 0x000010 the version) and its size.
x86_64-w64-mingw32-objdump -p "$work/pkcs12/QuarnelLauncher.exe" | awk '
  /The .rsrc Resource Directory section/ { listing = 1; next }
  listing && /^[0-9a-f]+   Entry: ID: / { type = $4; sub(",", "", type) }
  listing && /Leaf: Addr:/ { sub(",", "", $6); print type, $6 }
' >"$work/leaves.txt"
[ "$(grep -c '^0x000003 ' "$work/leaves.txt")" = 9 ] ||
  fail "not nine icon images: $(cat "$work/leaves.txt")"
# A group of nine: a 6-byte header and 14 bytes per image.
grep -qx '0x00000e 0x000084' "$work/leaves.txt" ||
  fail "the icon group does not list nine images: $(cat "$work/leaves.txt")"
grep -q '^0x000010 ' "$work/leaves.txt" || fail "no version resource: $(cat "$work/leaves.txt")"

echo "== the signed program under Wine: --help"
prepare_wine "$work" "$curl_exe"
game=$work/game
mkdir -p "$game"
cp "$work/pkcs12/QuarnelLauncher.exe" "$game/QuarnelLauncher.exe"
run_launcher "$game" --help
expect_code 0
grep -q '^quarnel-launcher \[--cli\]' <<<"$output" || fail "--help printed: $output $errors"

echo "== the signed program installs a release that carries it as the launcher update"
"$publish" keygen --out "$work/key.pem" >"$work/public_key.txt"
release=$work/release
mkdir -p "$release"
printf 'Quarnel of Vormi program\n' >"$release/Vormi.exe"
printf 'Quarnel of Vormi data\n' >"$release/core.pack"
cp "$work/pkcs12/QuarnelLauncher.exe" "$release/QuarnelLauncher.exe"
"$publish" release --key "$work/key.pem" --src "$release" --out "$work/server/updates/live" \
  --version 1 --package 1 --game Vormi.exe --launcher QuarnelLauncher.exe >/dev/null
start_devserver "$devserver" "$work/server" "$work/server.log"
write_launcher_json "$game" "$port" "$(head -c 64 "$work/public_key.txt")"
run_launcher "$game" --cli --no-start --lang en
expect_code 0
expect_output "Looking for updates...
Checking the game files...
Downloading the update...
Installing the files...
Update installed."
for file in Vormi.exe core.pack QuarnelLauncher.exe; do
  cmp "$release/$file" "$game/$file" || fail "$file was not installed as published"
done
[ ! -e "$game/QuarnelLauncher.new" ] || fail "the published launcher, the running one, was staged"
osslsigncode verify -CAfile "$certs/cert.pem" -in "$game/QuarnelLauncher.exe" >/dev/null 2>&1 ||
  fail "the installed launcher lost its signature"
echo "PASS"
