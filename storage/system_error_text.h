// Why a system call failed, in the user's words: one Japanese reason for each error number.
#pragma once

#include <string>

namespace quillforge {

// The reason for errno `error`, such as "ﾃﾞｨｽｸがいっぱいです"; for a number the table does not
// know, the number itself ("ｴﾗｰ番号 5"). Written out here, since the system's own texts follow
// the process locale.
std::string SystemErrorReason(int error);

}  // namespace quillforge
