// The file primitives every reader and writer shares: paths, the retry rule, the whole write,
// the user's file under a limit, and the reasons for system errors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "storage/file_io.h"
#include "storage/file_paths.h"
#include "storage/system_error_text.h"
#include "storage/text_file_reader.h"
#include "storage/unique_fd.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

// Calls the shared path, read, write and error-text functions on real files and on system devices,
// and compares exact bytes, errno values and messages. The reading test and the error-text test
// meet in the wording: the reason for a system error stands in brackets in the reader's message,
// so a changed wording shows up in both.
TEST(FilePathsTest, FolderOf) {
  // A bare name lies in the current folder: the save's temporary file goes there.
  EXPECT_EQ(FolderOf("newfile.txt"), ".");
  EXPECT_EQ(FolderOf("/chart.txt"), "/");
  EXPECT_EQ(FolderOf("/home/a/chart.txt"), "/home/a");
  EXPECT_EQ(FolderOf("charts/chart.txt"), "charts");
}

TEST(FilePathsTest, AbsolutePathKeepsLinksAndNames) {
  TempFolder folder;
  ASSERT_EQ(chdir(folder.path().c_str()), 0);
  EXPECT_EQ(AbsolutePath("chart.txt"), folder.PathOf("chart.txt"));
  // The ".." stays because a link may stand at /a: the path would then lead to the parent of the
  // link's target, and shortening it to /b.txt could name another file.
  EXPECT_EQ(AbsolutePath("/a/../b.txt"), "/a/../b.txt");
}

TEST(FileIoTest, RetryInterruptedCallsAgainOnlyOnEintr) {
  int calls = 0;
  EXPECT_EQ(RetryInterrupted([&] {
              // The count goes up here, before the return looks at it: calls 1 and 2 fail with
              // EINTR, call 3 returns 7.
              errno = ++calls < 3 ? EINTR : 0;
              return calls < 3 ? -1 : 7;
            }),
            7);
  EXPECT_EQ(calls, 3);
  calls = 0;
  EXPECT_EQ(RetryInterrupted([&] {
              ++calls;
              errno = EIO;
              return -1;
            }),
            -1);
  // An error other than EINTR goes straight back to the caller after one call.
  EXPECT_EQ(calls, 1);
}

TEST(FileIoTest, WriteAllAtPositionOrOffset) {
  TempFolder folder;
  const std::string path = folder.PathOf("bytes");
  UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  ASSERT_TRUE(fd.valid());
  ASSERT_TRUE(WriteAll(fd.get(), "abcdef"));
  // Overwrites "cd" at offset 2 and must leave the file position at 6, where "gh" then goes:
  // abcdef, abXYef, abXYefgh.
  ASSERT_TRUE(WriteAll(fd.get(), "XY", 2));
  ASSERT_TRUE(WriteAll(fd.get(), "gh"));  // the position is after "abcdef" still
  EXPECT_TRUE(fd.Close());
  EXPECT_EQ(TempFolder::Read(path), "abXYefgh");
}

TEST(FileIoTest, WriteAllOnAFullDiskSaysEnospc) {
  // This device can be opened like a file but fails each write with ENOSPC, which tests a full
  // disk without filling one.
  UniqueFd full(open("/dev/full", O_WRONLY | O_CLOEXEC));
  if (!full.valid()) GTEST_SKIP() << "no /dev/full";
  // Cleared first, so that the ENOSPC checked below must come from this write.
  errno = 0;
  EXPECT_FALSE(WriteAll(full.get(), "x"));
  EXPECT_EQ(errno, ENOSPC);
}

