#!/usr/bin/env bash
# Signs the Windows launcher with the studio's code-signing certificate (Authenticode, SHA-256,
# with osslsigncode), so that Windows' download screening and virus scanners know who made it.
# The program is signed into a temporary file beside the result, the signature checked with
# osslsigncode verify, and only then the signed program put in place with one rename.
# scripts/sign-windows.sh --help lists the options.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: scripts/sign-windows.sh (--pkcs12 FILE | --cert FILE --key FILE) [OPTION...] [PROGRAM.exe]

Signs PROGRAM.exe (default build-windows/launcher/QuarnelLauncher.exe) in place, or writes the
signed program to --out.

  --pkcs12 FILE         the certificate (with its chain) and private key in one PKCS#12 file
  --cert FILE           the certificate and its chain, PEM; with --key
  --key FILE            the private key, PEM (encrypted or not)
  --password-file FILE  the password of the PKCS#12 file or of the encrypted key; without it the
                        password is taken from the environment variable QUARNEL_SIGN_PASSWORD.
                        It is never given on a command line, where other users could see it.
  --timestamp URL       an RFC 3161 time-stamp server: the signature then stays valid after the
                        certificate has expired
  --name TEXT           the program's name shown by Windows when it asks about the program
  --url URL             the address shown with it
  --ca FILE             the CA certificates the check after signing trusts (default: the
                        system's), such as a self-signed test certificate
  --tsa-ca FILE         the CA certificates the check trusts for the time stamp
  --out FILE            write the signed program there and leave PROGRAM.exe unchanged
  --help                this text
USAGE
}

fail() {
  echo "sign-windows: $*" >&2
  exit 1
}

root=$(cd "$(dirname "$0")/.." && pwd)
program='' pkcs12='' cert='' key='' password_file='' out=''
timestamp='' name='' url='' ca='' tsa_ca=''
while [ $# -gt 0 ]; do
  case "$1" in
    --help | -h) usage; exit 0 ;;
    --pkcs12 | --cert | --key | --password-file | --timestamp | --name | --url | --ca | --tsa-ca | \
      --out)
      [ $# -ge 2 ] || fail "$1 needs a value (--help lists the options)"
      case "$1" in
        --pkcs12) pkcs12=$2 ;;
        --cert) cert=$2 ;;
        --key) key=$2 ;;
        --password-file) password_file=$2 ;;
        --timestamp) timestamp=$2 ;;
        --name) name=$2 ;;
        --url) url=$2 ;;
        --ca) ca=$2 ;;
        --tsa-ca) tsa_ca=$2 ;;
        --out) out=$2 ;;
      esac
      shift 2
      ;;
    -*) fail "unknown option $1 (--help lists the options)" ;;
    *)
      [ -z "$program" ] || fail "one program at a time: $program and $1"
      program=$1
      shift
      ;;
  esac
done
program=${program:-$root/build-windows/launcher/QuarnelLauncher.exe}

command -v osslsigncode >/dev/null ||
  fail "osslsigncode is missing: run scripts/install-deps.sh --windows"
command -v openssl >/dev/null || fail "openssl is missing: run scripts/install-deps.sh"
[ -f "$program" ] || fail "no program to sign at $program (scripts/build-windows.sh builds it)"
if [ -n "$pkcs12" ]; then
  [ -z "$cert$key" ] || fail "give either --pkcs12 or --cert and --key, not both"
  [ -f "$pkcs12" ] || fail "the PKCS#12 file $pkcs12 does not exist"
else
  if [ -z "$cert" ] || [ -z "$key" ]; then
    fail "no certificate: give --pkcs12 FILE, or --cert FILE and --key FILE"
  fi
  [ -f "$cert" ] || fail "the certificate $cert does not exist"
  [ -f "$key" ] || fail "the private key $key does not exist"
fi
for file in "$password_file" "$ca" "$tsa_ca"; do
  [ -z "$file" ] || [ -f "$file" ] || fail "$file does not exist"
