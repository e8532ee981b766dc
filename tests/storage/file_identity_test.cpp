// Saves that keep the file's identity, on a real file system: hard links, another owner, a folder
// the saver may not write, extended attributes and access lists, a full disk in the in-place
// path; and the names that are followed or refused: links, loops, control characters.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "storage/atomic_file_writer.h"
#include "storage/chart_file_reader.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Saves charts through AtomicFileWriter on a real file system and compares what the saver can see
// before and after: bytes, inode, mode, owner, links and attributes. Save and SaveAs reduce each
// outcome to a small number, so a save made in a child process can be checked like one made here.
// Files that a rename would change run through a table of cases, where the unchanged inode proves
// the write in place; a killed writer, a full disk and odd names have tests of their own. Most
// tests also look at the folder afterwards, to see that nothing was left behind or replaced.
constexpr uid_t kNobody = 65534;
const std::string kOld = "#001:1000\r\n#002:2000\r\n";
const std::string kNew = "#001:4000\r\n#002:8000\r\n#003:0000\r\n";

// Follows links, so for a link it describes the target. A failed stat only records a test failure
// and returns zeros, so the caller goes on.
struct stat StatOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// 0: written; 1: the create error; 2: the stream error.
int Save(const std::string& path, const std::string& text) {
  // Only the two expected errors become numbers; another exception passes through. The numbers
  // stay small because SaveAs sends them through a process's exit status.
  try {
    AtomicFileWriter().WriteText(path, text);
    return 0;
  } catch (const FileCreateError&) {
    return 1;
  } catch (const StreamWriteError&) {
    return 2;
  }
}

// The save made by another user, in a child process that drops root's rights first.
int SaveAs(uid_t user, const std::string& path, const std::string& text) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups. 99 lies outside what Save returns, so a failed change of user can't pass for a
    // save's result.
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0) _exit(99);
    // _exit skips the destructors and exit handlers copied from the parent, which would otherwise
    // run twice, once in each process.
    _exit(Save(path, text));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // 98 stands for a child that ended by a signal and so has no exit status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class FileIdentityTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return temp_.PathOf(name); }

  TempFolder temp_;
};

// Each case prepares chart.txt, which holds kOld with mode 0640, in its own way; the save must
// write kNew into the same inode and leave what the case checks as it was.
struct IdentityCase {
  // Shown in the failure trace and in the line printed for a skipped case.
  const char* name;
  // Returns why the case cannot run here, or nothing.
  std::function<std::string(TempFolder& folder, const std::string& path)> prepare;
  // Runs after the save, for what is special to the case; the loop itself compares the bytes, the
  // inode and the mode.
  std::function<void(const std::string& path)> check;
  // A case that gives no save of its own uses this one, which saves as the current user.
  std::function<int(const std::string& path)> save = [](const std::string& path) {
    return Save(path, kNew);
  };
};

// A missing attribute, a failed read and a value over 256 bytes all give "(none)". The access list
// below fits: 4 bytes of version and five entries of 8 bytes make 44.
std::string ExtendedAttribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? "(none)" : std::string(value, static_cast<std::size_t>(size));
}

// An access list that lets one more user read: owner rw, nobody r, group r, mask r, others none.
std::string AccessList() {
  std::string list;
  // Each entry is a 16-bit tag, a 16-bit permission set (4 read, 2 write) and a 32-bit id, with no
  // padding between them.
  const auto put16 = [&](std::uint16_t v) { list.append(reinterpret_cast<const char*>(&v), 2); };
  const auto put32 = [&](std::uint32_t v) { list.append(reinterpret_cast<const char*>(&v), 4); };
  put32(2);  // the format's version
  // Fills the id field of the entries that name no particular user or group.
  const std::uint32_t kNoId = 0xFFFFFFFF;
  put16(0x01), put16(6), put32(kNoId);    // the owner
  put16(0x02), put16(4), put32(kNobody);  // a named user
  put16(0x04), put16(4), put32(kNoId);    // the owning group
  // A list with a named user must have a mask. The mode's group bits then show the mask, so this
  // list still reads as 0640: owner 6, mask 4, others 0.
  put16(0x10), put16(4), put32(kNoId);    // the mask
  put16(0x20), put16(0), put32(kNoId);    // others
  return list;
}

// A write in place killed after each of its steps, on a file with a second hard link: what is
// left is the old chart, the new one, or a file the reader refuses, on both links; never the
// new lines followed by the old file's tail.
using Step = AtomicFileWriter::InPlaceStep;
// Set before the fork, so the child inherits it. It is a global because the hook that reads it
// captures nothing.
Step kill_after;

