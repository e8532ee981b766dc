// The chart file reader: a table of good and bad texts, and the file system's refusals.
#include "storage/chart_file_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using namespace std::string_literals;

// Checks the chart reader on two levels: ParseChartFileText on texts in memory, and ReadChartFile
// on real files in a temporary folder. Two tables drive the parser, one pairing texts with the
// lines they must give, the other with the line number and fault they must be refused with. The
// file tests go through Refusal, which turns a thrown ChartFileError into its message, so each
// refusal is compared as a whole string.
struct GoodText {
  const char* name;
  std::string text;
  ChartLines lines;
};

class ChartFileReaderGood : public ::testing::TestWithParam<GoodText> {};

TEST_P(ChartFileReaderGood, KeepsEachLineAsItStands) {
  EXPECT_EQ(ParseChartFileText(GetParam().text, "c.vlk"), GetParam().lines);
}

// Only line ends, empty lines and a leading byte order mark disappear; number padding, letter
// case, order and duplicates must survive. 2147483647 is the largest measure number accepted. The
// lambda makes each name part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChartFileReaderGood,
    ::testing::Values(GoodText{"Empty", "", {}},
                      GoodText{
                          "CrLf", "#001:4000\r\n#002:82000000\r\n", {"#001:4000", "#002:82000000"}},
                      GoodText{"LfAndMixed",
                               "#001:4000\n#002:0000\r\n#003:0000\n",
                               {"#001:4000", "#002:0000", "#003:0000"}},
                      GoodText{"LastLineWithoutEnd",
                               "#001:4000\r\n#002:0900000000000000",
                               {"#001:4000", "#002:0900000000000000"}},
                      GoodText{"EmptyLinesSkipped",
                               "\r\n\n#001:4000\r\n\r\n\n#002:0000\n\n",
                               {"#001:4000", "#002:0000"}},
                      GoodText{"ByteOrderMark", "\xEF\xBB\xBF#001:4000\r\n", {"#001:4000"}},
                      GoodText{"EitherCaseAndEveryDigit",
                               "#001:ABCDEF09\r\n#002:abcdef0123456789\r\n",
                               {"#001:ABCDEF09", "#002:abcdef0123456789"}},
                      GoodText{"NumbersAsWritten",
                               "#1:0000\r\n#0000000002:0000\r\n#2147483647:0000\r\n",
                               {"#1:0000", "#0000000002:0000", "#2147483647:0000"}},
                      GoodText{"DuplicatesAndGapsKept",
                               "#003:1000\r\n#001:2000\r\n#001:4000\r\n",
                               {"#003:1000", "#001:2000", "#001:4000"}}),
    [](const auto& info) { return info.param.name; });

// line counts from 1 and includes empty lines; fault is the part of the message after the file and
// line.
struct BadText {
  const char* name;
  std::string text;
  int line;
  std::string fault;
};

class ChartFileReaderBad : public ::testing::TestWithParam<BadText> {};

TEST_P(ChartFileReaderBad, NamesTheFileTheLineAndTheFault) {
  try {
    ParseChartFileText(GetParam().text, "/charts/c.vlk");
    // Reached only when nothing was thrown. An exception of another type is not caught here and
    // fails the test through GoogleTest.
    ADD_FAILURE() << "accepted";
  } catch (const ChartFileError& error) {
    EXPECT_EQ(
        std::string(error.what()),
        "ﾌｧｲﾙ /charts/c.vlk の " + std::to_string(GetParam().line) + " 行目: " + GetParam().fault);
  }
}

// The message is compared in full, so a change of wording in the reader has to be repeated in
// these texts.
const std::string kNoHash = "行が # で始まっていません";
const std::string kNoNumber = "# の後に小節番号がありません";
const std::string kRange = "小節番号は 1 から 2147483647 まででなければなりません";
const std::string kNoColon = "小節番号の後に : がありません";
const std::string kCount = "ｽﾃｯﾌﾟは 4, 8, 16 桁のいずれかでなければなりません";
const std::string kChar = "ｽﾃｯﾌﾟに16進数でない文字があります";