done

# The password reaches openssl and osslsigncode through a pipe (a file name such as /dev/fd/63),
# never as an argument that ps would show.
have_password=0
if [ -n "$password_file" ]; then
  password=$(cat "$password_file")
  have_password=1
elif [ -n "${QUARNEL_SIGN_PASSWORD+set}" ]; then
  password=$QUARNEL_SIGN_PASSWORD
  have_password=1
fi

# Checks the password with openssl first: osslsigncode's own message for a wrong one is a dump
# of OpenSSL's error queue.
check_password() {
  local errors
  if [ -n "$pkcs12" ]; then
    if [ "$have_password" = 1 ]; then
      errors=$(openssl pkcs12 -in "$pkcs12" -noout -passin file:<(printf '%s' "$password") 2>&1) &&
        return
    else
      errors=$(openssl pkcs12 -in "$pkcs12" -noout -passin pass: 2>&1) && return
    fi
    if grep -qi 'mac verify failure\|invalid password' <<<"$errors"; then
      [ "$have_password" = 1 ] ||
        fail "$pkcs12 needs its password: set QUARNEL_SIGN_PASSWORD or give --password-file"
      fail "wrong password for $pkcs12"
    fi
    # Other files (older encryption that OpenSSL 3 reads only with its legacy provider) are left
    # to osslsigncode, which loads that provider.
  elif grep -q 'ENCRYPTED' "$key"; then
    [ "$have_password" = 1 ] ||
      fail "$key is encrypted: set QUARNEL_SIGN_PASSWORD or give --password-file"
    openssl pkey -in "$key" -noout -passin file:<(printf '%s' "$password") >/dev/null 2>&1 ||
      fail "wrong password for $key, or not a private key"
  fi
}
check_password

out=${out:-$program}
[ -d "$(dirname "$out")" ] || fail "the folder of $out does not exist"
# Beside the result, so that the last step is a rename within one file system.
signed=$(mktemp "$(dirname "$out")/.$(basename "$out").signing.XXXXXX")
trap 'rm -f "$signed"' EXIT
# osslsigncode refuses to write over an existing file.
rm -f "$signed"

sign=(osslsigncode sign -h sha256)
if [ -n "$pkcs12" ]; then
  sign+=(-pkcs12 "$pkcs12")
else
  sign+=(-certs "$cert" -key "$key")
fi
[ -z "$name" ] || sign+=(-n "$name")
[ -z "$url" ] || sign+=(-i "$url")
[ -z "$timestamp" ] || sign+=(-ts "$timestamp")
sign+=(-in "$program" -out "$signed")
run_sign() {
  if [ "$have_password" = 1 ]; then
    "${sign[@]}" -readpass <(printf '%s' "$password")
  else
    "${sign[@]}"
  fi
}
echo "sign-windows: signing $program${timestamp:+ (time stamp from $timestamp)}" >&2
if ! messages=$(run_sign 2>&1) || [ ! -s "$signed" ]; then
  echo "$messages" >&2
  fail "osslsigncode could not sign $program (messages above)"
fi

verify=(osslsigncode verify)
[ -z "$ca" ] || verify+=(-CAfile "$ca")
[ -z "$tsa_ca" ] || verify+=(-TSA-CAfile "$tsa_ca")
if ! messages=$("${verify[@]}" -in "$signed" 2>&1); then
  echo "$messages" >&2
  fail "the signed program does not verify (messages above); $out is unchanged"
fi
# The signer, whether a time stamp is there, and the outcome.
grep -m 1 -E '^\s+Subject:' <<<"$messages" | sed 's/^\s*/signer: /' >&2 || true
grep -E '^(Timestamp is not available|Timestamp Server Signature verification|Signature verif)' \
  <<<"$messages" >&2 || true

chmod --reference="$program" "$signed"
mv -f "$signed" "$out"
trap - EXIT
echo "sign-windows: signed $out" >&2
