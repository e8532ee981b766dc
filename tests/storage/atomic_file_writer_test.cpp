// The chart file write on a real file system: exact bytes, safe replacement, and the two failures.
#include "storage/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "model/chart.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;

class ChartFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return temp_.PathOf(name); }
  static std::string Read(const std::string& path) { return testing::TempFolder::Read(path); }
  static void Write(const std::string& path, const std::string& content) {
    testing::TempFolder::Write(path, content);
  }
  static mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
  std::set<std::string> Names() const { return temp_.Names(); }

  // Writes the lines as the save writes the chart (what stays of the chart when a save fails:
  // save_and_commit_test.cpp).
  static void Save(const ChartLines& lines, const std::string& path) {
    AtomicFileWriter().WriteText(path, ChartFileText(lines));
  }

  testing::TempFolder temp_;
  const fs::path& folder_ = temp_.path();
};

// A new file gets what a plain create gives it: 0666 less the umask.
TEST_F(ChartFileTest, WritesExactlyTheLinesWithCrLfToANewFileWithTheUmasksMode) {
  const mode_t old_umask = umask(022);
  Save({"#001:0000"}, PathOf("one.txt"));
  EXPECT_EQ(Read(PathOf("one.txt")), "#001:0000\r\n");
  EXPECT_EQ(ModeOf(PathOf("one.txt")), 0644u);

  umask(027);
  Save({"#001:4000", "#002:0000"}, PathOf("two.vlk"));
  umask(old_umask);
  EXPECT_EQ(Read(PathOf("two.vlk")), "#001:4000\r\n#002:0000\r\n");
  EXPECT_EQ(ModeOf(PathOf("two.vlk")), 0640u);
  EXPECT_EQ(Names(), (std::set<std::string>{"one.txt", "two.vlk"}));
}

TEST_F(ChartFileTest, ReplacesALongerFileWholeAndKeepsItsPermissions) {
  const std::string path = PathOf("chart");  // typed without an extension: kept as typed
  Write(path, std::string(5000, 'x'));
  chmod(path.c_str(), 0640);
  Save({"#001:0000"}, path);
  EXPECT_EQ(Read(path), "#001:0000\r\n");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(Names(), std::set<std::string>{"chart"});
}

TEST_F(ChartFileTest, FollowsASymbolicLinkInsteadOfReplacingIt) {
  const std::string real = PathOf("real.txt");
  Write(real, "old");
  fs::create_symlink(real, PathOf("link.txt"));
  Save({"#001:0000"}, PathOf("link.txt"));
  EXPECT_TRUE(fs::is_symlink(PathOf("link.txt")));
  EXPECT_EQ(Read(real), "#001:0000\r\n");
}

TEST_F(ChartFileTest, RefusesWhatCannotBeCreatedWithTheCreateError) {
  const std::string read_only = PathOf("read-only.txt");
  Write(read_only, "keep me");
  chmod(read_only.c_str(), 0444);  // read-only for root too
  fs::create_directory(PathOf("folder.txt"));

  for (const std::string& path : {read_only, PathOf("folder.txt"), PathOf("missing/chart.txt")}) {
    SCOPED_TRACE(path);
    try {
      Save({"#001:0000"}, path);
      ADD_FAILURE() << "the save did not fail";
    } catch (const FileCreateError& error) {
      EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + path + " を作成できません");
    }
  }
  EXPECT_EQ(Read(read_only), "keep me");
  EXPECT_EQ(Names(), (std::set<std::string>{"read-only.txt", "folder.txt"}));
}

// Each failure keeps the save's text and carries why, for messages of their own.
TEST_F(ChartFileTest, EachRefusalCarriesItsReason) {
  Write(PathOf("read-only.txt"), "keep me");
  chmod(PathOf("read-only.txt").c_str(), 0444);
  fs::create_directory(PathOf("folder.txt"));
  ASSERT_EQ(mkfifo(PathOf("fifo.txt").c_str(), 0666), 0);
  fs::create_symlink(PathOf("loop-b.txt"), PathOf("loop-a.txt"));
  fs::create_symlink(PathOf("loop-a.txt"), PathOf("loop-b.txt"));
  // A device of its own, never the system's: where that cannot be made, its row is left out.
  const bool device = mknod(PathOf("null.txt").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {PathOf("read-only.txt"), "読み取り専用のﾌｧｲﾙです"},
      {PathOf("folder.txt"), "ﾌｫﾙﾀﾞです"},
      {PathOf("fifo.txt"), "通常のﾌｧｲﾙではありません"},
      {PathOf("null.txt"), "通常のﾌｧｲﾙではありません"},
      {PathOf("loop-a.txt"), "ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています"},
      {PathOf("line\nbreak.txt"), "名前に制御文字があります"},
      {PathOf("missing/chart.txt"), "ﾌｫﾙﾀﾞがありません"},
      {PathOf("read-only.txt/chart.txt"), "ﾌｫﾙﾀﾞの代わりにﾌｧｲﾙがあります"},
  };
  for (const auto& c : cases) {
    if (c.path == PathOf("null.txt") && !device) continue;
    SCOPED_TRACE(c.path);
    try {
      AtomicFileWriter().WriteText(c.path, "#001:0000\r\n");
      ADD_FAILURE() << "the write did not fail";
    } catch (const FileCreateError& error) {
      EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + c.path + " を作成できません");
      EXPECT_EQ(error.reason(), c.reason);
    }
  }
  EXPECT_EQ(Read(PathOf("read-only.txt")), "keep me");
}