INSTANTIATE_TEST_SUITE_P(
    Texts, ChartFileReaderBad,
    ::testing::Values(
        BadText{"NoHash", "001:4000\r\n", 1, kNoHash},
        BadText{"LeadingSpace", "#001:4000\r\n #002:4000\r\n", 2, kNoHash},
        BadText{"LineNumbersCountEmptyLines", "#001:4000\r\n\r\n\n#4:4000 \r\n", 4, kChar},
        BadText{"NoNumber", "#:4000\n", 1, kNoNumber},
        BadText{"SignedNumber", "#+1:4000\n", 1, kNoNumber},
        BadText{"Zero", "#000:4000\n", 1, kRange},
        BadText{"TooLarge", "#2147483648:4000\n", 1, kRange},
        BadText{"FarTooLarge", "#99999999999999999999999:4000\n", 1, kRange},
        BadText{"NoColon", "#0014000\n", 1, kNoColon},
        BadText{"SpaceBeforeColon", "#001 :4000\n", 1, kNoColon},
        BadText{"NoSteps", "#001:\n", 1, kCount}, BadText{"ThreeSteps", "#001:400\n", 1, kCount},
        BadText{"SeventeenSteps", "#001:00000000000000000\n", 1, kCount},
        BadText{"NotHex", "#001:40g0\n", 1, kChar},
        BadText{"NotHexAndWrongCount", "#001:4x\n", 1, kChar},
        BadText{"LoneCarriageReturnInside", "#001:4000\r#002:4000\n", 1, kChar},
        BadText{"ByteOrderMarkNotAtStart", "#001:4000\n\xEF\xBB\xBF#002:4000\n", 2, kNoHash},
        BadText{"NulByte", "#001:40\0000\n"s, 1, kChar},
        BadText{"ShiftJisText", "\x8B\x72\x95\x88\n", 1, kNoHash}),
    [](const auto& info) { return info.param.name; });

class ChartFileReaderFiles : public ::testing::Test {
 protected:
  // Reads the file and returns the message it was refused with, or "" when it was read.
  static std::string Refusal(const std::string& path) {
    try {
      ReadChartFile(path);
    } catch (const ChartFileError& error) {
      return error.what();
    }
    return "";
  }
  testing::TempFolder temp_;
};

TEST_F(ChartFileReaderFiles, ReadsAFileAndNamesItByItsFullPathInFaults) {
  testing::TempFolder::Write(temp_.PathOf("good.vlk"), "#001:4000\r\n#002:0000\r\n");
  EXPECT_EQ(ReadChartFile(temp_.PathOf("good.vlk")), (ChartLines{"#001:4000", "#002:0000"}));

  testing::TempFolder::Write(temp_.PathOf("bad.vlk"), "#001:4000\r\nxyz\r\n");
  const std::string full = temp_.PathOf("bad.vlk");
  // The relative name below only resolves from inside the temporary folder, while the message must
  // still show the full path. The check is an EXPECT, so a mismatch does not skip the way back to
  // the old working folder.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(temp_.path());
  EXPECT_EQ(Refusal("bad.vlk"), "ﾌｧｲﾙ " + full + " の 2 行目: " + kNoHash);
  // The folder goes with the test; later tests need a working folder that exists.
  std::filesystem::current_path(here);
}

TEST_F(ChartFileReaderFiles, RefusesWhatCannotBeReadWithTheOpenError) {
  std::filesystem::create_directory(temp_.PathOf("folder.vlk"));
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here; a
  // reader that opened it that way would hang instead of failing.
  ASSERT_EQ(mkfifo(temp_.PathOf("fifo.vlk").c_str(), 0644), 0);
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {
      {"missing.vlk", "ﾌｧｲﾙがありません"},
      {"folder.vlk", "ﾌｫﾙﾀﾞです"},
      {"fifo.vlk", "通常のﾌｧｲﾙではありません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal(temp_.PathOf(c.name)),
              "ﾌｧｲﾙ " + temp_.PathOf(c.name) + " を開けません (" + c.reason + ")");
  }
}

TEST_F(ChartFileReaderFiles, RefusesAnUnreadableFileAsAUserOtherThanRoot) {
  const std::string path = temp_.PathOf("secret.vlk");
  testing::TempFolder::Write(path, "#001:4000\r\n");
  // Write permission only: even the owner may not read, so the test also works when it is not
  // started as root.
  chmod(path.c_str(), 0200);
  // Lets another user pass through this folder, so that the refusal comes from the file's own
  // mode.
  chmod(temp_.path().c_str(), 0755);
  // Root reads every file; a child that gives up root (as CI runs) sees what a user sees.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exit code 3 tells a failed change of user apart from 1, a wrong message.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    // _exit skips destructors and exit handlers, so the child neither removes the parent's
    // temporary folder nor reports test results of its own.
    _exit(Refusal(path) == "ﾌｧｲﾙ " + path + " を開けません (許可がありません)" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ChartFileReaderFiles, RefusesAnOversizeFileWithoutReadingIt) {
  const std::string path = temp_.PathOf("huge.vlk");
  // Sparse: 64 MiB and one byte of holes, no disk space used.
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Grows the empty file to one byte above the limit, so a check that is off by even one byte lets
  // it through and fails the test.
  ASSERT_EQ(ftruncate(fd, kLargestChartFile + 1), 0);
  close(fd);
  EXPECT_EQ(Refusal(path), "ﾌｧｲﾙ " + path + " は大きすぎます (64 MiB まで)");
}

}  // namespace
}  // namespace quillforge
