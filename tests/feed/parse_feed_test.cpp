/*
 * Checks what the feed parser accepts, what it refuses and with which error, and how it cleans the
 * entries it keeps. Small helpers wrap raw JSON entries in a Portuguese news or changelog section
 * and unwrap the result, so a test states just the entry and the expected fields. The first tests
 * cover the document as a whole: size, syntax, nesting and format. The later ones cover the choice
 * of section, the limits on entries and the cleaning of single fields.
 */
#include "feed/parse_feed.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel {
namespace {

// A refusal marks the test as failed, then an empty Feed lets it go on. The message shows at most
// 200 characters, since some documents are as long as the size limit.
Feed parsed(const std::string& document, Lang lang = Lang::pt) {
  auto feed = parse_feed(document, lang);
  EXPECT_TRUE(feed) << document.substr(0, 200);
  return feed ? *feed : Feed{};
}

// If the document is accepted after all, the check in here is what fails the test; the default
// error returned then carries no meaning.
FeedParseError refusal(const std::string& document) {
  auto feed = parse_feed(document, Lang::pt);
  EXPECT_FALSE(feed) << document.substr(0, 200);
  return feed ? FeedParseError{} : feed.error();
}

// A feed whose Portuguese section holds the given news entries.
std::string with_news(const std::string& entries) {
  // Entries go in as raw JSON, so the caller writes the commas between them and can pass entries
  // that are broken on purpose.
  return R"({"format":1,"pt-BR":{"news":[)" + entries + "]}}";
}

std::string with_changelog(const std::string& entries) {
  return R"({"format":1,"pt-BR":{"changelog":[)" + entries + "]}}";
}

// Also proves that the entry was kept: an entry dropped by the parser fails the size check here,
// before its fields are compared.
NewsItem only_news(const std::string& entry) {
  const Feed feed = parsed(with_news(entry));
  EXPECT_EQ(feed.news.size(), 1u) << entry;
  return feed.news.empty() ? NewsItem{} : feed.news.front();
}

TEST(ParseFeed, SizeLimitIsInclusive) {
  const std::string base = with_news(R"({"title":"a"})");
  // JSON allows blanks after the value, so the padding changes the size and nothing else. One
  // blank more is then refused for its size, not its syntax.
  const std::string exact = base + std::string(kMaxFeedBytes - base.size(), ' ');
  ASSERT_EQ(exact.size(), kMaxFeedBytes);
  EXPECT_EQ(parsed(exact).news.size(), 1u);
  EXPECT_EQ(refusal(exact + " "), FeedParseError::too_large);
}

TEST(ParseFeed, RefusesWhatIsNotOneJsonValue) {
  // The two documents with a zero byte give their length, because a plain literal would end at
  // that byte and leave the valid text before it. {"format":1} has 12 characters, so 13 takes in
  // the zero byte.
  const std::string documents[] = {
      "",
      " ",
      "{",
      R"({"format":1} x)",
      R"({"format":1}{})",
      "{'format':1}",
      R"({"format":1,})",
      R"({"format":1 /* note */})",
      "{\"format\":1}\v",
      "nul",
      std::string("{\"format\":1}\0", 13),
      std::string("{\"format\":1}\0{\"x\":", 19),
      "\xEF\xBB\xBF{\"format\":1}",
      "{\"format\":1,\"en\":{\"news\":[{\"title\":\"\xC3(\"}]}}",  // broken UTF-8
      "{\"format\":1,\"x\":\"\xED\xA0\x80\"}",                     // a surrogate
  };
  for (const std::string& document : documents) {
    EXPECT_EQ(refusal(document), FeedParseError::malformed) << document;
  }
  // The four blanks that JSON knows are accepted on both sides, which shows that the vertical tab
  // above is refused for what it is and not for its place.
  EXPECT_TRUE(parse_feed(" \r\n\t{\"format\":1} \r\n\t", Lang::pt));
}

TEST(ParseFeed, NestingLimitIs128Levels) {
  const auto nested = [](std::size_t depth) {
    // The outer object is the first level, so the arrays add depth - 1: for 128 that is 127
    // opening brackets and as many closing ones.
    return R"({"format":1,"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
  };
  EXPECT_TRUE(parse_feed(nested(128), Lang::pt));
  EXPECT_EQ(refusal(nested(129)), FeedParseError::malformed);
  // Brackets inside strings do not count.
  EXPECT_TRUE(parse_feed(R"({"format":1,"x":")" + std::string(500, '[') + "\"}", Lang::pt));
}

// These documents are all valid JSON, so the error is not_a_feed and not malformed. The number
// must be written as an integer: 1.0 and 1e0 are refused although they equal 1. The key is matched
// with its case.
TEST(ParseFeed, FormatMustBeTheInteger1) {
  for (const char* document :
       {"[]", "1", R"("feed")", "null", "{}", R"({"format":2})", R"({"format":"1"})",
        R"({"format":1.0})", R"({"format":1e0})", R"({"format":-1})", R"({"format":true})",
        R"({"format":[1]})", R"({"Format":1})"}) {
    EXPECT_EQ(refusal(document), FeedParseError::not_a_feed) << document;
  }
}

