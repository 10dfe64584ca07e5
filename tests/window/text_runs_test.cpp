#include "window/text_runs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "window/char_class.h"

namespace quarnel {
namespace {

// Faces like the title family's: a display face with Latin, digits and a few Greek letters; a
// body face with Latin, Greek, Cyrillic and the four simple arrows; a fallback face with all of
// those, Hebrew, the Arabic joining forms and every arrow, which draws arrows and what no face
// has; a symbol face with a star and an emoji.
enum Face : std::size_t { kDisplay, kBody, kFallback, kSymbols };

std::set<char32_t> characters(std::initializer_list<std::pair<char32_t, char32_t>> ranges) {
  std::set<char32_t> set;
  for (const auto& [first, last] : ranges) {
    for (char32_t c = first; c <= last; ++c) set.insert(c);
  }
  return set;
}

class TableCoverage : public FaceCoverage {
 public:
  TableCoverage() {
    const std::set<char32_t> latin = characters({{0x20, 0x7E}, {0xA0, 0x17F}, {0x2026, 0x2026}});
    faces_.push_back(latin);
    faces_[kDisplay].insert({0x394, 0x3A9, 0x3BC, 0x3C0});  // Δ Ω μ π
    faces_[kDisplay].erase(0x149);                          // ŉ
    faces_.push_back(latin);
    faces_[kBody].merge(characters({{0x370, 0x3FF}, {0x400, 0x4FF}, {0x2190, 0x2193}}));
    faces_.push_back(faces_[kBody]);
    faces_[kFallback].merge(characters(
        {{0x5D0, 0x5EA}, {0xFE70, 0xFEFC}, {0x2190, 0x21FF}, {0x2794, 0x27BF}, {0x660, 0x669}}));
    faces_.push_back(characters({{0x20, 0x7E}, {0x2605, 0x2605}, {0x1F389, 0x1F389}}));
  }
  std::size_t face_count() const override { return faces_.size(); }
  bool has(std::size_t face, char32_t c) const override { return faces_[face].contains(c); }
  std::size_t arrow_face() const override { return kFallback; }
  std::size_t missing_face() const override { return kFallback; }

 private:
  std::vector<std::set<char32_t>> faces_;
};

}  // namespace

// Prints a run as its face and characters in hexadecimal.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "{face " << run.face << ":" << std::hex;
  for (char32_t c : run.text) *out << " " << static_cast<unsigned>(c);
  *out << std::dec << "}";
}

