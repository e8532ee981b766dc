// "quillforge keys": its arguments, and the program run without a display printing every action's
// keys in effect, with the keys file's problems on standard error and exit status 1.
#include <gtest/gtest.h>

#include <string>

#include "cli/command_line.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;
using Action = CommandLine::Action;

// Checks the keys command at two levels: its arguments through the parser in this process, and its
// printed list through the real program. Each program run gets a fresh temporary folder as
// XDG_CONFIG_HOME, so the developer's own key settings cannot affect the result. A test that needs
// a keys file writes quillforge/keys.ini under that folder before it starts the program. The
// output is then searched for whole lines, and the exit code tells a clean run (0) from a bad keys
// file (1) and a bad argument (2).
CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "quillforge");
  return ParseCommandLine(arguments);
}

// The word keys counts as the command only when it stands alone as the first argument; written as
// ./keys it is an ordinary file name.
TEST(KeysArguments, TakeHelpAndNothingElse) {
  EXPECT_EQ(Parse({"keys"}).action, Action::kKeys);
  EXPECT_EQ(Parse({"keys", "--help"}).action, Action::kHelp);
  const CommandLine extra = Parse({"keys", "more"});
  EXPECT_EQ(extra.action, Action::kUsageError);
  EXPECT_EQ(extra.error, "quillforge: 余分な引数 more があります (使い方: quillforge keys)");
  EXPECT_EQ(Parse({"keys", "--bpm", "3"}).action, Action::kUsageError);
  // A chart named "keys" opens with its folder.
  EXPECT_EQ(Parse({"./keys"}).file, "./keys");
  EXPECT_TRUE(HelpText().contains("使い方: quillforge keys\n"));
}

using testing::ProgramRun;

// Only the configuration home is set; the working folder is left empty, as these tests name no
// relative files.
ProgramRun RunKeys(const std::string& config_home, const QStringList& extra = {}) {
  return testing::RunProgramWithoutDisplay(QStringList{"keys"} + extra, {},
                                           {{"XDG_CONFIG_HOME", QString::fromStdString(config_home)}});
}

// Matches a complete line, not a part of one. The newline put in front lets the very first line
// match too, and the last line matches only if it ends in a newline. So play=F5 is not found in
// "play=F5, Space".
bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(KeysCommand, PrintsEveryActionsKeysOfTheKeypadLayoutWithoutAFile) {
  const TempFolder folder;
  const ProgramRun run = RunKeys(folder.path().string());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "");
  // One line per action, so adding or removing an action changes this number.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 54);
  EXPECT_TRUE(run.out.starts_with("step-left=Numpad4\nstep-down=Numpad2\n"));
  for (const char* line :
       {"step-left-next-row=Ctrl+Numpad4", "next-eighth-row=Numpad0, Space, ArrowDown",
        "commit=Enter, NumpadEnter", "undo=Ctrl+KeyZ", "redo=Ctrl+Shift+KeyZ, Ctrl+KeyY",
        "song-form=Ctrl+KeyM", "overview=Ctrl+KeyG",
        "offset-down-millisecond=ArrowLeft", "offset-up-half-beat=Shift+ArrowRight",
        "bpm-up-one=Ctrl+Period", "speed-down=BracketLeft", "speed-up=BracketRight"}) {
    EXPECT_TRUE(HasLine(run.out, line)) << line;
  }
}

TEST(KeysCommand, PrintsTheLaptopLayoutAndTheUsersKeys) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.path() / "quillforge");
  // The file picks a layout and overrides one action. The laptop layout adds to the keypad keys,
  // as in Numpad4, KeyU, while the user's F5 stands as the whole list for play.
  TempFolder::Write(folder.PathOf("quillforge/keys.ini"),
                    "[General]\nlayout=laptop\n[keys]\nplay=F5\n");
  const ProgramRun run = RunKeys(folder.path().string());
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.errors, "");
  for (const char* line : {"step-left=Numpad4, KeyU", "step-left-next-row=Ctrl+Numpad4, Shift+KeyU",
                           "play=F5", "open=Ctrl+KeyO", "stop=NumpadSubtract, Semicolon"}) {
    EXPECT_TRUE(HasLine(run.out, line)) << line;
  }
}

TEST(KeysCommand, ABadLineIsReportedWithStatusOneAndTheGoodLinesApply) {
  const TempFolder folder;
  std::filesystem::create_directories(folder.path() / "quillforge");
  const std::string path = folder.PathOf("quillforge/keys.ini");
  TempFolder::Write(path, "[keys]\nplay=F5\nstop=Nope\n");
  const ProgramRun run = RunKeys(folder.path().string());
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.errors, "quillforge: ﾌｧｲﾙ " + path + " の 3 行目: 不明なキー \"Nope\"\n");
  EXPECT_TRUE(HasLine(run.out, "play=F5"));
  // An action whose line is refused falls back to its layout key instead of being left without
  // one.
  EXPECT_TRUE(HasLine(run.out, "stop=NumpadSubtract"));
}

TEST(KeysCommand, AnExtraArgumentIsAUsageError) {
  const TempFolder folder;
  const ProgramRun run = RunKeys(folder.path().string(), {"extra"});
  // Status 2 marks a usage error, unlike the 1 of a faulty keys file, and no key list is printed.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace quillforge
