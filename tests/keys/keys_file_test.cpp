// keys.ini on disk: where it lies, the one message for a file that cannot be read or has bad
// lines, and the write that keeps the old file as keys.ini.bak.
#include "keys/keys_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "storage/atomic_file_writer.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::ScopedEnvironment;
using testing::TempFolder;

// HOME stays fixed for the whole test while each row sets its own XDG_CONFIG_HOME. An absolute
// folder is used, and its trailing slash is not doubled in the result; an unset, empty or relative
// one gives way to .config below HOME.
TEST(KeysFilePath, FollowsXdgConfigHomeAndFallsBackToTheHomeFolder) {
  const ScopedEnvironment home("HOME", "/home/someone");
  const struct {
    const char* config_home;
    const char* path;
  } cases[] = {
      {"/var/config", "/var/config/quillforge/keys.ini"},
      {"/var/config/", "/var/config/quillforge/keys.ini"},
      {nullptr, "/home/someone/.config/quillforge/keys.ini"},
      {"", "/home/someone/.config/quillforge/keys.ini"},
      {"relative/config", "/home/someone/.config/quillforge/keys.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config_home ? c.config_home : "(unset)");
    // Built anew in each round, so a row's value holds only while its path is compared. The row
    // with a null pointer stands for an unset variable, as opposed to the empty one.
    const ScopedEnvironment config_home("XDG_CONFIG_HOME", c.config_home);
    EXPECT_EQ(DefaultKeysFilePath(), c.path);
  }
}

// No file is the normal state before the first save, so it gives the default settings and leaves
// the message empty, unlike a file that exists but cannot be read.
TEST(KeysFile, AMissingFileIsTheKeypadLayoutWithoutAMessage) {
  const TempFolder folder;
  const LoadedKeys loaded = LoadKeysFile(folder.PathOf("keys.ini"));
  EXPECT_EQ(loaded.settings, KeySettings{});
  EXPECT_EQ(loaded.message, std::nullopt);
}

TEST(KeysFile, AFileThatCannotBeReadIsNamedWithItsReason) {
  const TempFolder folder;
  const std::string path = folder.PathOf("keys.ini");
  // A folder at the file's path makes reading fail whoever runs the test; removed read permissions
  // would not stop root.
  std::filesystem::create_directory(path);
  const LoadedKeys folder_loaded = LoadKeysFile(path);
  EXPECT_EQ(folder_loaded.settings, KeySettings{});
  ASSERT_TRUE(folder_loaded.message);
  // The whole text is compared: the path, the reason in brackets, and a second line saying that
  // the keypad's keys are used to start.
  EXPECT_EQ(*folder_loaded.message,
            "ﾌｧｲﾙ " + path + " を開けません (ﾌｫﾙﾀﾞです).\nﾃﾝｷｰのｷｰで始めます");
}

TEST(KeysFile, AFileOverOneMebibyteIsRefusedUnread) {
  const TempFolder folder;
  const std::string path = folder.PathOf("keys.ini");
  // Good lines all through: only its size refuses it.
  std::string text = "[General]\nlayout=laptop\n";
  while (text.size() <= static_cast<std::size_t>(kLargestKeysFile)) text += "; padding\n";
  // The loop stops at the first length above the limit, and a padding line is ten bytes, so the
  // file is at most ten bytes too large. Its layout line is good, so a keypad layout in the result
  // shows that the content was not applied.
  TempFolder::Write(path, text);
  const LoadedKeys loaded = LoadKeysFile(path);
  EXPECT_EQ(loaded.settings.layout, Layout::kKeypad);
  ASSERT_TRUE(loaded.message);
  EXPECT_EQ(*loaded.message, "ﾌｧｲﾙ " + path + " は大きすぎます (1 MiB まで).\nﾃﾝｷｰのｷｰで始めます");

  // Cut to exactly the limit, which still loads: the limit is inclusive. The cut falls within the
  // last padding line, so the layout line stays whole.
  text.resize(static_cast<std::size_t>(kLargestKeysFile));
  TempFolder::Write(path, text);
  EXPECT_EQ(LoadKeysFile(path).settings.layout, Layout::kLaptop);
}

TEST(KeysFile, BadLinesMakeOneMessageNamingTheFileAndEachLine) {
  const TempFolder folder;
  const std::string path = folder.PathOf("keys.ini");
  TempFolder::Write(path,
                    "[General]\nlayout=laptop\n[keys]\nstep-lft=KeyA\nplay=KeyQ, Nope\n"
                    "stop=KeyQ\n");
  const LoadedKeys loaded = LoadKeysFile(path);
  EXPECT_EQ(loaded.settings.layout, Layout::kLaptop);
  EXPECT_EQ(loaded.settings.replaced.size(), 1u);
  ASSERT_TRUE(loaded.message);
  EXPECT_EQ(*loaded.message, "ﾌｧｲﾙ " + path + " の 4 行目: 不明な動作 \"step-lft\"\nﾌｧｲﾙ " + path +
                                 " の 5 行目: 不明なキー \"Nope\"");
}

TEST(KeysFile, AMessageListsTheFirstTenLinesAndCountsTheRest) {
  const TempFolder folder;
  const std::string path = folder.PathOf("keys.ini");
  std::string text = "[keys]\n";
  for (int i = 0; i < 25; ++i) text += "nothing=KeyA\n";
  TempFolder::Write(path, text);
  const LoadedKeys loaded = LoadKeysFile(path);
  ASSERT_TRUE(loaded.message);
  EXPECT_NE(loaded.message->find(" の 11 行目: 不明な動作"), std::string::npos);
  EXPECT_EQ(loaded.message->find(" の 12 行目"), std::string::npos);
  EXPECT_TRUE(loaded.message->ends_with("\nほか 15 行"));
}

TEST(KeysFile, SaveMakesTheFolderAndKeepsTheOldFileAsBak) {
  const TempFolder folder;
  const std::string path = folder.PathOf("config/quillforge/keys.ini");
  KeySettings settings;
  settings.layout = Layout::kLaptop;
  // Neither config nor quillforge exists yet below the temporary folder, so this save has to
  // create both. With no old file there is nothing to back up, hence no .bak afterwards.
  SaveKeysFile(path, settings);
  EXPECT_EQ(TempFolder::Read(path), "[General]\nlayout=laptop\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

  // Text the writer would not produce itself: a comment and a layout without its section. Finding
  // it unchanged in the .bak shows that the old file was kept as it was and not written again from
  // parsed settings.
  TempFolder::Write(path, "; by hand\nlayout=laptop\n");
  settings.replaced[Action::kPlay] = {*ChordNamed("KeyQ")};
  SaveKeysFile(path, settings);
  EXPECT_EQ(TempFolder::Read(path + ".bak"), "; by hand\nlayout=laptop\n");
  EXPECT_EQ(LoadKeysFile(path).settings, settings);
}

// Failures that hold for root too: the backup cannot be made, the folder cannot be made.
TEST(KeysFile, AFailedSaveNamesTheFileAndLeavesTheOldOne) {
  const TempFolder folder;
  const std::string path = folder.PathOf("keys.ini");
  TempFolder::Write(path, "layout=laptop\n");
  // A folder in the backup's place makes the backup impossible, which must stop the save before
  // the old file is touched.
  std::filesystem::create_directory(path + ".bak");
  try {
    SaveKeysFile(path, KeySettings{});
    // Without this a save that threw nothing would pass unnoticed. It does not end the test, so
    // the old file is still checked below.
    ADD_FAILURE() << "saved without its backup";
  } catch (const OutputFileError& error) {
    EXPECT_NE(std::string(error.what()).find(path + ".bak"), std::string::npos) << error.what();
  }
  EXPECT_EQ(TempFolder::Read(path), "layout=laptop\n");

  // A plain file where a parent folder is needed, so the folders below it cannot be made.
  TempFolder::Write(folder.PathOf("file"), "");
  const std::string below_a_file = folder.PathOf("file/quillforge/keys.ini");
  EXPECT_THROW(SaveKeysFile(below_a_file, KeySettings{}), OutputFileError);
}

}  // namespace
}  // namespace quillforge
