// The labels every dialog's buttons share, named once.
#pragma once

#include <QString>

namespace quillforge::platform {

inline QString OkLabel() {
  return QStringLiteral("OK");
}

inline QString CancelLabel() {
  return QStringLiteral("ｷｬﾝｾﾙ");
}

}  // namespace quillforge::platform
