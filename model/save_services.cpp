// The messages of the two save failures.
#include "model/save_services.h"

namespace quillforge {

FileCreateError::FileCreateError(const std::string& path)
    : std::runtime_error("ﾌｧｲﾙ " + path + " を作成できません") {}

StreamWriteError::StreamWriteError() : std::runtime_error("ｽﾄﾘｰﾑへの書き込みｴﾗｰ") {}

}  // namespace quillforge
