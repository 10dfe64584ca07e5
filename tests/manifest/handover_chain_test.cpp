/*
 * Checks how a launcher that trusts one key comes to accept a manifest signed by a later one, by
 * following handover statements from key to key. Each test publishes a manifest and some
 * statements on a fake transport, then fetches as a client that trusts a chosen key. Every
 * statement is served at an address made from the key it is looked up for, so the tests can leave
 * one out, forge it or put it in the wrong place. Players get a general signature error for a
 * broken chain, while the publisher's check gives the exact reason, and the table compares both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "fakes/test_release.h"
#include "manifest/fetch_manifest.h"
#include "manifest/key_handover.h"
#include "manifest/manifest_address.h"

namespace quarnel {
namespace {

using testing::handover_statement;
using testing::TestRelease;

// The statement addresses are derived from this one, so the manifest and its statements are served
// side by side.
const std::string kAddress = "https://updates.example/updates/live/manifest.json";
constexpr std::uint64_t kNow = 1700000000;

// Keys by letter: A, B, C... each made from a seed of its own.
std::string seed(char name) { return std::string(64, static_cast<char>('1' + (name - 'A'))); }

Ed25519PublicKey key(char name) {
  const auto bytes = decode_hex(testing::public_key_hex(seed(name)));
  Ed25519PublicKey fixed{};
  std::copy(bytes->begin(), bytes->end(), fixed.begin());
  return fixed;
}

std::string statement_address(char served_for) {
  return address_beside_manifest(kAddress, handover_path(key(served_for)));
}

// A statement "from hands over to to", served where a launcher trusting `served_for` looks for
// it, signed by the keys named.
struct Statement {
  // Kept apart from `from` so that a valid statement can be served at the address of another key.
  char served_for;
  char from;
  char to;
  // Whoever really signs in place of `from` and `to`. In an honest statement these are the same
  // letters, as link() sets them; a forged one names another key here.
  char from_signer;
  char to_signer;
};

Statement link(char from, char to) { return {from, from, to, from, to}; }

struct ChainCase {
  const char* name;
  char trusted;
  char signer;  // of the manifest
  std::vector<Statement> served;
  std::optional<char> ends_on;  // nothing: refused as a bad signature
  // How many statements are followed from the trusted key to the signer, not how many are served.
  std::size_t links = 0;
  const char* why = "";  // refused: a part of the reason told to the publisher
};

class HandoverChainTest : public ::testing::Test {
 protected:
  ClientTarget client(char trusted) const {
    ClientTarget target;
    target.manifest = kAddress;
    target.public_key = key(trusted);
    return target;
  }

  // The lambda goes through transport_ at each call, so it uses the transport of the current case.
  Result<TrustedManifest, UpdateError> fetch(char trusted) {
    return fetch_manifest(
        client(trusted), [this](const std::string& url) { return transport_->fetch(url); }, kNow);
  }

  // What the publisher's tool is told about a refusal of the served manifest.
  std::string refusal_reason(char trusted) {
    // Fetches the manifest once more and runs the publisher's check on it. The body is taken
    // without a check, so the manifest must have been published first.
    const auto body = transport_->fetch(kAddress);
    const auto checked = check_manifest_from(
        body.value(), key(trusted), FileLayout::flat,
        [this](const Ed25519PublicKey& from) -> Result<std::optional<std::string>, UpdateError> {
          auto text = transport_->fetch(address_beside_manifest(kAddress, handover_path(from)));
          // A statement that cannot be fetched is passed on as absent, not as an error, and this
          // is what leads to the reason "is not served".
          if (!text) return std::optional<std::string>();
          return std::optional<std::string>(std::move(text).value());
        });
    return checked ? "accepted" : checked.error().reason;
  }

  // Signs the manifest with one key and serves the given statements beside it. The statements need
  // not lead to that signer, which is how the broken chains are made.
  void publish(char signer, const std::vector<Statement>& served) {
    release_.publish(*transport_, kAddress, seed(signer));
    for (const Statement& s : served) {
      transport_->serve(
          statement_address(s.served_for),
          handover_statement(seed(s.from), seed(s.to), seed(s.from_signer), seed(s.to_signer)));
    }
  }

  static TestRelease release_without_list() {
    TestRelease release;
    // The table expects this number in each accepted manifest.
    release.version = 7;
    release.has_native = false;
    return release;
  }

  // Replaced for each case of a table.
  std::unique_ptr<FakeTransport> transport_ = std::make_unique<FakeTransport>();
  const TestRelease release_ = release_without_list();
};

TEST_F(HandoverChainTest, FollowsSignedHandoversAndRefusesEveryBrokenChain) {
  // Take "A to B to C, from A": the manifest is signed by C, the statement for A leads to B, the
  // one for B leads to C, so the chain ends on C after 2 links. From B the same files need 1. In
  // {'A', 'A', 'B', 'C', 'B'} the statement from A to B sits in the right place but C signed for
  // A, so the old key's signature fails. {'A', 'B', 'C', 'B', 'C'} is properly signed, but served
  // for the wrong key.
  const std::vector<ChainCase> cases = {
      {"no rotation", 'A', 'A', {}, 'A', 0},
      {"A to B", 'A', 'B', {link('A', 'B')}, 'B', 1},
      {"A to B to C, from A", 'A', 'C', {link('A', 'B'), link('B', 'C')}, 'C', 2},
      {"A to B to C, from B", 'B', 'C', {link('A', 'B'), link('B', 'C')}, 'C', 1},
      {"four links, the most followed",
       'A',
       'E',
       {link('A', 'B'), link('B', 'C'), link('C', 'D'), link('D', 'E')},
       'E',
       4},
      {"five links, one too many",
       'A',
       'F',
       {link('A', 'B'), link('B', 'C'), link('C', 'D'), link('D', 'E'), link('E', 'F')},
       std::nullopt,
       0,
       "within 4 handovers"},
      {"a link A did not sign",
       'A',
       'B',
       {{'A', 'A', 'B', 'C', 'B'}},
       std::nullopt,
       0,
       ", the old key"},
      {"signed by B alone",
       'A',
       'B',
       {{'A', 'A', 'B', 'B', 'B'}},
       std::nullopt,
       0,
       ", the old key"},
      {"not signed by the key handed over to",
       'A',
       'B',
       {{'A', 'A', 'B', 'A', 'C'}},
       std::nullopt,
       0,
       ", the new key"},
      {"a forged second link",
       'A',
       'C',
       {link('A', 'B'), {'B', 'B', 'C', 'D', 'C'}},
       std::nullopt,
       0,
       ", the old key"},
      {"a loop", 'A', 'C', {link('A', 'B'), link('B', 'A')}, std::nullopt, 0, "(a loop)"},
      {"a statement served for another key",
       'A',
       'C',
       {{'A', 'B', 'C', 'B', 'C'}},
       std::nullopt,
       0,
       "a statement for another key"},
      {"no statement", 'A', 'B', {}, std::nullopt, 0, "is not served"},
      {"the old key after the rotation",
       'B',
       'A',
       {link('A', 'B')},
       std::nullopt,
       0,
       "is not served"},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a new transport the statements of earlier cases would still be served, and "no
    // statement" would find the link from A to B.
    transport_ = std::make_unique<FakeTransport>();
    publish(c.signer, c.served);
    const auto result = fetch(c.trusted);
    if (!c.ends_on) {
      ASSERT_FALSE(result);
      // The player reads the same words as for any other signature refusal.
      EXPECT_EQ(result.error(), UpdateError::bad_signature());
      // An empty `why` is found in any text, so each refused case has to name a part of its
      // reason.
      EXPECT_NE(refusal_reason(c.trusted).find(c.why), std::string::npos)
          << refusal_reason(c.trusted);
      // The checks below read ends_on and the result, which a refused case does not have.
      continue;
    }
    ASSERT_TRUE(result) << result.error().text;
    EXPECT_EQ(result->signer, key(*c.ends_on));
    EXPECT_EQ(result->links, c.links);
    EXPECT_EQ(result->manifest.version, 7u);
  }
}

TEST_F(HandoverChainTest, AManifestUnderTheTrustedKeyFetchesNothingElse) {
  publish('A', {link('A', 'B')});
  ASSERT_TRUE(fetch('A'));
  // The one call is for the manifest. The statement from A to B is served too, but a manifest
  // signed by the trusted key gives no cause to ask for it.
  EXPECT_EQ(transport_->calls().size(), 1u);
}

TEST_F(HandoverChainTest, AStatementThatCannotBeFetchedSaysWhy) {
  publish('B', {});
  // The manifest is signed by B, so a client trusting A has to ask for this statement. A failure
  // with an HTTP status is reported as that status, and the one below without a status as a
  // network error, neither as a bad signature.
  transport_->fail_with(statement_address('A'), TransferError{"curl 22: error: 503", 503});
  const auto unavailable = fetch('A');
  ASSERT_FALSE(unavailable);
  EXPECT_EQ(unavailable.error(), UpdateError::http(503));

  transport_->fail_with(statement_address('A'), TransferError{"curl 7: refused", std::nullopt});
  const auto unreachable = fetch('A');
  ASSERT_FALSE(unreachable);
  EXPECT_EQ(unreachable.error(), UpdateError::network("curl 7: refused"));
}

TEST_F(HandoverChainTest, RefusesAnOversizedStatementAndSignaturesOverOtherBytes) {
  publish('B', {});
  // A valid statement padded past the bound with white space.
  std::string padded = handover_statement(seed('A'), seed('B'));
  // Adding the whole bound in spaces exceeds it whatever the length of the statement. JSON allows
  // trailing white space, so the text itself is still valid.
  padded += std::string(kMaxHandoverBytes, ' ');
  transport_->serve(statement_address('A'), padded);
  EXPECT_FALSE(fetch('A'));

  // Both keys signed the two keys side by side, without the format tag: that is not a handover.
  const Ed25519PublicKey a = key('A');
  const Ed25519PublicKey b = key('B');
  const std::string bare = std::string(a.begin(), a.end()) + std::string(b.begin(), b.end());
  // The format field, both keys and both signers are right. Only the signed bytes differ, so the
  // refusal must come from the signature check.
  const Json untagged = {{"format", std::string(kHandoverFormat)},
                         {"from", encode_hex(a.data(), a.size())},
                         {"to", encode_hex(b.data(), b.size())},
                         {"from_signature", testing::sign_hex(seed('A'), bare)},
                         {"to_signature", testing::sign_hex(seed('B'), bare)}};
  transport_->serve(statement_address('A'), untagged.dump());
  const auto refused = fetch('A');
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), UpdateError::bad_signature());
  // The counterpart: with the same two keys, a statement signed in the proper form is accepted.
  EXPECT_TRUE(check_handover(handover_statement(seed('A'), seed('B')), a));
}

}  // namespace
}  // namespace quarnel