TEST(FileIdentityCases, AWriteInPlaceKilledAtAnyStepLeavesNoMixedFileThatReads) {
  // One old text is shorter than the new one and one is longer: 22 and 55 bytes against 33. The
  // longer one has a tail of 22 bytes that a write without the cut would leave behind.
  const std::string longer_old = kOld + "#003:1000\r\n#004:2000\r\n#005:1000\r\n";
  // The file may read as the old chart until it is marked and as the new one only after the last
  // step; in all the steps between, the reader must refuse it.
  const struct {
    Step step;
    const char* left;  // "old", "new" or "refused"
  } steps[] = {
      {Step::kReserved, "old"}, {Step::kMarked, "refused"}, {Step::kRestWritten, "refused"},
      {Step::kCut, "refused"},  {Step::kDone, "new"},
  };
  for (const std::string& old_text : {kOld, longer_old}) {
    for (const auto& [step, left] : steps) {
      SCOPED_TRACE(::testing::Message() << "old " << old_text.size() << " bytes, killed after step "
                                        << static_cast<int>(step));
      TempFolder folder;
      const std::string path = folder.PathOf("chart.txt");
      TempFolder::Write(path, old_text);
      // The second link is what sends the save down the in-place path; a plain file would be
      // replaced by a rename and never reach these steps.
      fs::create_hard_link(path, folder.PathOf("other-link.txt"));
      kill_after = step;
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        AtomicFileWriter([](Step done) {
          // SIGKILL can't be caught, so no destructor or handler gets to tidy the file: it stays
          // as the finished steps left it.
          if (done == kill_after) raise(SIGKILL);
        }).WriteText(path, kNew);
        // Reached only if the writer never reports the step. The child then exits normally and the
        // WIFSIGNALED check in the parent fails.
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status));
      const std::string bytes = TempFolder::Read(path);
      EXPECT_EQ(TempFolder::Read(folder.PathOf("other-link.txt")), bytes);
      if (std::string(left) == "old") {
        EXPECT_EQ(bytes, old_text);
      } else if (std::string(left) == "new") {
        EXPECT_EQ(bytes, kNew);
      } else {
        // Guards the next line's look at the first byte; an empty file would also mean that the
        // chart was lost.
        ASSERT_FALSE(bytes.empty());
        // The mark is a zero byte at the start of the file. It must still be there after kCut,
        // when the rest of the text is already new.
        EXPECT_EQ(bytes[0], '\0');
        EXPECT_THROW(ReadChartFile(path), ChartFileError);
      }
    }
  }
}

TEST(FileIdentityCases, WhereARenameWouldChangeTheFileItIsWrittenInPlace) {
  // Static, so that two lambdas without captures can share it: prepare stores the list as the
  // kernel gives it back, and check compares the list after the save with that.
  static std::string acl_before;
  const std::vector<IdentityCase> cases = {
      {"a file with another hard link",
       [](TempFolder& folder, const std::string& path) {
         fs::create_hard_link(path, folder.PathOf("other-link.txt"));
         return std::string();
       },
       [](const std::string& path) {
         // After a rename the other name would still hold the old inode with kOld, and the link
         // count of chart.txt would be 1.
         EXPECT_EQ(TempFolder::Read(fs::path(path).parent_path() / "other-link.txt"), kNew);
         EXPECT_EQ(StatOf(path).st_nlink, 2u);
       }},
      {"a file owned by another user",
       [](TempFolder&, const std::string& path) {
         if (geteuid() != 0) return std::string("only root can give a file away");
         EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
         return std::string();
       },
       [](const std::string& path) {
         // A file newly created by root and renamed into place would belong to root unless its
         // owner were set again.
         EXPECT_EQ(StatOf(path).st_uid, kNobody);
         EXPECT_EQ(StatOf(path).st_gid, kNobody);
       }},
      {"a writable file in a folder the saver may not write",
       [](TempFolder& folder, const std::string& path) {
         if (geteuid() == 0) {
           // Root may write anywhere: the saver is another user, whose file this is.
           fs::permissions(folder.path(), fs::perms(0755));
           EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
         } else {
           fs::permissions(folder.path(), fs::perms(0555));
         }
         return std::string();
       },
       [](const std::string& path) {
         // Confirms the setup: an ordinary saver really has no write access to the folder, while
         // root passes this check whatever the mode says.
         EXPECT_EQ(access(fs::path(path).parent_path().c_str(), W_OK) == 0, geteuid() == 0);
       },
       [](const std::string& path) {
         return geteuid() == 0 ? SaveAs(kNobody, path, kNew) : Save(path, kNew);
       }},
      {"a file with an extended attribute",
       [](TempFolder&, const std::string& path) {
         // The length is 4, without a terminating zero, so the value reads back as exactly "kept".
         if (setxattr(path.c_str(), "user.quillforge.note", "kept", 4, 0) != 0) {
           return "no user attributes here: " + std::string(std::strerror(errno));
         }
         return std::string();
       },
       [](const std::string& path) {
         EXPECT_EQ(ExtendedAttribute(path, "user.quillforge.note"), "kept");
       }},
      {"a file with an access list",
       [](TempFolder&, const std::string& path) {
         const std::string list = AccessList();
         if (setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
           return "no access lists here: " + std::string(std::strerror(errno));
         }
         acl_before = ExtendedAttribute(path, "system.posix_acl_access");
         return std::string();
       },
       [](const std::string& path) {
         EXPECT_EQ(ExtendedAttribute(path, "system.posix_acl_access"), acl_before);
       }},
  };
  for (const IdentityCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder.PathOf("chart.txt");
    TempFolder::Write(path, kOld);
    // Set explicitly, since the mode of a newly written file depends on the umask.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string skip = c.prepare(folder, path);
    if (!skip.empty()) {
      // Printed by hand because GTEST_SKIP would leave the whole test, and the cases after this
      // one would not run.
      std::printf("[  SKIPPED ] %s: %s\n", c.name, skip.c_str());
      continue;
    }
    // Taken after prepare, so that changes made there, such as a new owner, count as the state to
    // keep.
    const struct stat before = StatOf(path);

    EXPECT_EQ(c.save(path), 0);
    const struct stat after = StatOf(path);
    EXPECT_EQ(TempFolder::Read(path), kNew);
    // The proof of a write in place: a rename would put another inode under this name.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    c.check(path);
    for (const std::string& name : folder.Names()) {
      // rfind with position 0 can match only at the start, so npos means that the name lacks the
      // prefix.
      EXPECT_EQ(name.rfind(".quillforge", 0), std::string::npos) << "a temporary file stayed";
    }
  }
}