namespace {

struct RunsCase {
  const char* what;
  std::u32string text;
  std::vector<TextRun> runs;
};

TEST(DisplayRuns, CutALineIntoRunsOfOneFaceInDisplayOrder) {
  const TableCoverage faces;
  const std::vector<RunsCase> cases = {
      {"Latin with digits", U"Patch notes 2.5!", {{kDisplay, U"Patch notes 2.5!"}}},
      {"Greek the display face has only some of", U"Ενημέρωση 2", {{kBody, U"Ενημέρωση 2"}}},
      {"Greek the display face has all of", U"ΔΩ", {{kDisplay, U"ΔΩ"}}},
      {"Latin then Greek then Cyrillic: a face per word, spaces with the word before",
       U"Patch Ενημέρωση новости",
       {{kDisplay, U"Patch "}, {kBody, U"Ενημέρωση новости"}}},
      {"a Latin word the display face lacks a letter of", U"Ok ŉa", {{kBody, U"Ok ŉa"}}},
      {"every arrow in the one arrow face, even those the body face has",
       U"Go → now ⇒ ➜",
       {{kDisplay, U"Go "}, {kFallback, U"→"}, {kDisplay, U" now "}, {kFallback, U"⇒ ➜"}}},
      {"digits after an arrow go with the letters before it",
       U"Build 101 → 102",
       {{kDisplay, U"Build 101 "}, {kFallback, U"→"}, {kDisplay, U" 102"}}},
      {"a text of arrows and digits alone", U"→ 2", {{kFallback, U"→"}, {kDisplay, U" 2"}}},
      {"emoji and a star in the symbol face",
       U"Festa 🎉★",
       {{kDisplay, U"Festa "}, {kSymbols, U"🎉★"}}},
      {"Hebrew reversed", U"שלום עולם", {{kFallback, U"םלוע םולש"}}},
      {"numbers inside Hebrew keep their order",
       U"גרסה 2.5 זמינה",
       {{kFallback, U"הנימז 2.5 הסרג"}}},
      {"a Latin word inside Hebrew keeps its order and face",
       U"שלום world",
       {{kDisplay, U"world"}, {kFallback, U" םולש"}}},
      // س م ك: initial, medial, final; drawn right to left.
      {"Arabic joined", U"سمك", {{kFallback, U"\uFEDA\uFEE4\uFEB3"}}},
      {"Arabic lam and alef as one ligature", U"لا", {{kFallback, U"\uFEFB"}}},
      // س, then lam and alef joined to it, then م alone after the alef.
      {"Arabic lam and alef inside a word", U"سلام", {{kFallback, U"\uFEE1\uFEFC\uFEB3"}}},
      {"Arabic-Indic digits inside Arabic keep their order",
       U"سمك ١٢",
       {{kFallback, U"\u0661\u0662 \uFEDA\uFEE4\uFEB3"}}},
      {"brackets of right-to-left text mirrored", U"(שלום)", {{kFallback, U"(םולש)"}}},
      {"a letter no face has, drawn by the fallback face",
       U"ok ሀ",
       {{kDisplay, U"ok "}, {kFallback, U"ሀ"}}},
      {"joiners and direction marks draw nothing", U"a\u200Db\u200E", {{kDisplay, U"ab"}}},
      {"an empty line", U"", {}},
  };
  for (const RunsCase& test : cases) {
    const TextDirection direction = paragraph_direction(test.text);
    EXPECT_EQ(display_runs(test.text, direction, faces), test.runs) << test.what;
  }
}

TEST(DisplayRuns, ARowOfARightToLeftParagraphKeepsItsDirection) {
  const TableCoverage faces;
  // A row cut from a Hebrew paragraph that starts with a Latin word: read from the right, the
  // Latin word still comes first.
  EXPECT_EQ(display_runs(U"world שלום", TextDirection::right_to_left, faces),
            (std::vector<TextRun>{{kFallback, U"םולש"}, {kDisplay, U" world"}}));
  EXPECT_EQ(display_runs(U"world שלום", TextDirection::left_to_right, faces),
            (std::vector<TextRun>{{kDisplay, U"world "}, {kFallback, U"םולש"}}));
}

TEST(DisplayRuns, ParagraphDirectionIsThatOfTheFirstStrongLetter) {
  EXPECT_EQ(paragraph_direction(U""), TextDirection::left_to_right);
  EXPECT_EQ(paragraph_direction(U"2024 !"), TextDirection::left_to_right);
  EXPECT_EQ(paragraph_direction(U"Olá שלום"), TextDirection::left_to_right);
  EXPECT_EQ(paragraph_direction(U"2024 שלום world"), TextDirection::right_to_left);
  EXPECT_EQ(paragraph_direction(U"سلام"), TextDirection::right_to_left);
}

TEST(CharClass, KnowsScriptsNeutralsAndArrows) {
  EXPECT_EQ(classify_char(U'a'), classify_char(U'Ž'));
  EXPECT_EQ(classify_char(U'Ω'), classify_char(U'ά'));
  EXPECT_NE(classify_char(U'a').script, classify_char(U'Ω').script);
  EXPECT_EQ(classify_char(U'س'), classify_char(U'\uFEB3'));  // letter and its joining form
  EXPECT_EQ(classify_char(U'新').role, CharRole::letter);
  EXPECT_EQ(classify_char(U'新'), classify_char(U'い'));
  for (char32_t c : {U' ', U'7', U'.', U'«', U'—', U'€'}) {
    EXPECT_EQ(classify_char(c).role, CharRole::neutral) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'→', U'⇒', U'➜', U'⟶', U'⤴'}) {
    EXPECT_EQ(classify_char(c).role, CharRole::arrow) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'★', U'✓', U'🎉', U'◆'}) {
    EXPECT_EQ(classify_char(c).role, CharRole::symbol) << static_cast<unsigned>(c);
  }
  EXPECT_EQ(classify_char(U'\u0301').role, CharRole::inherited);
  EXPECT_EQ(classify_char(U'\uFE0F').role, CharRole::invisible);
}

}  // namespace
}  // namespace quarnel