// Once the format is right, a section or list of the wrong type counts as missing and is no error.
// "pt" is not taken for "pt-BR".
TEST(ParseFeed, MissingOrUnusableSectionsGiveAnEmptyFeed) {
  for (const char* document :
       {R"({"format":1})", R"({"format":1,"pt-BR":[],"en":"x"})", R"({"format":1,"pt":{}})",
        R"({"format":1,"pt-BR":{"news":{},"changelog":"x"}})",
        R"({"format":1,"pt-BR":{"news":[],"changelog":[]}})"}) {
    EXPECT_EQ(parsed(document), Feed{}) << document;
  }
}

TEST(ParseFeed, PicksTheSectionOfTheLanguageThenTheOther) {
  const std::string both =
      R"({"format":1,"pt-BR":{"news":[{"title":"pt"}]},"en":{"news":[{"title":"en"}]}})";
  const std::string only_pt = R"({"format":1,"pt-BR":{"news":[{"title":"pt"}]}})";
  const std::string only_en = R"({"format":1,"en":{"news":[{"title":"en"}]}})";
  const std::string pt_not_object = R"({"format":1,"pt-BR":"x","en":{"news":[{"title":"en"}]}})";
  const struct {
    // A reference, so the table must name strings that outlive it, as the locals above do.
    const std::string& document;
    Lang lang;
    const char* title;
  } cases[] = {
      {both, Lang::pt, "pt"},    {both, Lang::en, "en"},          {only_pt, Lang::en, "pt"},
      {only_en, Lang::pt, "en"}, {pt_not_object, Lang::pt, "en"},
  };
  // A section that is not an object counts as missing: pt_not_object asked for in Portuguese gives
  // the English news.
  for (const auto& c : cases) {
    const Feed feed = parsed(c.document, c.lang);
    ASSERT_EQ(feed.news.size(), 1u) << c.document;
    EXPECT_EQ(feed.news[0].title, c.title) << c.document;
  }
}

TEST(ParseFeed, KeepsTheFirstTenUsableEntriesInOrder) {
  // Five unusable entries come first: a blank title, a number, null, a title that is no string,
  // and no title. They must not use up places among the ten, so the result is n1 to n10 and n11 is
  // dropped.
  std::string entries = R"({"title":"  \n "},7,null,{"title":5},{"text":"no title"},)";
  for (int i = 1; i <= 11; ++i) {
    // No comma after the eleventh entry, since a trailing comma would make the whole document
    // malformed.
    entries += R"({"title":"n)" + std::to_string(i) + "\"}" + (i < 11 ? "," : "");
  }
  const Feed news = parsed(with_news(entries));
  ASSERT_EQ(news.news.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(news.news[i].title, "n" + std::to_string(i + 1));

  const Feed changelog = parsed(with_changelog(entries));
  ASSERT_EQ(changelog.changelog.size(), 10u);
  EXPECT_EQ(changelog.changelog.front().title, "n1");
  EXPECT_EQ(changelog.changelog.back().title, "n10");
}

TEST(ParseFeed, NewsItemFieldsAreCleanedAndCut) {
  const NewsItem item = only_news(R"({"title":")" + std::string(130, 'T') +
                                  R"(","date":"2026-12-13 extra","text":"\n\n  one\n\n  two  \n",
      "build":"build 1234567890","url":"https://example.org/a","image":"https://cdn.example.org/i.png",
      "tag":"  Maintenance ","extra":{"ignored":[1,2]}})");
  // The dots count towards the limit: 117 characters and 3 dots make 120. In the same way the date
  // is cut to 7 + 3 = 10 and the build to 9 + 3 = 12.
  EXPECT_EQ(item.title, std::string(117, 'T') + "...");
  EXPECT_EQ(item.date, "2026-12...");
  EXPECT_EQ(item.text, "one two");
  EXPECT_EQ(item.build, "build 123...");
  EXPECT_EQ(item.url, "https://example.org/a");
  EXPECT_EQ(item.image, "https://cdn.example.org/i.png");
  EXPECT_EQ(item.tag, FeedTag::maintenance);
}

TEST(ParseFeed, WrongTypesCountAsAbsent) {
  const NewsItem item = only_news(
      R"({"title":"t","date":20261213,"text":["x"],"build":{},"url":true,"image":null,"tag":1})");
  // A usable title is enough to keep the entry. The other fields fall back to empty text, no
  // address and, for news, the news tag.
  EXPECT_EQ(item, (NewsItem{"", "t", "", "", std::nullopt, std::nullopt, FeedTag::news}));
}

