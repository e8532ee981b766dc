// The messages of the two save failures.
#include "model/save_services.h"

#include <utility>

namespace quillforge {

FileCreateError::FileCreateError(const std::string& path, std::string reason)
    : std::runtime_error("ﾌｧｲﾙ " + path + " を作成できません"), reason_(std::move(reason)) {}

StreamWriteError::StreamWriteError(std::string reason)
    : std::runtime_error("ｽﾄﾘｰﾑへの書き込みｴﾗｰ"), reason_(std::move(reason)) {}

}  // namespace quillforge
