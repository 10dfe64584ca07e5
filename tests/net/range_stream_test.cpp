/*
 * Checks how RangeStreamSplitter cuts one continuous stream, in which a three-digit status follows
 * each body, back into separate ranges. A case goes through split, which lays out the ranges,
 * feeds the stream in pieces to a recording sink and then asks range_stream_result for the
 * verdict. expect_split repeats this with several piece sizes, because the outcome must not depend
 * on where a pipe happens to break the data. The status that ends a good body is 206 for ranges
 * and 200 for whole files.
 */
#include "net/range_stream.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

// What a sink saw of one stream.
struct Seen {
  std::vector<std::string> bodies;
  // Indexes in the order they were reported done. A range can have bytes in bodies and still be
  // absent here, when its ending was wrong.
  std::vector<std::size_t> done;
};

struct Case {
  const char* name;
  std::vector<std::uint64_t> lengths;
  std::string stream;  // curl's standard output
  int exit_code;
  // May list fewer entries than lengths; expect_split fills up the rest with empty strings.
  std::vector<std::string> bodies;  // what each range received
  std::vector<std::size_t> done;
  std::string error;  // empty for success
  bool range_ignored = false;
};

// Feeds the stream in pieces of `step` bytes, as a pipe may deliver it.
std::pair<Seen, Result<void, TransferError>> split(
    const Case& c, std::size_t step, std::size_t stop_after = SIZE_MAX,
    RangeStreamSplitter::Answers answers = RangeStreamSplitter::Answers::ranges) {
  // Ranges lie end to end and exclude their end offset: lengths 4, 2, 3 become 0 to 4, 4 to 6 and
  // 6 to 9. Error messages name the last byte instead, so the first of these is "bytes 0-3".
  std::vector<ByteRange> ranges;
  std::uint64_t offset = 0;
  for (const std::uint64_t length : c.lengths) {
    ranges.push_back({offset, offset + length});
    offset += length;
  }
  Seen seen;
  // Sized before feeding, so that the sink can index it and a range that receives nothing compares
  // as an empty string.
  seen.bodies.resize(ranges.size());
  const RangeSink sink{
      [&](std::size_t index, std::string_view bytes) { seen.bodies[index].append(bytes); },
      [&](std::size_t index) {
        seen.done.push_back(index);
        // False asks the splitter to stop. With stop_after at 1 the first finished range already
        // gives 1 < 1, while SIZE_MAX lets the stream run to its end.
        return seen.done.size() < stop_after;
      }};
  RangeStreamSplitter splitter(ranges, sink, answers);
  // Pieces keep coming even after the sink has asked to stop, so take must cope with that. The
  // step must not be 0 for a stream with bytes in it, or the loop would not advance; substr
  // shortens the last piece.
  for (std::size_t at = 0; at < c.stream.size(); at += step) {
    splitter.take(std::string_view(c.stream).substr(at, step));
  }
  return {seen, range_stream_result(splitter, ranges, c.exit_code, "curl: (18) cut short")};
}

// Checks each case fed in pieces of several sizes.
void expect_split(const std::vector<Case>& cases, RangeStreamSplitter::Answers answers) {
  for (const Case& c : cases) {
    // A step of 1 breaks up every status, 2 and 5 put the breaks at shifting places, and the full
    // size delivers everything in one call.
    for (const std::size_t step :
         {std::size_t{1}, std::size_t{2}, std::size_t{5}, c.stream.size()}) {
      const auto [seen, result] = split(c, step, SIZE_MAX, answers);
      std::vector<std::string> bodies = c.bodies;
      bodies.resize(c.lengths.size());
      EXPECT_EQ(seen.bodies, bodies) << c.name << ", step " << step;
      EXPECT_EQ(seen.done, c.done) << c.name << ", step " << step;
      if (c.error.empty()) {
        EXPECT_TRUE(result) << c.name << ", step " << step;
      } else {
        // Ends the whole function on failure, since a successful result has no error to compare.
        ASSERT_FALSE(result) << c.name << ", step " << step;
        EXPECT_EQ(result.error().message, c.error) << c.name << ", step " << step;
        EXPECT_EQ(result.error().range_ignored, c.range_ignored) << c.name;
      }
    }
  }
}

