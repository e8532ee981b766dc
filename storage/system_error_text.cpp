// The one table from error numbers to reasons. One wording per error; errors the user meets
// the same way share it.
#include "storage/system_error_text.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace quillforge {
namespace {

struct ErrorReason {
  int error;
  std::string_view reason;
};

constexpr std::array kReasons = std::to_array<ErrorReason>({
    {ENOSPC, "ﾃﾞｨｽｸがいっぱいです"},
    {EDQUOT, "ﾃﾞｨｽｸがいっぱいです"},
    {EFBIG, "ﾌｧｲﾙが大きすぎます"},
    {EROFS, "読み取り専用です"},
    {EACCES, "許可がありません"},
    {EPERM, "許可がありません"},
    {ENOENT, "ﾌｫﾙﾀﾞがありません"},
    {ENOTDIR, "ﾌｫﾙﾀﾞの代わりにﾌｧｲﾙがあります"},
    {EIO, "ﾃﾞｨｽｸの読み書きに失敗しました"},
    {ENAMETOOLONG, "名前が長すぎます"},
    {ELOOP, "ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています"},
    {EISDIR, "ﾌｫﾙﾀﾞです"},
    {EMFILE, "開いているﾌｧｲﾙが多すぎます"},
    {ENFILE, "開いているﾌｧｲﾙが多すぎます"},
    {ENOMEM, "ﾒﾓﾘが足りません"},
});

}  // namespace

std::string SystemErrorReason(int error) {
  for (const ErrorReason& known : kReasons) {
    if (known.error == error) return std::string(known.reason);
  }
  std::string shown = "ｴﾗｰ番号 ";
  return shown.append(std::to_string(error));
}

std::string NotRegularFileReason(mode_t mode) {
  if (S_ISDIR(mode)) return SystemErrorReason(EISDIR);
  return "通常のﾌｧｲﾙではありません";
}

}  // namespace quillforge