TEST(TextFileReaderTest, UserFileUnderItsLimitOrTheUsersMessage) {
  TempFolder folder;
  const std::string path = folder.PathOf("chart.txt");
  const std::string missing = folder.PathOf("missing.txt");
  TempFolder::Write(path, "12345");
  // The limit is inclusive: 5 bytes pass under a limit of 5, and the same file is too large for a
  // limit of 4 further down.
  EXPECT_EQ(ReadUserFile<std::runtime_error>(path, 5), "12345");
  // Here a missing file is an ordinary answer, while ReadUserFile throws for the same path below.
  EXPECT_EQ(ReadUserFileIfThere<std::runtime_error>(missing, 5), std::nullopt);
  // Turns a read into its error text. A read that throws nothing gives a text of its own, so it
  // shows up as a mismatch.
  const auto message = [](auto read) {
    try {
      read();
    } catch (const std::runtime_error& error) {
      return std::string(error.what());
    }
    return std::string("nothing thrown");
  };
  // Each names the file and why it cannot be read.
  ASSERT_EQ(mkfifo(folder.PathOf("fifo").c_str(), 0666), 0);
  std::filesystem::create_symlink(folder.PathOf("loop-b"), folder.PathOf("loop-a"));
  std::filesystem::create_symlink(folder.PathOf("loop-a"), folder.PathOf("loop-b"));
  // The last case uses a regular file as a folder. The FIFO has no writer, so a reader that waited
  // for one would hang here.
  const struct {
    std::string path;
    std::string reason;
  } refused[] = {
      {missing, "ﾌｧｲﾙがありません"},
      {folder.path().string(), "ﾌｫﾙﾀﾞです"},
      {folder.PathOf("fifo"), "通常のﾌｧｲﾙではありません"},
      {"/dev/null", "通常のﾌｧｲﾙではありません"},
      {folder.PathOf("loop-a"), "ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています"},
      {path + "/chart.txt", "ﾌｫﾙﾀﾞの代わりにﾌｧｲﾙがあります"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(message([&] { ReadUserFile<std::runtime_error>(c.path, 5); }),
              "ﾌｧｲﾙ " + c.path + " を開けません (" + c.reason + ")");
  }
  // Only absence is forgiven by this variant; a folder in the file's place is still an error.
  EXPECT_EQ(message([&] { ReadUserFileIfThere<std::runtime_error>(folder.path().string(), 5); }),
            "ﾌｧｲﾙ " + folder.path().string() + " を開けません (ﾌｫﾙﾀﾞです)");
  EXPECT_EQ(std::get<TextFileFault>(ReadTextFile(path, 4)), TextFileFault::kTooLarge);
  // Each kind of file says its own limit.
  EXPECT_EQ(TextFileFaultMessage("/a", TextFileFault::kTooLarge, kLargestChartFile),
            "ﾌｧｲﾙ /a は大きすぎます (64 MiB まで)");
  EXPECT_EQ(TextFileFaultMessage("/a", TextFileFault::kTooLarge, kLargestJournalFile),
            "ﾌｧｲﾙ /a は大きすぎます (512 MiB まで)");
  EXPECT_EQ(TextFileFaultMessage("/a", TextFileFault::kTooLarge, kLargestMusicFile),
            "ﾌｧｲﾙ /a は大きすぎます (1024 MiB まで)");
}

TEST(SystemErrorTextTest, OneWordingPerErrorAndTheNumberElse) {
  EXPECT_EQ(SystemErrorReason(ENOSPC), "ﾃﾞｨｽｸがいっぱいです");
  // A used-up quota reads the same to the user as a full disk.
  EXPECT_EQ(SystemErrorReason(EDQUOT), SystemErrorReason(ENOSPC));
  EXPECT_EQ(SystemErrorReason(EACCES), "許可がありません");
  EXPECT_EQ(SystemErrorReason(ENOTDIR), "ﾌｫﾙﾀﾞの代わりにﾌｧｲﾙがあります");
  // An error without a wording of its own is given by its number, so the message never lacks a
  // reason.
  EXPECT_EQ(SystemErrorReason(EXDEV), "ｴﾗｰ番号 " + std::to_string(EXDEV));
  EXPECT_EQ(SystemErrorReason(0x7FFF), "ｴﾗｰ番号 32767");
}

}  // namespace
}  // namespace quillforge