// With lengths 4 and 2, "abc206ef206" gives the first range "abc2"; the next three bytes, "06e",
// are no status, so nothing is done and the rest is dropped. At the end of a stream the status
// must not leak into a body: "ef206" against a length of 3 yields "ef" and "2 of 3 bytes", not
// "ef2".
TEST(RangeStream, SplitsByLengthAndCatchesShortLongCutAndWholeAnswers) {
  const Case cases[] = {
      {"every range whole",
       {4, 2, 3},
       "abcd206ef206ghi206",
       0,
       {"abcd", "ef", "ghi"},
       {0, 1, 2},
       ""},
      {"a body that looks like a status", {3, 3}, "206206200206", 0, {"206", "200"}, {0, 1}, ""},
      {"the last range cut by the connection",
       {4, 3},
       "abcd206ef206",
       18,
       {"abcd", "ef", ""},
       {0},
       "curl 18: cut short"},
      {"the last range answered short and complete",
       {4, 3},
       "abcd206ef206",
       0,
       {"abcd", "ef"},
       {0},
       "2 of 3 bytes"},
      {"a short range before others puts the stream out of step",
       {4, 2},
       "abc206ef206",
       0,
       {"abc2", ""},
       {},
       "the answer to bytes 0-3 did not end after 4 bytes"},
      {"a long range puts the stream out of step",
       {2, 2},
       "abX206cd206",
       0,
       {"ab", ""},
       {},
       "the answer to bytes 0-1 did not end after 2 bytes"},
      // One bad answer in the middle costs that range: the ones before it are done, and it is
      // not taken for a server that ignores ranges.
      {"a short middle range",
       {2, 4, 2},
       "ab206cd206ef206",
       0,
       {"ab", "cd20", ""},
       {0},
       "the answer to bytes 2-5 did not end after 4 bytes"},
      {"a long middle range",
       {2, 2, 2},
       "ab206cdX206ef206",
       0,
       {"ab", "cd", ""},
       {0},
       "the answer to bytes 2-3 did not end after 2 bytes"},
      {"a long last range",
       {2, 2},
       "ab206cdXY206",
       0,
       {"ab", "cd"},
       {0},
       "the answer to bytes 2-3 did not end after 2 bytes"},
      {"a range answered whole, cut by the size cap",
       {2, 2},
       "ab206200",
       63,
       {"ab", ""},
       {0},
       "the server sent the whole file instead of the range",
       true},
      {"a range answered whole within its length",
       {4},
       "abcd200",
       0,
       {"abcd"},
       {},
       "the server sent the whole file instead of the range",
       true},
  };
  expect_split(std::vector<Case>(std::begin(cases), std::end(cases)),
               RangeStreamSplitter::Answers::ranges);
}

// Here 206 is the wrong ending: in "ab206cd200" the first file has its two bytes but is not done.
// Unlike in the ranges mode, an answer that runs past its length sets range_ignored, and the
// message names no byte positions.
TEST(RangeStream, WholeFilesEndInStatus200AndALongAnswerLeavesNothingToResume) {
  expect_split(
      {
          {"every file whole", {4, 2}, "abcd200ef200", 0, {"abcd", "ef"}, {0, 1}, ""},
          {"a partial answer is not a whole file",
           {2, 2},
           "ab206cd200",
           0,
           {"ab", ""},
           {},
           "the answer did not end after 2 bytes",
           true},
          {"a flood in the middle",
           {2, 2, 2},
           "ab200cdFFFFFFFF",
           0,
           {"ab", "cd", ""},
           {0},
           "the answer did not end after 2 bytes",
           true},
          {"an error answer", {2, 2}, "ab200404", 22, {"ab", ""}, {0}, "curl 22: cut short"},
          // Complete and short, as the last file: a beginning that can be resumed.
          {"the last file short", {2, 3}, "ab200cd200", 0, {"ab", "cd"}, {0}, "2 of 3 bytes"},
      },
      RangeStreamSplitter::Answers::whole_files);
}

// In steps of 3 the second piece is "06c", which both completes the first range and brings a byte
// of the second. That byte must not reach the sink, and the two ranges never received must not
// count as an error.
TEST(RangeStream, ASinkThatStopsEndsTheStreamWithoutError) {
  const Case c{"", {2, 2, 2}, "ab206cd206ef206", 0, {}, {}, ""};
  const auto [seen, result] = split(c, 3, 1);
  EXPECT_TRUE(result);
  EXPECT_EQ(seen.done, std::vector<std::size_t>{0});
  EXPECT_EQ(seen.bodies, (std::vector<std::string>{"ab", "", ""}));
}

}  // namespace
}  // namespace quarnel
