// The import command as a program without any display: what it writes, what it says on standard
// error, and its exit codes; and "quillforge SONG.sm --difficulty D" as the command line reads it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "cli/command_line.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

const std::string kTwoCharts =
    "#TITLE:Two;\r\n"
    "#NOTES:\r\n     dance-single:\r\n     Alice:\r\n     Easy:\r\n     2:\r\n     :\r\n"
    "1000\r\n0000\r\n0000\r\n0000\r\n,\r\n0000\r\n0000\r\n0000\r\n0001\r\n;\r\n"
    "#NOTES:\r\n     dance-single:\r\n     :\r\n     Hard:\r\n     8:\r\n     :\r\n"
    "2000\r\n0M00\r\n3000\r\n001000\r\n;\r\n";

TEST(ImportProgram, WritesTheChosenChartAndReportsWhatItCouldNotKeep) {
  TempFolder folder;
  const QString song = QString::fromStdString(folder.PathOf("song.sm"));
  const QString out = QString::fromStdString(folder.PathOf("out.vlk"));
  // Swaps the six-character last row for 0010, so song.sm can be read while bad.sm keeps the
  // faulty row. The search finds only that row, because line ends split the zeros everywhere else.
  TempFolder::Write(folder.PathOf("song.sm"),
                    kTwoCharts.substr(0, kTwoCharts.find("001000")) + "0010\r\n;\r\n");
  TempFolder::Write(folder.PathOf("bad.sm"), kTwoCharts);
  TempFolder::Write(folder.PathOf("double.sm"), "#NOTES:dance-double::Hard:3::00000000;");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // These are taken out of a copy of the environment, so the runs have no display even on a
  // desktop machine and the test's own environment stays as it was.
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("DISPLAY");
  // Order matters, since out.vlk carries over from case to case. It must not exist after the
  // first, holds the Easy chart after the second and keeps it through the --strict failure. The
  // maniac case then picks the Hard chart: rows 2000, 0M00, 3000, 0010 become 1, 0, 0, 4, with the
  // hold head kept as a plain step and the mine dropped. The later cases all fail and must leave
  // that #001:1004.
  const struct {
    QStringList arguments;
    int exit_code;
    std::vector<const char*> in_errors;
    const char* written;  // what out.vlk holds afterwards; nullptr: not there
  } cases[] = {
      {{"import", song, out}, 1, {"譜面が 2 つあります", "1: Easy 2 Alice\n2: Hard 8\n"}, nullptr},
      {{"import", song, out, "--chart", "1"}, 0, {}, "#001:1000\r\n#002:0008\r\n"},
      {{"import", song, out, "--difficulty", "Hard", "--strict"},
       1,
       {"ﾎｰﾙﾄﾞとﾛｰﾙ 1 個", "ﾏｲﾝなど矢印でない音符 1 個", "最初の脚譜行: #001", "--strict"},
       "#001:1000\r\n#002:0008\r\n"},
      {{"import", song, out, "--difficulty", "maniac"}, 0, {"ﾎｰﾙﾄﾞとﾛｰﾙ 1 個"}, "#001:1004\r\n"},
      {{"import", QString::fromStdString(folder.PathOf("bad.sm")), out, "--difficulty", "Hard"},
       1,
       {"bad.sm の 27 行目: 譜面の行は 4 文字でなければなりません (6 文字あります)"},
       "#001:1004\r\n"},
      {{"import", QString::fromStdString(folder.PathOf("double.sm")), out},
       1,
       {"に dance-single の譜面がありません"},
       "#001:1004\r\n"},
      {{"import", QString::fromStdString(folder.PathOf("none.dwi")), out},
       1,
       {"を開けません"},
       "#001:1004\r\n"},
      {{"import", song, out, "--chart", "1", "--difficulty", "Hard"},
       2,
       {"どちらか一つです", "使い方: quillforge import"},
       "#001:1004\r\n"},
      {{"import", out, song}, 2, {"拡張子は .sm, .ssc, .dwi"}, "#001:1004\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QUILLFORGE_EXECUTABLE, c.arguments);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exit_code);
    const std::string errors = program.readAllStandardError().toStdString();
    for (const char* part : c.in_errors) EXPECT_NE(errors.find(part), std::string::npos) << errors;
    // Success alone does not mean silence: the maniac case exits with 0 yet reports a hold. Only a
    // case that lists no messages must leave standard error empty.
    if (c.exit_code == 0 && c.in_errors.empty()) {
      EXPECT_EQ(errors, "");
    }
    if (c.written == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(out.toStdString()));
    } else {
      EXPECT_EQ(TempFolder::Read(out.toStdString()), c.written);
    }
  }
}

TEST(ImportCommandLine, OpensASimfileChartByDifficultyOrNumber) {
  using Action = CommandLine::Action;
  // The upper-case extension must still be taken as a simfile's, and the name must come back
  // unchanged.
  CommandLine command = ParseCommandLine({"quillforge", "SONG.SM", "--difficulty", "Hard"});
  ASSERT_EQ(command.action, Action::kEdit) << command.error.toStdString();
  EXPECT_EQ(command.file, "SONG.SM");
  EXPECT_EQ(command.pick.difficulty, "Hard");
  command = ParseCommandLine({"quillforge", "--chart", "2", "a.dwi"});
  ASSERT_EQ(command.action, Action::kEdit) << command.error.toStdString();
  EXPECT_EQ(command.pick.number, 2);
  // Refused are a pick on a .vlk chart, the number 0 (numbers start at 1), a non-number, both
  // picks together, and a missing value. Each list needs at least three entries, because the
  // failure message prints bad[2].
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"quillforge", "a.vlk", "--difficulty", "Hard"},
        {"quillforge", "a.sm", "--chart", "0"},
        {"quillforge", "a.sm", "--chart", "x"},
        {"quillforge", "a.sm", "--chart", "1", "--difficulty", "Easy"},
        {"quillforge", "a.sm", "--chart"}}) {
    EXPECT_EQ(ParseCommandLine(bad).action, Action::kUsageError) << bad[2];
  }
}

}  // namespace
}  // namespace quillforge
