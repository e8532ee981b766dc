// The tag reader: a table of texts it reads, with what it makes of them, and of texts it refuses,
// with the line and the fault it names.
#include "formats/tag_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillforge {
namespace {

using namespace std::string_literals;

// Checks the tag reader by handing it whole texts in memory and comparing what comes back.
// Accepted texts sit in one table and refused ones in another, and each row runs as a test of its
// own through a parameterised fixture. For accepted texts the reader's tags are first cut down to
// name, value texts and line, so the tables need not spell out offsets. Two plain tests at the end
// cover what that leaves out: the begin and end offsets into the raw text, and the flag telling
// whether a tag was terminated.
struct ReadTag {
  std::string name;
  std::vector<std::string> values;
  int line;
  bool operator==(const ReadTag&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadTag& tag) {
  out << "#" << tag.name << " (line " << tag.line << ")";
  for (const std::string& value : tag.values) out << " [" << value << "]";
  return out;
}

// Drops the offsets and the terminated flag but keeps the order of tags and values, so a
// reordering by the reader fails the comparison.
std::vector<ReadTag> Simplified(const std::vector<Tag>& tags) {
  std::vector<ReadTag> read;
  for (const Tag& tag : tags) {
    ReadTag simple{tag.name, {}, tag.line};
    for (const TagValue& value : tag.values) simple.values.push_back(value.text);
    read.push_back(simple);
  }
  return read;
}

struct Good {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold no
  // blanks or punctuation.
  const char* name;
  std::string text;
  // With true, a backslash gives way to the character after it; with false it is ordinary text, so
  // the ";" in BackslashLiteralInDwi still ends the tag and the value keeps both backslashes.
  bool escapes;
  std::vector<ReadTag> tags;
};

class TagReaderGood : public ::testing::TestWithParam<Good> {};

TEST_P(TagReaderGood, ReadsEveryTagAndValue) {
  EXPECT_EQ(Simplified(ReadTags(GetParam().text, GetParam().escapes, "s.sm")), GetParam().tags);
}

// A comment is cut up to the line feed, which stays: "a // not this: ; or this\r\nb" reads as "a
// \nb", its carriage return gone too. A last tag without ";" keeps its trailing line end in the
// value's text, as "abc\r\n" shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, TagReaderGood,
    ::testing::Values(
        Good{"Empty", "", true, {}},
        Good{"BlanksAndCommentsOnly", " \t\r\n// a comment\r\n\r\n", true, {}},
        Good{"OneTag", "#TITLE:Sakura;", true, {{"TITLE", {"Sakura"}, 1}}},
        Good{"EmptyValue", "#SUBTITLE:;", true, {{"SUBTITLE", {""}, 1}}},
        Good{"SeveralValuesAndLines",
             "#A:1:2;\r\n#NOTES:\r\n x:\r\n y;\r\n#B:3;\r\n",
             true,
             {{"A", {"1", "2"}, 1}, {"NOTES", {"\r\n x", "\r\n y"}, 2}, {"B", {"3"}, 5}}},
        Good{"ByteOrderMark", "\xEF\xBB\xBF#TITLE:a;", true, {{"TITLE", {"a"}, 1}}},
        Good{"CommentInsideAValue",
             "#TITLE:a // not this: ; or this\r\nb;",
             true,
             {{"TITLE", {"a \nb"}, 1}}},
        Good{"CommentAfterATag",
             "#TITLE:a;// note\n#ARTIST:b;",
             true,
             {{"TITLE", {"a"}, 1}, {"ARTIST", {"b"}, 2}}},
        Good{"EscapesInSm",
             R"(#TITLE:a\:b\;c\\d\/\/e\#f;)",
             true,
             {{"TITLE", {"a:b;c\\d//e#f"}, 1}}},
        Good{"BackslashLiteralInDwi", R"(#TITLE:a\b\;)", false, {{"TITLE", {"a\\b\\"}, 1}}},
        Good{"HashInsideALine", "#TITLE:We are #1;", true, {{"TITLE", {"We are #1"}, 1}}},
        Good{"EscapedHashOpeningALine", "#TITLE:a\n\\#b;", true, {{"TITLE", {"a\n#b"}, 1}}},
        Good{"SingleSlash", "#FILE:a/b.ogg;", false, {{"FILE", {"a/b.ogg"}, 1}}},
        Good{"LowercaseNameAndDigits", "#notes2_x:1;", true, {{"notes2_x", {"1"}, 1}}},
        Good{"LfOnlyAndNoFinalLineEnd", "#A:1;\n\n#B:2;", true, {{"A", {"1"}, 1}, {"B", {"2"}, 3}}},
        Good{"Utf8Text", "#TITLE:桜;", true, {{"TITLE", {"桜"}, 1}}},
        // Two forms the games read: blanks before the ":", and a last tag without its ";".
        Good{"BlanksBeforeColon", "#TITLE \t:a;", true, {{"TITLE", {"a"}, 1}}},
        Good{"LastTagWithoutSemicolon", "#A:1;\r\n#TITLE:abc\r\n", true,
             {{"A", {"1"}, 1}, {"TITLE", {"abc\r\n"}, 2}}},
        Good{"LastTagWithoutSemicolonOrLineEnd", "#NOTES:a:b", true, {{"NOTES", {"a", "b"}, 1}}},
        Good{"EscapedSemicolonAtTheEnd", "#TITLE:abc\\;", true, {{"TITLE", {"abc;"}, 1}}},
        Good{"SemicolonInACommentAtTheEnd", "#TITLE:a // ;", true, {{"TITLE", {"a "}, 1}}}),
    [](const auto& info) { return info.param.name; });

struct Bad {
  const char* name;
  // A std::string rather than a C string, as one row has a NUL at its front, where a C string
  // would end.
  std::string text;
  bool escapes;
  // The whole message, so a change to the wording, the file name's place or the line number fails
  // the row.
  std::string message;
};

class TagReaderBad : public ::testing::TestWithParam<Bad> {};

TEST_P(TagReaderBad, RefusesNamingFileLineAndFault) {
  try {
    ReadTags(GetParam().text, GetParam().escapes, "/songs/s.sm");
    // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
    // below doesn't see it.
    FAIL() << "read without complaint";
  } catch (const SimfileError& error) {
    EXPECT_EQ(error.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TagReaderBad,
    ::testing::Values(Bad{"StrayText", "#A:1;\r\nhello", true,
                          "ﾌｧｲﾙ /songs/s.sm の 2 行目: ﾀｸﾞの外に余分な文字「h」があります"},
                      Bad{"StrayJapanese", "\n\n桜#A:1;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 3 行目: ﾀｸﾞの外に余分な文字「桜」があります"},
                      Bad{"StrayControlByte", "#A:1;\x01", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞの外に余分な文字 (0x01) があります"},
                      // What a write in place interrupted half way leaves: the NUL in front.
                      Bad{"WriteInPlaceUnfinished", std::string("\0A:1;\r\n#B:2;", 13), true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞの外に余分な文字 (0x00) があります"},
                      Bad{"StraySemicolon", "#A:1;;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞの外に余分な文字「;」があります"},
                      Bad{"MissingSemicolonBeforeTheNextTag", "#TITLE:abc\r\n  #ARTIST:x;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ #TITLE が ; で終わっていません"},
                      Bad{"BackslashAtTheEnd", "#TITLE:abc\\", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ #TITLE が ; で終わっていません"},
                      Bad{"NoName", "#:a;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: # の後にﾀｸﾞ名がありません"},
                      Bad{"HashAtTheEnd", "#A:1;\n#", true,
                          "ﾌｧｲﾙ /songs/s.sm の 2 行目: # の後にﾀｸﾞ名がありません"},
                      Bad{"BadNameStart", "#-A:1;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ名に使えない文字「-」があります"},
                      Bad{"BadNameChar", "#TI.TLE:1;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ名 TI に使えない文字「.」があります"},
                      Bad{"NoColon", "#TITLE;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ #TITLE の名前の後に : がありません"},
                      Bad{"BlanksButNoColon", "#TITLE  abc;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ #TITLE の名前の後に : がありません"},
                      Bad{"LineEndBeforeColon", "#TITLE\n:abc;", true,
                          "ﾌｧｲﾙ /songs/s.sm の 1 行目: ﾀｸﾞ #TITLE の名前の後に : がありません"}),
    [](const auto& info) { return info.param.name; });

TEST(TagReader, GivesTheSpansOfEachTagAndValue) {
  const std::string text = "// c\r\n#NOTES:\r\n  a:b // x\r\n;\r\n";
  const std::vector<Tag> tags = ReadTags(text, true, "s.sm");
  // Fatal on a mismatch, as the lines below index the first tag.
  ASSERT_EQ(tags.size(), 1u);
  // Offsets count in the raw text, comments and carriage returns included, and the end is
  // exclusive. The tag starts at 6, after "// c\r\n", and ends at 28, just past its ";".
  EXPECT_EQ(text.substr(tags[0].begin, tags[0].end - tags[0].begin), "#NOTES:\r\n  a:b // x\r\n;");
  EXPECT_EQ(text.substr(tags[0].values[0].begin, tags[0].values[0].end - tags[0].values[0].begin),
            "\r\n  a");
  // The second value spans 19 to 27, from after the ":" up to the ";", so its raw span is longer
  // than its cleaned text.
  EXPECT_EQ(text.substr(tags[0].values[1].begin, tags[0].values[1].end - tags[0].values[1].begin),
            "b // x\r\n");
  EXPECT_EQ(tags[0].values[1].text, "b \n");  // the comment runs to the line feed
}

// The end offset falls after the last character that is neither blank, line end nor comment:
// "#TITLE:a b // c ;\n\n" ends after "b", and the ";" inside the comment doesn't count. With
// nothing after the colon, the tag ends right behind it.
TEST(TagReader, EndsALastTagWithoutSemicolonWhereTheSemicolonWouldStand) {
  const struct {
    std::string text;
    std::string tag;  // from its "#" to its end
  } cases[] = {
      {"#A:1;\r\n#TITLE:abc\r\n", "#TITLE:abc"},
      {"#TITLE:a b // c ;\n\n", "#TITLE:a b"},
      {"#TITLE:\n", "#TITLE:"},
      {"#NOTES:\n  0000\n,  \n", "#NOTES:\n  0000\n,"},
  };
  for (const auto& c : cases) {
    const std::vector<Tag> tags = ReadTags(c.text, true, "s.sm");
    ASSERT_FALSE(tags.empty());
    const Tag& last = tags.back();
    EXPECT_FALSE(last.terminated);
    EXPECT_EQ(c.text.substr(last.begin, last.end - last.begin), c.tag);
    // With no ";" between them the value and its tag end together, whereas a terminated tag ends
    // one past its last value.
    EXPECT_EQ(last.values.back().end, last.end);
    // Only the last tag may lack its ";", so where the text holds two tags the first must be
    // terminated.
    EXPECT_TRUE(tags.front().terminated || tags.size() == 1);
  }
}

}  // namespace
}  // namespace quillforge
