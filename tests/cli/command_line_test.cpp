// The command line: what each argument list asks for, and the program's answers without a
// display.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace quillforge {
namespace {

using Action = CommandLine::Action;

// Argument lists go through ParseCommandLine in-process first; then the program itself is run and
// its output compared with the texts that the same functions return here. The in-process tests
// therefore pin the wording, and the runs pin the stream, the exit code and the closing newline.
struct Case {
  std::vector<std::string> arguments;
  Action action;
  std::string file;
};

TEST(CommandLine, ReadsEachArgumentList) {
  // After "--" a leading dash is part of a file name, and bytes that are not UTF-8 reach the file
  // unchanged. Help drops the file named after it. The last list lacks even the program's name and
  // must still open the empty editor.
  const Case cases[] = {
      {{"quillforge"}, Action::kEdit, ""},
      {{"quillforge", "song.vlk"}, Action::kEdit, "song.vlk"},
      {{"quillforge", "/abs/曲 1.txt"}, Action::kEdit, "/abs/曲 1.txt"},
      {{"quillforge", "--", "-odd.vlk"}, Action::kEdit, "-odd.vlk"},
      {{"quillforge", "bad\xff\xfename.vlk"}, Action::kEdit, "bad\xff\xfename.vlk"},
      {{"quillforge", "--help"}, Action::kHelp, ""},
      {{"quillforge", "-h", "song.vlk"}, Action::kHelp, ""},
      {{"quillforge", "--version"}, Action::kVersion, ""},
      {{"quillforge", "-v"}, Action::kVersion, ""},
      {{"quillforge", "--bogus"}, Action::kUsageError, ""},
      {{"quillforge", "-x", "song.vlk"}, Action::kUsageError, ""},
      {{"quillforge", "a.vlk", "b.vlk"}, Action::kUsageError, ""},
      {{}, Action::kEdit, ""},
  };
  for (const Case& c : cases) {
    const CommandLine command = ParseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action) << ::testing::PrintToString(c.arguments);
    EXPECT_EQ(command.file, c.file) << ::testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, AUsageErrorIsOneLineNamingTheOptionAndTheUsage) {
  const QString error = ParseCommandLine({"quillforge", "--bogus"}).error;
  EXPECT_EQ(error,
            "quillforge: 不明なｵﾌﾟｼｮﾝ --bogus (使い方: quillforge [--help] [--version] [ﾌｧｲﾙ "
            "[--difficulty 難易度 | --chart 番号]])");
  EXPECT_FALSE(error.contains('\n'));
}

using testing::ProgramRun;

// Runs the program without any display, as a terminal without X would.
ProgramRun RunWithoutDisplay(const QStringList& arguments) {
  return testing::RunProgramWithoutDisplay(arguments);
}

// The preview takes what is not given from the chart's song, and its help says so instead of
// stating defaults it does not use.
TEST(CommandLine, ThePreviewsHelpSaysUnsetValuesComeFromTheChartsSong) {
  const std::string help = HelpText().toStdString();
  // Cuts out the preview's part alone, up to the first blank line after "--from", since other
  // commands may state defaults of their own. If the heading is reworded, find returns npos and
  // substr throws, which fails the test.
  const std::string preview = help.substr(help.find("preview は"));
  const std::string options = preview.substr(0, preview.find("\n\n", preview.find("--from")));
  EXPECT_NE(options.find("脚譜の曲"), std::string::npos) << options;
  // These match by prefix: "既定: 0" would also catch a default of 0.5.
  EXPECT_EQ(options.find("既定: 120"), std::string::npos) << options;
  EXPECT_EQ(options.find("既定: 0"), std::string::npos) << options;
}

TEST(CommandLine, HelpVersionAndUsageErrorsNeedNoDisplay) {
  const ProgramRun help = RunWithoutDisplay({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, HelpText().toStdString());
  EXPECT_EQ(help.errors, "");

  const ProgramRun version = RunWithoutDisplay({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // QUILLFORGE_VERSION must be a string literal, because it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(version.out,
            "quillforge " QUILLFORGE_VERSION "\n"
            "Copyright (C) 2026 The Quillforge developers\n"
            "ﾗｲｾﾝｽ GPLv3+: GNU GPL ﾊﾞｰｼﾞｮﾝ 3 またはそれ以降 <https://gnu.org/licenses/gpl.html>\n"
            "これはﾌﾘｰｿﾌﾄｳｪｱです: 自由に変更および再配布できます.\n"
            "法律で認められる範囲で, 一切の保証はありません.\n");

  // A usage error exits with 2 and leaves standard output empty, so a pipe reading it gets no
  // message as data.
  const ProgramRun unknown = RunWithoutDisplay({"--bogus"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_EQ(unknown.errors, ParseCommandLine({"quillforge", "--bogus"}).error.toStdString() + "\n");
}

}  // namespace
}  // namespace quillforge
