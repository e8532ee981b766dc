// Every command that writes a file the user names (export, import, preview, render) says, when it cannot,
// which file by its absolute path and why, on standard error with exit status 1, and leaves what
// was there as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

using testing::ProgramRun;

// Runs the program without a display in the folder, so a relative name is the folder's.
ProgramRun RunProgram(const std::string& folder, const QStringList& arguments) {
  return testing::RunProgramWithoutDisplay(arguments, folder);
}

TEST(OutputFile, EveryCommandNamesTheFileItCannotWriteAndWhy) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:1000\r\n");
  TempFolder::Write(folder.PathOf("song.sm"),
                    "#TITLE:Song;\r\n#NOTES:dance-single::Hard:8::1000\r\n0000\r\n0000\r\n0000;\r\n");
  const struct {
    const char* command;
    const char* extension;
  } commands[] = {{"export", "sm"}, {"import", "vlk"}, {"preview", "wav"}, {"render", "png"}};
  const auto arguments_of = [](const std::string& command, const std::string& out) {
    const QString target = QString::fromStdString(out);
    if (command == "import") return QStringList{"import", "song.sm", target};
    return QStringList{QString::fromStdString(command), "c.vlk", target};
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    const std::string name = std::string("out.") + c.extension;

    // A folder that is not there, named relative to the current folder.
    ProgramRun run = RunProgram(folder.path().string(), arguments_of(c.command, "no/" + name));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors, "quillforge: ﾌｧｲﾙ " + folder.PathOf("no/" + name) +
                              " に書き出せません (ﾌｫﾙﾀﾞがありません)\n");

    // A read-only file, which keeps its bytes.
    const std::string read_only = folder.PathOf("read-only." + std::string(c.extension));
    TempFolder::Write(read_only, "");
    ASSERT_EQ(chmod(read_only.c_str(), 0444), 0);
    run = RunProgram(folder.path().string(), arguments_of(c.command, read_only));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors,
              "quillforge: ﾌｧｲﾙ " + read_only + " に書き出せません (読み取り専用のﾌｧｲﾙです)\n");
    EXPECT_EQ(TempFolder::Read(read_only), "");

    // A full disk.
    {
      testing::FileSizeLimit limit(8);
      run = RunProgram(folder.path().string(), arguments_of(c.command, name));
    }
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.errors,
              "quillforge: ﾌｧｲﾙ " + folder.PathOf(name) + " に書き出せません (ﾌｧｲﾙが大きすぎます)\n");
    EXPECT_FALSE(std::filesystem::exists(folder.PathOf(name)));
  }
}

}  // namespace
}  // namespace quillforge
