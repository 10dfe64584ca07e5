/*
 * Checks launch tickets from signing to refusal, and the way the signing key is put back together
 * from tables. A ticket is dot-separated text that ends in an expiry, a nonce and an HMAC over
 * what comes before. Most tests pass a fixed clock, nonce and key, so results are exact, while a
 * few use the system clock and the built-in key. The last tests run the CMake script that writes
 * the key tables and rebuild the key from its output.
 */
#include "game/ticket.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "common/file_text.h"
#include "common/text.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// Byte i holds the value i, so a byte that lands in the wrong place shows up at once.
TicketKey counting_key() {
  TicketKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i);
  return key;
}

// The length check keeps the copy inside the fixed-size key. Callers with mixed-case text lower it
// first.
TicketKey key_from_hex(std::string_view hex) {
  const auto bytes = decode_hex(hex);
  TicketKey key{};
  if (bytes && bytes->size() == key.size()) std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// Digits stay as they are, so the result spells the same hex value in capitals.
std::string ascii_upper_for_test(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

constexpr TicketNonce kCountingNonce{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Reference values computed apart from this code, with an HMAC-SHA-256 command-line tool.
TEST(SignTicket, MatchesReferenceHmac) {
  // The expiry field is the clock plus 30: 1700000000 becomes 1700000030.
  EXPECT_EQ(sign_ticket(42, 1700000000, kCountingNonce, counting_key()),
            "t1.42.100.1700000030.000102030405060708090a0b0c0d0e0f."
            "7d4e39a25b7309dc4f3565c923dd57f605f2ef43210fc6a2dce3b31972c13928");
  TicketNonce ones;
  ones.fill(0xFF);
  // A clock before 1970 gives the expiry 30.
  EXPECT_EQ(sign_ticket(UINT64_MAX, -86400, ones, counting_key()),
            "t1.18446744073709551615.100.30.ffffffffffffffffffffffffffffffff."
            "99107f83f4a55c68f9be49f7ca7eeb5d34e7b3ba46aabfd38af30a4110e6df66");
}

TEST(MakeTicket, UsesTheGivenClockAndNonceUnderTheBuiltinKey) {
  const auto ticket = make_ticket(7, 1000, [] { return std::optional(kCountingNonce); });
  ASSERT_TRUE(ticket);
  EXPECT_EQ(*ticket, sign_ticket(7, 1000, kCountingNonce, builtin_ticket_key()));
  // When the nonce source has nothing to give, no ticket is made.
  EXPECT_FALSE(make_ticket(7, 1000, [] { return std::optional<TicketNonce>(); }));
}

TEST(MakeTicket, SystemTicketsExpireIn30SecondsAndNeverRepeatTheNonce) {
  // Reading the clock before and after brackets the moment of signing, so the limits below hold
  // even if a second passes in between.
  const std::int64_t before = system_unix_seconds();
  const auto first = make_ticket(42);
  const auto second = make_ticket(42);
  const std::int64_t after = system_unix_seconds();
  ASSERT_TRUE(first && second);
  // The first group catches the expiry and the second the nonce, and the checks below use them by
  // number.
  const std::regex shape(R"(t1\.42\.100\.(\d+)\.([0-9a-f]{32})\.[0-9a-f]{64})");
  std::smatch a, b;
  ASSERT_TRUE(std::regex_match(*first, a, shape)) << *first;
  ASSERT_TRUE(std::regex_match(*second, b, shape)) << *second;
  const std::int64_t expiry = std::stoll(a[1]);
  EXPECT_GE(expiry, before + 30);
  EXPECT_LE(expiry, after + 30);
  EXPECT_NE(a[2], b[2]);
  EXPECT_EQ(check_ticket(*first, after, builtin_ticket_key()).value(), 42u);
}

TEST(CheckTicket, AcceptsUntilTheExpirySecondInclusive) {
  const std::string ticket = sign_ticket(42, 1700000000, kCountingNonce, counting_key());
  EXPECT_EQ(check_ticket(ticket, 1700000000, counting_key()).value(), 42u);
  // The last good second is 1700000030 itself, and one second later the ticket is refused.
  EXPECT_EQ(check_ticket(ticket, 1700000030, counting_key()).value(), 42u);
  const auto late = check_ticket(ticket, 1700000031, counting_key());
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), TicketFault::expired);
  // The largest package number must survive being written as text and read back.
  EXPECT_EQ(
      check_ticket(sign_ticket(UINT64_MAX, 0, kCountingNonce, counting_key()), 0, counting_key())
          .value(),
      UINT64_MAX);
}

TEST(CheckTicket, RefusesMalformedAndForgedTickets) {
  const std::string good = sign_ticket(42, 1700000000, kCountingNonce, counting_key());
  const std::string nonce = "000102030405060708090a0b0c0d0e0f";
  // The last 64 characters are the signature. Put behind edited fields, it is a real signature for
  // a different text.
  const std::string signature = good.substr(good.size() - 64);
  TicketKey other_key = counting_key();
  other_key[31] ^= 1;
  // The layout is judged before the signature, so a row with both wrong expects the format fault.
  // A package of twenty nines is above the 64-bit limit and counts as format too. Well-formed but
  // changed fields reach the signature check: "042" reads as 42, yet it is refused because the
  // signature covers the text as written.
  const struct {
    std::string ticket;
    TicketFault fault;
  } cases[] = {
      {"", TicketFault::format},
      {good + ".", TicketFault::format},
      {good.substr(0, good.size() - 1), TicketFault::format},
      {"t2" + good.substr(2), TicketFault::format},
      {"t1.42.101.1700000030." + nonce + "." + signature, TicketFault::format},
      {"t1.+42.100.1700000030." + nonce + "." + signature, TicketFault::format},
      {"t1..100.1700000030." + nonce + "." + signature, TicketFault::format},
      {"t1.42.100.1700000030." + nonce + "." + ascii_upper_for_test(signature),
       TicketFault::format},
      {"t1.99999999999999999999.100.1700000030." + nonce + "." + signature, TicketFault::format},
      {"t1.42.100.1700000030." + nonce + "0." + signature, TicketFault::format},
      {"t1.43.100.1700000030." + nonce + "." + signature, TicketFault::signature},
      {"t1.042.100.1700000030." + nonce + "." + signature, TicketFault::signature},
      {"t1.42.100.1700000090." + nonce + "." + signature, TicketFault::signature},
      {"t1.42.100.1700000030.100102030405060708090a0b0c0d0e0f." + signature,
       TicketFault::signature},
      {sign_ticket(42, 1700000000, kCountingNonce, other_key), TicketFault::signature},
  };
  for (const auto& c : cases) {
    // Checked at the second of signing, so expiry plays no part in these refusals.
    const auto verdict = check_ticket(c.ticket, 1700000000, counting_key());
    ASSERT_FALSE(verdict) << c.ticket;
    // Comparing names instead of enum values makes a failure message readable.
    EXPECT_EQ(ticket_fault_name(verdict.error()), ticket_fault_name(c.fault)) << c.ticket;
  }
}

// A key byte is first[i] XOR second[i], and it belongs at positions[i] modulo 32. The tables are
// built so that the byte 31 - i goes to place 31 - i, which must give the counting key.
TEST(TicketKey, RebuildPlacesEachMaskedByteAtItsPosition) {
  TicketKey first{}, second{}, positions{};
  for (std::size_t i = 0; i < 32; ++i) {
    // The sum passes 255 from i = 13 on (165 + 91 = 256), and the cast keeps the low eight bits.
    second[i] = static_cast<std::uint8_t>(0xA5 + 7 * i);
    // For i = 1 this is 30 + 32 = 62, and 62 % 32 is 30 again. The largest value, 248 at i = 7,
    // still fits a byte.
    positions[i] = static_cast<std::uint8_t>((31 - i) + 32 * (i % 8));  // reversed, raised
    first[i] = static_cast<std::uint8_t>((31 - i) ^ second[i]);
  }
  EXPECT_EQ(rebuild_ticket_key(first, second, positions), counting_key());
}

// The configured key stands in the build's cache; the program must rebuild exactly that key.
TEST(TicketKey, BuiltinKeyIsTheConfiguredOne) {
  const auto cache = read_file_text(std::filesystem::path(QUARNEL_BINARY_DIR) / "CMakeCache.txt");
  ASSERT_TRUE(cache);
  std::smatch match;
  // A cache entry reads NAME:TYPE=value. The pattern asks for 64 hex digits, which are the 32
  // bytes of a key.
  ASSERT_TRUE(std::regex_search(*cache, match,
                                std::regex(R"(QUARNEL_TICKET_KEY:STRING=([0-9a-fA-F]{64}))")));
  EXPECT_EQ(builtin_ticket_key(), key_from_hex(ascii_lower(match[1].str())));
}

struct GeneratedTables {
  TicketKey first{}, second{}, positions{};
};

// Runs the script in a separate cmake process and reads the three tables back out of the header it
// writes. Gives nothing when the command fails, the header cannot be read, or a table is absent or
// not exactly 32 bytes long.
std::optional<GeneratedTables> generate_tables(const std::string& key_hex,
                                               const std::filesystem::path& header) {
  const auto script = std::filesystem::path(QUARNEL_FIXTURES).parent_path().parent_path() /
                      "cmake" / "ticket_key.cmake";
  // The -D options must come before -P, or the script does not see them. The quotes keep a path
  // with spaces together as one argument.
  const std::string command = "cmake -DKEY=" + key_hex + " \"-DHEADER=" + header.string() +
                              "\" -P \"" + script.string() + "\"";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  const auto text = read_file_text(header);
  if (!text) return std::nullopt;
  GeneratedTables tables;
  const std::pair<const char*, TicketKey*> wanted[] = {
      {"kFirst", &tables.first}, {"kSecond", &tables.second}, {"kPositions", &tables.positions}};
  for (const auto& [name, table] : wanted) {
    std::smatch match;
    // Takes the text between the braces after the table's name, across line breaks as well.
    if (!std::regex_search(*text, match, std::regex(std::string(name) + R"(\{([^}]*)\})"))) {
      return std::nullopt;
    }
    const std::string numbers = match[1].str();
    // Reads decimal numbers: a value written as 0x1f would be taken as 0 and then 1.
    const std::regex number(R"(\d+)");
    std::size_t count = 0;
    for (std::sregex_iterator it(numbers.begin(), numbers.end(), number), end; it != end; ++it) {
      const int value = std::stoi(it->str());
      // Tested before the write, so a 33rd number cannot go past the end of the table.
      if (count == 32 || value > 255) return std::nullopt;
      (*table)[count++] = static_cast<std::uint8_t>(value);
    }
    if (count != 32) return std::nullopt;
  }
  return tables;
}

TEST(TicketKey, GeneratedTablesHideTheKeyAndRebuildIt) {
  // Capital and small letters are mixed, so the script has to accept both.
  const std::string key_hex = "00112233445566778899AABBCCDDEEFF0123456789abcdef0f1e2d3c4b5a6978";
  const TicketKey key = key_from_hex(ascii_lower(key_hex));
  TempFolder one, two;
  const auto a = generate_tables(key_hex, one.path() / "tables.h");
  const auto b = generate_tables(key_hex, two.path() / "tables.h");
  ASSERT_TRUE(a && b);
  for (const GeneratedTables* tables : {&*a, &*b}) {
    EXPECT_EQ(rebuild_ticket_key(tables->first, tables->second, tables->positions), key);
    // Positions count modulo 32, and 32 different places mean that every key byte is filled
    // exactly once.
    std::set<int> places;
    for (const std::uint8_t p : tables->positions) places.insert(p % 32);
    EXPECT_EQ(places.size(), 32u);
    EXPECT_NE(tables->first, key);
  }
  // Each build folder gets its own mask and order.
  EXPECT_NE(a->second, b->second);
  EXPECT_NE(a->positions, b->positions);

  // The same key again leaves the tables alone; another key replaces them.
  const std::string before = one.read("tables.h");
  // A true result says that the script ran and the tables could be read. Whether they stayed the
  // same is shown by comparing the header's text.
  ASSERT_TRUE(generate_tables(key_hex, one.path() / "tables.h"));
  EXPECT_EQ(one.read("tables.h"), before);
  const std::string other_hex(64, 'e');
  // Written to the same header, so tables kept from the first key would rebuild the wrong one.
  const auto other = generate_tables(other_hex, one.path() / "tables.h");
  ASSERT_TRUE(other);
  EXPECT_EQ(rebuild_ticket_key(other->first, other->second, other->positions),
            key_from_hex(other_hex));
}

}  // namespace
}  // namespace quarnel
