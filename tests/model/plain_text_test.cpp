// The shared text rules: byte-order mark, ASCII case and the message about a line.
#include "model/plain_text.h"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

TEST(PlainTextTest, ByteOrderMarkOnlyWhenWholeAndFirst) {
  EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB\xBF#001:4000"), 3u);
  EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB\xBF"), 3u);
  EXPECT_EQ(ByteOrderMarkLength("\xEF\xBB"), 0u);  // cut short
  EXPECT_EQ(ByteOrderMarkLength(" \xEF\xBB\xBF"), 0u);
  EXPECT_EQ(ByteOrderMarkLength(""), 0u);
}

TEST(PlainTextTest, CaseIsIgnoredForAsciiLettersOnly) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("dance-SINGLE", "Dance-single"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("NOTES2", "notes2"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("NOTES", "NOTES2"));
  // The neighbours of the letters are not letters: '@' is 'A' - 1, '[' is 'Z' + 1.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("@", "`"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));
  // Bytes above ASCII compare exactly: "É" and "é" differ.
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC3\x89", "\xC3\xA9"));
}

TEST(PlainTextTest, PaddingIsSpacesAndTabsAtBothEnds) {
  EXPECT_EQ(TrimSpacesAndTabs(" \t a b \t "), "a b");
  EXPECT_EQ(TrimSpacesAndTabs(" \t "), "");
  EXPECT_EQ(TrimSpacesAndTabs(""), "");
  // A line's other blanks are its own: a CR is not padding.
  EXPECT_EQ(TrimSpacesAndTabs(" a\r"), "a\r");
}

TEST(PlainTextTest, LineMessageNamesFileAndLine) {
  EXPECT_EQ(FileLineMessage("/home/a/chart.txt", 12, "行が # で始まっていません"),
            "ﾌｧｲﾙ /home/a/chart.txt の 12 行目: 行が # で始まっていません");
}

}  // namespace
}  // namespace quillforge