TEST_F(FileIdentityTest, APlainFileIsStillReplacedByARename) {
  const std::string path = PathOf("chart.txt");
  TempFolder::Write(path, kOld);
  ASSERT_EQ(chmod(path.c_str(), 0604), 0);
  // The old inode is still in use while its replacement is created, so the two numbers must differ
  // after a rename.
  const ino_t before = StatOf(path).st_ino;
  ASSERT_EQ(Save(path, kNew), 0);
  EXPECT_NE(StatOf(path).st_ino, before);
  // 0604 is a mode that no usual umask produces (022 would give 0644), so finding it on the new
  // inode shows that it was carried over.
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0604u);
}

TEST_F(FileIdentityTest, ANewFileGetsEveryoneReadWriteLessTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    // The umask belongs to the whole process, so the old one is put back before the checks create
    // or read anything else.
    const mode_t old_mask = umask(mask);
    const std::string path = PathOf("new-" + std::to_string(mask) + ".txt");
    EXPECT_EQ(Save(path, kNew), 0);
    umask(old_mask);
    // For example, 0666 less 022 is 0644, less 077 is 0600, and less 0 stays 0666.
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(TempFolder::Read(path), kNew);
  }
}

using testing::FileSizeLimit;

TEST_F(FileIdentityTest, TooLittleRoomInThePlaceLeavesTheOldFileByteForByte) {
  const std::string path = PathOf("chart.txt");
  TempFolder::Write(path, kOld);
  fs::create_hard_link(path, PathOf("link.txt"));
  {
    // The limit is 26 bytes: the old 22 fit, the new 33 don't. It ends with the block, before the
    // file is checked.
    FileSizeLimit limit(kOld.size() + 4);
    EXPECT_EQ(Save(path, kNew), 2);
  }
  EXPECT_EQ(TempFolder::Read(path), kOld);
  // Room reserved for the longer text must not stay behind as a longer file.
  EXPECT_EQ(StatOf(path).st_size, static_cast<off_t>(kOld.size()));
  EXPECT_EQ(temp_.Names(), (std::set<std::string>{"chart.txt", "link.txt"}));
}

