// Why a system call failed, in the user's words: one Japanese reason for each error number.
#pragma once

#include <sys/types.h>

#include <string>

namespace quillforge {

// The reason for errno `error`, such as "ﾃﾞｨｽｸがいっぱいです"; for a number the table does not
// know, the number itself ("ｴﾗｰ番号 5"). Written out here, since the system's own texts follow
// the process locale.
std::string SystemErrorReason(int error);

// Reasons of our own, in the same words, where the file itself is refused.
inline constexpr const char* kMissingFileReason = "ﾌｧｲﾙがありません";
inline constexpr const char* kReadOnlyFileReason = "読み取り専用のﾌｧｲﾙです";
inline constexpr const char* kControlCharacterReason = "名前に制御文字があります";
inline constexpr const char* kFileReplacedReason = "書き込み中に別のﾌｧｲﾙに置き換えられました";

// Why a file of this mode (from stat) is neither read nor written: a folder says so, anything
// else but a regular file (a FIFO, a device, a socket) is "通常のﾌｧｲﾙではありません".
std::string NotRegularFileReason(mode_t mode);

}  // namespace quillforge
