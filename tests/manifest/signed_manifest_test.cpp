/*
 * Drives fetch_manifest with canned answers and compares the manifest or the exact UpdateError
 * that comes back. A payload is signed by a TestSigner, wrapped as a string in a JSON envelope and
 * served by the fake transport; fetch_manifest then gets a client target holding the matching
 * public key, the fetch function and a fixed time. The answer has to be registered before the
 * fetch, under the address with the time already added. The cases follow the checks inwards:
 * transfer, envelope, signature, payload, file list.
 */
#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_transport.h"
#include "manifest/fetch_manifest.h"
#include "test_signer.h"

namespace quarnel {
namespace {

using testing::kSeedA;
using testing::kSeedB;
using testing::TestSigner;

constexpr const char* kAddress = "https://updates.example/game/manifest.json";
// The served addresses spell this number out as "?t=1700000000", so the two must change together.
constexpr std::uint64_t kNow = 1700000000;

// A payload with no "native" member, which is accepted and gives version 12 with no file list.
const std::string kPayload = R"({"format":1,"product":"quarnel-of-vormi","version":12})";

// The payload goes in as a JSON string, not as a nested object, so the signature covers its exact
// bytes, spacing and member order included.
std::string envelope(const std::string& payload, const TestSigner& signer) {
  return Json{
      {"format", "vormi-update-1"}, {"payload", payload}, {"signature", signer.sign_hex(payload)}}
      .dump();
}

class SignedManifestTest : public ::testing::Test {
 protected:
  // The main client (flat) or the Unity client (a tree) published at `address`.
  ClientTarget client(bool unity, const std::string& address = kAddress) const {
    ClientTarget target;
    target.client = unity ? ClientKind::unity : ClientKind::main;
    target.layout = unity ? FileLayout::tree : FileLayout::flat;
    target.manifest = address;
    // The target holds the key of signer_ whoever signed the body, which is how an envelope signed
    // from kSeedB comes to be refused.
    target.public_key = signer_.public_key();
    return target;
  }

  Result<SignedManifest, UpdateError> fetch_body(const std::string& body, bool unity = false) {
    transport_.serve(std::string(kAddress) + "?t=1700000000", body);
    auto fetched = fetch_manifest(client(unity), fetch_, kNow);
    if (!fetched) return fail(std::move(fetched).error());
    return std::move(fetched).value().manifest;
  }

  // The error of a fetched body, or a Network error saying it was accepted.
  UpdateError refusal(const std::string& body, bool unity = false) {
    // An accepted body becomes an error no caller expects, so the comparison fails with a readable
    // value and error() is not read from a success.
    auto result = fetch_body(body, unity);
    return result ? UpdateError::network("accepted") : result.error();
  }