// A small disk of its own, where mounting one is allowed (root on most machines).
class SmallDisk {
 public:
  // A failed mount is kept as a flag rather than thrown, so that the test can skip itself.
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    fs::create_directory(folder_);
    mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    // Runs at the end of the test body, before the fixture removes the folder that holds the mount
    // point. An open file on the disk would make the unmount fail.
    if (mounted_) umount(folder_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST_F(FileIdentityTest, AFullSmallDiskInThePlaceLeavesTheOldFileByteForByte) {
  const SmallDisk disk(PathOf("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string path = PathOf("disk/chart.txt");
  TempFolder::Write(path, kOld);
  fs::create_hard_link(path, PathOf("disk/link.txt"));
  // Fill the disk to the last byte.
  {
    const int filler = open(PathOf("disk/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'f');
    // The last write that succeeds may be a short one; the loop ends when not one more byte fits.
    while (write(filler, block.data(), block.size()) > 0) {
    }
    close(filler);
  }
  // Long enough to need new pages. The 33 bytes of kNew would fit into the page that the old file
  // already occupies, and the save would succeed even on a full disk.
  const std::string long_chart(20000, 'x');
  EXPECT_EQ(Save(path, long_chart), 2);
  EXPECT_EQ(TempFolder::Read(path), kOld);
  EXPECT_EQ(TempFolder::Read(PathOf("disk/link.txt")), kOld);
  EXPECT_EQ(StatOf(path).st_size, static_cast<off_t>(kOld.size()));
}

TEST_F(FileIdentityTest, ADanglingLinkCreatesTheFileItNamesAndStaysALink) {
  fs::create_directory(PathOf("charts"));
  // A relative target counts from the link's own folder, not from the folder the process runs in.
  fs::create_symlink("charts/real.txt", PathOf("relative.txt"));
  fs::create_symlink(PathOf("charts/absolute.txt"), PathOf("absolute.txt"));
  // A link to a link that dangles.
  fs::create_symlink("relative.txt", PathOf("twice.txt"));
  for (const auto& [link, target] : {std::pair{"relative.txt", "charts/real.txt"},
                                     std::pair{"absolute.txt", "charts/absolute.txt"},
                                     std::pair{"twice.txt", "charts/real.txt"}}) {
    SCOPED_TRACE(link);
    // The link's name is added to the text because relative.txt and twice.txt end at the same
    // file: the later save must replace the text of the earlier one.
    EXPECT_EQ(Save(PathOf(link), kNew + link), 0);
    // A rename onto the name as given would have put a regular file in the link's place.
    EXPECT_TRUE(fs::is_symlink(PathOf(link)));
    EXPECT_EQ(TempFolder::Read(PathOf(target)), kNew + link);
  }
  EXPECT_EQ(temp_.Names(),
            (std::set<std::string>{"charts", "relative.txt", "absolute.txt", "twice.txt"}));
}

TEST_F(FileIdentityTest, ALinkLoopFailsWithTheCreateError) {
  fs::create_symlink("b.txt", PathOf("a.txt"));
  fs::create_symlink("a.txt", PathOf("b.txt"));
  fs::create_symlink("self.txt", PathOf("self.txt"));
  for (const char* name : {"a.txt", "self.txt"}) {
    SCOPED_TRACE(name);
    // Caught here rather than through Save, because the message is checked too: it must name the
    // path the user gave, not a step within the loop.
    try {
      AtomicFileWriter().WriteText(PathOf(name), kNew);
      ADD_FAILURE() << "a link loop was written";
    } catch (const FileCreateError& error) {
      EXPECT_EQ(std::string(error.what()), "ﾌｧｲﾙ " + PathOf(name) + " を作成できません");
    }
  }
  // is_symlink looks at the link itself, so it gives an answer even for a loop.
  EXPECT_TRUE(fs::is_symlink(PathOf("a.txt")));
  EXPECT_TRUE(fs::is_symlink(PathOf("b.txt")));
  EXPECT_EQ(temp_.Names(), (std::set<std::string>{"a.txt", "b.txt", "self.txt"}));
}

TEST_F(FileIdentityTest, ANameWithAControlCharacterIsRefused) {
  // The c1 case is the character U+0085, whose two bytes both lie above ASCII, so looking for
  // bytes below 0x20 would miss it. Refusing each byte from 0x80 to 0x9f would go too far: ﾃ in
  // the accepted name ends in 0x83.
  for (const std::string& name :
       {std::string("line\nbreak.txt"), std::string("return\r.txt"), std::string("tab\t.txt"),
        std::string("bell\a.txt"), std::string("delete\x7f.txt"), std::string("c1\xc2\x85.txt"),
        std::string("escape\x1b[31m.txt")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Save(PathOf(name), kNew), 1);
  }
  EXPECT_TRUE(temp_.Names().empty());
  // Text beyond ASCII is a name like any other.
  EXPECT_EQ(Save(PathOf("脚譜 ﾃｷｽﾄ é.txt"), kNew), 0);
}

TEST_F(FileIdentityTest, WhatIsNotARegularFileIsRefusedWithTheCreateError) {
  // Opening a FIFO for writing waits for a reader unless told not to, and none comes here, so a
  // save that simply opened it would hang.
  ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0666), 0);
  // Writing to this device would succeed and lose the chart, so the refusal has to come from the
  // kind of file, not from a failed write.
  fs::create_symlink("/dev/null", PathOf("device"));
  for (const char* name : {"pipe", "device"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Save(PathOf(name), kNew), 1);
  }
  EXPECT_TRUE(fs::is_fifo(PathOf("pipe")));
  EXPECT_EQ(temp_.Names(), (std::set<std::string>{"pipe", "device"}));
}

}  // namespace
}  // namespace quillforge