TEST_F(ChartFileTest, AFolderWithoutWritePermissionRefusesAsNonRoot) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(Save({"#001:0000"}, PathOf("chart.txt")), FileCreateError);
}

using testing::FileSizeLimit;

TEST_F(ChartFileTest, AShortWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::string path = PathOf("chart.txt");
  const std::string old_content = "#001:1000\r\n#002:2000\r\n";
  Write(path, old_content);
  {
    FileSizeLimit limit(16);
    try {
      Save({"#001:0000", "#002:0000", "#003:0000"}, path);
      ADD_FAILURE() << "the save did not fail";
    } catch (const StreamWriteError& error) {
      EXPECT_EQ(std::string(error.what()), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
      EXPECT_EQ(error.reason(), "ﾌｧｲﾙが大きすぎます");
    }
  }
  EXPECT_EQ(Read(path), old_content);
  EXPECT_EQ(Names(), std::set<std::string>{"chart.txt"});
}

// Written in place (a second hard link), the reservation fails first, with the same reason.
TEST_F(ChartFileTest, AShortWriteInPlaceCarriesItsReason) {
  const std::string path = PathOf("chart.txt");
  Write(path, "#001:1000\r\n");
  fs::create_hard_link(path, PathOf("other.txt"));
  FileSizeLimit limit(16);
  try {
    AtomicFileWriter().WriteText(path, std::string(100, 'x'));
    ADD_FAILURE() << "the write did not fail";
  } catch (const StreamWriteError& error) {
    EXPECT_EQ(error.reason(), "ﾌｧｲﾙが大きすぎます");
  }
  EXPECT_EQ(Read(path), "#001:1000\r\n");
}

// Bytes made piece by piece (empty pieces among them) land as one text would, by a rename and in
// place (a second hard link) alike; a maker that stops early fails the write like a short one.
TEST_F(ChartFileTest, StreamedBytesAreWrittenPieceByPieceInEitherWay) {
  class Pieces : public StreamedBytes {
   public:
    explicit Pieces(std::vector<std::string> pieces, bool stop = false)
        : pieces_(std::move(pieces)), stop_(stop) {}
    std::uint64_t size() const override {
      std::uint64_t size = 0;
      for (const std::string& piece : pieces_) size += piece.size();
      return size;
    }
    bool Produce(const std::function<bool(std::string_view)>& put) const override {
      for (const std::string& piece : pieces_) {
        if (stop_ && &piece == &pieces_.back()) return false;
        if (!put(piece)) return false;
      }
      return true;
    }

   private:
    std::vector<std::string> pieces_;
    bool stop_;
  };
  const std::vector<std::string> pieces{"", "R", "IFF", "", std::string(70000, 'x'), "end"};
  const std::string whole = "RIFF" + std::string(70000, 'x') + "end";
  const std::string renamed = PathOf("renamed.wav");
  const std::string in_place = PathOf("in-place.wav");
  Write(in_place, "old");
  fs::create_hard_link(in_place, PathOf("other.wav"));
  for (const std::string& path : {renamed, in_place}) {
    SCOPED_TRACE(path);
    AtomicFileWriter().WriteStream(path, Pieces(pieces));
    EXPECT_EQ(Read(path), whole);
    EXPECT_THROW(AtomicFileWriter().WriteStream(path, Pieces(pieces, true)), StreamWriteError);
  }
  // The rename leaves the old file as it was.
  EXPECT_EQ(Read(renamed), whole);
  EXPECT_EQ(Read(PathOf("other.wav")), Read(in_place));
}

}  // namespace
}  // namespace quillforge