  FakeTransport transport_;
  // Captures the fixture by pointer, so it uses this fixture's transport_. GoogleTest builds a new
  // fixture for each test, so answers and recorded calls do not carry over.
  FetchFn fetch_ = [this](const std::string& url) { return transport_.fetch(url); };
  TestSigner signer_{kSeedA};
};

TEST_F(SignedManifestTest, AcceptsASignedManifestWithoutAList) {
  const auto result = fetch_body(envelope(kPayload, signer_));
  ASSERT_TRUE(result) << result.error().text;
  EXPECT_EQ(result.value(), (SignedManifest{12, std::nullopt}));
}

TEST_F(SignedManifestTest, AddsTheTimeToTheAddress) {
  // The time is joined with "?" when the address has no query and with "&" when it has one. A time
  // of 0 is still written.
  EXPECT_EQ(manifest_request_address("https://h/m.json", 42), "https://h/m.json?t=42");
  EXPECT_EQ(manifest_request_address("https://h/m.json?c=main", 0), "https://h/m.json?c=main&t=0");

  transport_.serve("https://h/m.json?c=1&t=1700000000", envelope(kPayload, signer_));
  EXPECT_TRUE(fetch_manifest(client(false, "https://h/m.json?c=1"), fetch_, kNow));
  // One fetch must be enough: a second request, such as a retry, would break the count. ASSERT
  // also guards the index below.
  ASSERT_EQ(transport_.calls().size(), 1u);
  EXPECT_EQ(transport_.calls()[0].operation, "fetch");
}

TEST_F(SignedManifestTest, TurnsTransferFailuresIntoTheirKinds) {
  struct Case {
    std::optional<std::uint16_t> status;
    bool unity;
    UpdateError expected;
  };
  // For the Unity client 404 and 410 mean that nothing is published yet, while the main client
  // keeps them as HTTP errors. Status 500 is an HTTP error for both, and a failure without any
  // status is a network error carrying the transport's message.
  const Case cases[] = {
      {404, true, UpdateError::not_published()},
      {410, true, UpdateError::not_published()},
      {404, false, UpdateError::http(404)},
      {410, false, UpdateError::http(410)},
      {500, true, UpdateError::http(500)},
      {500, false, UpdateError::http(500)},
      {std::nullopt, true, UpdateError::network("curl 6: no host")},
  };
  for (const Case& c : cases) {
    transport_.fail_with(std::string(kAddress) + "?t=1700000000",
                         TransferError{"curl 6: no host", c.status});
    const auto result = fetch_manifest(client(c.unity), fetch_, kNow);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.expected) << c.status.value_or(0) << " unity " << c.unity;
  }
}

TEST_F(SignedManifestTest, AManifestPastItsBoundIsAListTooLargeHoweverItWasCut) {
  // curl refuses an announced length; a body without one is cut by the transport's own count.
  TransferError announced{"curl 63: Maximum file size exceeded", std::nullopt};
  TransferError counted{"the server sent more than 4194304 bytes", std::nullopt};
  for (TransferError error : {announced, counted}) {
    // Neither error has a status, so without this flag they would look like the plain network
    // failure tested above. The flag decides, not the wording, and the resulting error names the
    // bound instead of the message.
    error.too_large = true;
    for (const bool unity : {false, true}) {
      transport_.fail_with(std::string(kAddress) + "?t=1700000000", error);
      const auto result = fetch_manifest(client(unity), fetch_, kNow);
      ASSERT_FALSE(result);
      EXPECT_EQ(result.error(), UpdateError::list_too_large(kMaxFetchBytes)) << error.message;
    }
  }
}

TEST_F(SignedManifestTest, ARedirectAwayFromHttpsIsANetworkErrorThatSaysSo) {
  TransferError redirected{"curl 1: Protocol \"http\" not supported", std::nullopt};
  redirected.insecure_redirect = true;
  transport_.fail_with(std::string(kAddress) + "?t=1700000000", redirected);
  const auto result = fetch_manifest(client(false), fetch_, kNow);
  ASSERT_FALSE(result);
  // The transport's message is kept and the cause is attached to it, so the kind of error stays
  // Network.
  EXPECT_EQ(
      result.error(),
      UpdateError::network(redirected.message).because(UpdateError::Cause::insecure_redirect));
}

TEST_F(SignedManifestTest, RefusesABadEnvelope) {
  const std::string signature = signer_.sign_hex(kPayload);
  // Builds an envelope from the valid one: null removes a field, and another value replaces or
  // adds it. The signature stays that of kPayload, so changing the payload alone makes it wrong,
  // and with({}) is the valid body itself.
  const auto with = [&](Json changes) {
    Json body{{"format", "vormi-update-1"}, {"payload", kPayload}, {"signature", signature}};
    for (auto& [key, value] : changes.items()) {
      if (value.is_null()) {
        body.erase(key);
      } else {
        body[key] = value;
      }
    }
    return body.dump();
  };
  const UpdateError not_json = UpdateError::bad_list("not JSON");
  const UpdateError unknown = UpdateError::bad_list("unknown manifest format");
  const UpdateError no_payload = UpdateError::bad_list("no payload");
  const UpdateError bad_signature = UpdateError::bad_signature();
  const std::string other_key = TestSigner(kSeedB).public_key_hex();
  const std::string garbage(4 * 1024 * 1024, '\x9c');
  // The brackets balance, so only the depth is at fault. A parser that recursed once per level
  // could exhaust the stack here.
  std::string deep_nesting(100000, '[');
  deep_nesting += std::string(100000, ']');

  // The order of checks shows in the results: "{}" lacks everything, yet is reported for its
  // format. A valid signature is 128 hex digits, so 126 digits or an added "00" is a byte short or
  // long, and a leading "g" keeps the length but is not hex. A "key" string naming another key is
  // refused although the signature itself matches the target's key.
  const std::pair<std::string, UpdateError> cases[] = {
      {"", not_json},
      {"manifest", not_json},
      {with({}) + "x", not_json},
      {garbage, not_json},
      {deep_nesting, not_json},
      {R"({"format":"vormi-update-1","payload":"a)" + std::string("\xff\xfe") + R"("})", not_json},
      {R"({"format":"vormi-update-1","payload":"x","n":1e400})", not_json},
      {"[]", unknown},
      {"{}", unknown},
      {"5", unknown},
      {with({{"format", "vormi-update-2"}}), unknown},
      {with({{"format", 1}}), unknown},
      {with({{"format", nullptr}}), unknown},
      {with({{"payload", ""}}), no_payload},
      {with({{"payload", 5}}), no_payload},
      {with({{"payload", nullptr}}), no_payload},
      {with({{"signature", nullptr}}), bad_signature},
      {with({{"signature", 5}}), bad_signature},
      {with({{"signature", signature.substr(0, 126)}}), bad_signature},
      {with({{"signature", signature + "00"}}), bad_signature},
      {with({{"signature", "g" + signature.substr(1)}}), bad_signature},
      {with({{"key", other_key}}), bad_signature},
      {with({{"key", signer_.public_key_hex() + "00"}}), bad_signature},
      {with({{"key", "zz" + signer_.public_key_hex().substr(2)}}), bad_signature},
      {with({{"payload", kPayload + " "}}), bad_signature},
      {envelope(kPayload, TestSigner(kSeedB)), bad_signature},
  };
  for (const auto& [body, expected] : cases) {
    // The cut keeps a failure message short, since one body is 4 MiB of garbage.
    EXPECT_EQ(refusal(body), expected) << body.substr(0, 120);
  }

  // Hex digits count in either case. The cast to unsigned char is needed because toupper is
  // undefined for negative values.
  std::string upper = signature;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(fetch_body(with({{"signature", upper}})));
  // A "key" that is not a string is ignored, unlike a string that differs from the target's key.
  EXPECT_TRUE(fetch_body(with({{"key", 5}})));
  EXPECT_TRUE(fetch_body(with({{"key", signer_.public_key_hex()}, {"other", true}})));
  // Blanks around the JSON are allowed, while the trailing "x" in the table above is not.
  EXPECT_TRUE(fetch_body("\n " + with({}) + " \t"));
}

TEST_F(SignedManifestTest, VerifiesThePayloadAfterJsonUnescaping) {
  const std::string payload =
      "{\"format\":1,\"product\":\"quarnel-of-vormi\",\"version\":3,\"note\":\"a\xc3\xa9/\"}";
  const Json body{
      {"format", "vormi-update-1"}, {"payload", payload}, {"signature", signer_.sign_hex(payload)}};
  const std::string ascii_body = body.dump(-1, ' ', true);
  // Without this escape in the body the test would pass without proving anything.
  ASSERT_NE(ascii_body.find("\\u00e9"), std::string::npos);
  const auto result = fetch_body(ascii_body);
  ASSERT_TRUE(result) << result.error().text;
  EXPECT_EQ(result->version, 3u);
}

TEST_F(SignedManifestTest, RefusesASignedButBadPayload) {
  // Left open on purpose: each case that uses it adds its own "format" and the closing brace.
  const std::string head = R"({"product":"quarnel-of-vormi","version":4,)";
  // These payloads get a valid signature, so the refusal comes from reading the payload. The
  // format must be the integer 1: 1.0 and 1e0 are refused although equal in value. The product
  // must match to the letter, case and blanks included. Versions start at 1, and
  // 18446744073709551616 is one past the 64-bit maximum. A "native" of null is refused, whereas
  // leaving it out is allowed.
  const std::pair<std::string, std::string> cases[] = {
      {"not json", "payload is not JSON"},
      {R"([{"format":1}])", "unknown payload format"},
      {R"({"product":"quarnel-of-vormi","version":4})", "unknown payload format"},
      {head + R"("format":2})", "unknown payload format"},
      {head + R"("format":"1"})", "unknown payload format"},
      {head + R"("format":1.0})", "unknown payload format"},
      {head + R"("format":1e0})", "unknown payload format"},
      {R"({"format":1,"product":"Quarnel-of-Vormi","version":4})", "manifest of another product"},
      {R"({"format":1,"product":"quarnel-of-vormi ","version":4})", "manifest of another product"},
      {R"({"format":1,"version":4})", "manifest of another product"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":0})", "bad version"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":-3})", "bad version"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":2.5})", "bad version"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":18446744073709551616})",
       "bad version"},
      {R"({"format":1,"product":"quarnel-of-vormi"})", "bad version"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":4,"native":null})",
       "native is not an object"},
      {R"({"format":1,"product":"quarnel-of-vormi","version":4,"native":{"package":1,)"
       R"("files_url":"native/","game":"game.exe","files":[{"path":"../game.exe",)"
       R"("sha256":"0000000000000000000000000000000000000000000000000000000000000000","size":1}]}})",
       "native: refused path ../game.exe: bad file name"},
  };
  for (const auto& [payload, detail] : cases) {
    EXPECT_EQ(refusal(envelope(payload, signer_)), UpdateError::bad_list(detail)) << payload;
  }
}

TEST_F(SignedManifestTest, ReadsTheListForItsClient) {
  const std::string sha(64, '1');
  // Holds edge values that must be accepted: the largest 64-bit version, a file of size 0 and a
  // path with a folder and a blank.
  const std::string payload =
      R"({"format":1,"product":"quarnel-of-vormi","version":18446744073709551615,"native":)"
      R"({"layout":"tree","package":9,"files_url":"native/","game":"game.exe","files":[)"
      R"({"path":"game.exe","sha256":")" +
      sha + R"(","size":5},{"path":"Data/a b.bin","sha256":")" + sha + R"(","size":0}]}})";
  const auto result = fetch_body(envelope(payload, signer_), true);
  ASSERT_TRUE(result) << result.error().text;
  // Reading the version through a double would round it and lose this exact value.
  EXPECT_EQ(result->version, UINT64_MAX);
  ASSERT_TRUE(result->native);
  EXPECT_EQ(result->native->package, 9u);
  EXPECT_EQ(result->native->files.size(), 2u);

  // The same signed bytes are refused for the main client, because the list says "tree" and that
  // client is flat.
  EXPECT_EQ(refusal(envelope(payload, signer_), false),
            UpdateError::bad_list("native: the layout belongs to another client"));
}

}  // namespace
}  // namespace quarnel