TEST(ParseFeed, TitleCutKeepsNoTrailingSpaceBeforeTheDots) {
  // The 117th character is a space, so only 116 characters remain before "...".
  const NewsItem item =
      only_news(R"({"title":")" + std::string(116, 'a') + " " + std::string(20, 'b') + "\"}");
  // That makes 119 characters, one under the limit: the place of the dropped space is not filled
  // from the rest of the title.
  EXPECT_EQ(item.title, std::string(116, 'a') + "...");
}

TEST(ParseFeed, HostileCharactersAreFoldedAway) {
  const NewsItem item = only_news(
      R"({"title":"\u202Egnp.exe\u0000\u0007 x\u200B\uFEFF","text":"a\u2066b\u2028c\u0085d"})");
  EXPECT_EQ(item.title, "gnp.exe x");
  EXPECT_EQ(item.text, "a b c d");
  // A title of nothing but invisible characters is no title.
  EXPECT_TRUE(parsed(with_news(R"({"title":"\u200B\u202E\r\n\u00A0"})")).news.empty());
}

TEST(ParseFeed, TagsAreRecognisedAfterTrimAndLowerCase) {
  // The tag is a JSON string with its quotes. The two results differ for unknown tags: "patch"
  // becomes news in the news list but update in the changelog. Spaces inside a word are kept, so
  // "not ice" is not notice.
  const struct {
    const char* tag;
    FeedTag news;
    FeedTag changelog;
  } cases[] = {
      {R"("update")", FeedTag::update, FeedTag::update},
      {R"(" EVENT\t")", FeedTag::event, FeedTag::event},
      {R"("Notice")", FeedTag::notice, FeedTag::notice},
      {R"("news")", FeedTag::news, FeedTag::news},
      {R"("patch")", FeedTag::news, FeedTag::update},
      {R"("not ice")", FeedTag::news, FeedTag::update},
      {R"("")", FeedTag::news, FeedTag::update},
  };
  for (const auto& c : cases) {
    const std::string entry = R"({"title":"t","tag":)" + std::string(c.tag) + "}";
    EXPECT_EQ(only_news(entry).tag, c.news) << c.tag;
    const Feed feed = parsed(with_changelog(entry));
    ASSERT_EQ(feed.changelog.size(), 1u);
    EXPECT_EQ(feed.changelog[0].tag, c.changelog) << c.tag;
  }
}

// Plain http passes for the local machine alone in these cases; https fails with a user part, a
// blank or a host that starts with a dot. A refused address removes the field and not the entry,
// or only_news would fail.
TEST(ParseFeed, AddressesMustPassTheWebRule) {
  const struct {
    const char* url;
    bool kept;
  } cases[] = {
      {"http://example.org/", false},     {"http://127.0.0.1:8470/news", true},
      {"http://localhost/path", true},    {"https://user@example.org/", false},
      {"https://example.org/a b", false}, {"https://.example.org/", false},
      {"javascript:alert(1)", false},     {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    const NewsItem item = only_news(R"({"title":"t","url":")" + std::string(c.url) +
                                    R"(","image":")" + std::string(c.url) + "\"}");
    EXPECT_EQ(item.url.has_value(), c.kept) << c.url;
    EXPECT_EQ(item.image.has_value(), c.kept) << c.url;
  }
  // A JSON escape that decodes to a control character makes the address unsafe.
  EXPECT_FALSE(only_news(R"({"title":"t","url":"https://example.org/\nx"})").url);
}

TEST(ParseFeed, ChangelogLinesKeepTwelveNonEmptyStrings) {
  // Blank and non-string lines are skipped before counting, and missing or unusable lines still
  // leave the entry in place. Entry d has 13 lines and loses the last; the 310 characters of entry
  // e become 297 and 3 dots, 300 in all.
  const Feed feed = parsed(with_changelog(R"({"title":"a","lines":["", 5, " one ", null, "\t"]},
      {"title":"b"},
      {"title":"c","lines":"not a list"},
      {"title":"d","lines":["1","2","3","4","5","6","7","8","9","10","11","12","13"]},
      {"title":"e","lines":[")" + std::string(310, 'x') +
                                          R"("],"date":"2026-01-02",
       "build":"7","url":"https://example.org/c","tag":"event"})"));
  ASSERT_EQ(feed.changelog.size(), 5u);
  EXPECT_EQ(feed.changelog[0].lines, std::vector<std::string>{"one"});
  EXPECT_TRUE(feed.changelog[1].lines.empty());
  EXPECT_TRUE(feed.changelog[2].lines.empty());
  ASSERT_EQ(feed.changelog[3].lines.size(), 12u);
  EXPECT_EQ(feed.changelog[3].lines.back(), "12");
  EXPECT_EQ(feed.changelog[4], (ChangelogEntry{"2026-01-02",
                                               "e",
                                               {std::string(297, 'x') + "..."},
                                               "7",
                                               "https://example.org/c",
                                               std::nullopt,
                                               FeedTag::event}));
  EXPECT_TRUE(feed.news.empty());
}

}  // namespace
}  // namespace quarnel
