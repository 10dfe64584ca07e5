// Feeds arbitrary bytes to the manifest reader, as a whole envelope and as a payload that has
// already verified, for both clients; whatever is accepted must keep the list's promises.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manifest/manifest_envelope.h"
#include "manifest/manifest_payload.h"
#include "native_checks.h"

namespace {

// The public key of the first RFC 8032 test vector: no fuzzer input is signed with it.
constexpr quarnel::Ed25519PublicKey kKey = {
    0xd7, 0x5a, 0x98, 0x01, 0x82, 0xb1, 0x0a, 0xb7, 0xd5, 0x4b, 0xfe, 0xd3, 0xc9, 0x64, 0x07, 0x3a,
    0x0e, 0xe1, 0x72, 0xf3, 0xda, 0xa6, 0x23, 0x25, 0xaf, 0x02, 0x1a, 0x68, 0xf7, 0x07, 0x51, 0x1a};

void check_result(const quarnel::Result<quarnel::SignedManifest, quarnel::UpdateError>& result,
                  bool unity) {
  using Kind = quarnel::UpdateError::Kind;
  if (!result) {
    const Kind kind = result.error().kind;
    quarnel::fuzzing::require(kind == Kind::BadList || kind == Kind::BadSignature);
    return;
  }
  quarnel::fuzzing::require(result->version >= 1);
  if (result->native) quarnel::fuzzing::check_native(*result->native, unity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool unity : {false, true}) {
    const auto layout = unity ? quarnel::FileLayout::tree : quarnel::FileLayout::flat;
    const auto envelope = quarnel::check_manifest(text, kKey, layout);
    // Nothing unsigned may pass.
    quarnel::fuzzing::require(!envelope);
    check_result(envelope, unity);
    check_result(quarnel::read_payload(text, layout), unity);
  }
  return 0;
}
