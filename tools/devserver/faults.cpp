/*
 * Reads the fault file into a table keyed by request path and counts requests per path.
 * parse_faults splits the text into lines and words, and parse_fault checks one line's fault.
 * RequestLog numbers requests from 1, the numbering Fault::applies_to needs for its limit.
 */
#include "faults.h"

#include <sstream>
#include <vector>

#include "common/json.h"
#include "common/text.h"

namespace quarnel::devserver {
namespace {

// Splits at any whitespace, so a path cannot contain spaces and a trailing carriage return
// disappears.
std::vector<std::string> words_of(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// These words are also described in usage_text, so a new kind needs changes in both, and in
// takes_value if it has no value.
const std::map<std::string, Fault::Kind, std::less<>> kKinds = {
    {"status", Fault::Kind::status},
    {"short", Fault::Kind::short_body},
    {"corrupt", Fault::Kind::corrupt_byte},
    {"stall", Fault::Kind::stall},
    {"cut", Fault::Kind::cut},
    {"whole", Fault::Kind::ignore_ranges},
    {"flood", Fault::Kind::flood},
    {"trickle", Fault::Kind::trickle},
    {"redirect", Fault::Kind::redirect},
    {"bare", Fault::Kind::bare},
    {"age", Fault::Kind::age}};

bool takes_value(Fault::Kind kind) {
  return kind != Fault::Kind::ignore_ranges && kind != Fault::Kind::redirect &&
         kind != Fault::Kind::bare;
}

// PATH KIND [VALUE] [first K]; only "whole", "redirect" and "bare" go without a value.
Result<Fault, std::string> parse_fault(std::vector<std::string> words) {
  std::optional<std::uint64_t> first;
  // The suffix is removed first, so the word count below sees only the fault: "/a status 503 first
  // 2" leaves three words. With K = 0 the fault never applies.
  if (words.size() >= 2 && words[words.size() - 2] == "first") {
    first = parse_u64(words.back());
    if (!first) return fail("not a number: " + words.back());
    words.resize(words.size() - 2);
  }
  if (words.size() < 2) return fail(std::string("expected PATH KIND"));
  // words_of yields no empty words, so the first character exists.
  if (words[0][0] != '/') return fail("not a path: " + words[0]);
  const auto kind = kKinds.find(words[1]);
  if (kind == kKinds.end()) return fail("unknown fault: " + words[1]);
  Fault fault;
  fault.kind = kind->second;
  fault.first_requests = first;
  const std::size_t expected_words = takes_value(fault.kind) ? 3 : 2;
  if (words.size() != expected_words) return fail("wrong number of values for " + words[1]);
  if (expected_words == 2) return fault;
  const auto value = parse_u64(words[2]);
  if (!value) return fail("not a number: " + words[2]);
  if (fault.kind == Fault::Kind::status && (*value < 100 || *value > 599)) {
    return fail("not a status code: " + words[2]);
  }
  if (fault.kind == Fault::Kind::trickle && *value == 0) return fail(std::string("a rate of 0"));
  fault.value = *value;
  return fault;
}

}  // namespace

Result<FaultTable, std::string> parse_faults(std::string_view text) {
  FaultTable faults;
  std::istringstream lines{std::string(text)};
  std::size_t number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank and comment lines count too, so the number matches the file.
    ++number;
    const auto words = words_of(line);
    // "#" marks a comment only at the start of a line; after a fault it counts as an extra word
    // and is an error.
    if (words.empty() || words[0][0] == '#') continue;
    auto fault = parse_fault(words);
    if (!fault) return fail("line " + std::to_string(number) + ": " + fault.error());
    // emplace keeps the earlier entry, and the repeated path is reported instead of silently
    // dropped.
    if (!faults.emplace(words[0], *fault).second) {
      return fail("line " + std::to_string(number) + ": a second fault for " + words[0]);
    }
  }
  return faults;
}

std::uint64_t RequestLog::record(const std::string& path) {
  std::lock_guard lock(mutex_);
  // A new path starts at 0, so its first request gets 1. Counting and reading under one lock gives
  // concurrent requests different numbers.
  return ++counts_[path];
}

std::string RequestLog::counts_json() const {
  // Held until the text is built, so the counts belong to one moment.
  std::lock_guard lock(mutex_);
  Json counts = Json::object();
  for (const auto& [path, count] : counts_) counts[path] = count;
  return dump_compact(counts);
}

}  // namespace quarnel::devserver
