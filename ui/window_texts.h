// The window's question texts that more than one of its parts asks.
#pragma once

#include <QString>

namespace quillforge {

// Before the chart is emptied or replaced while it holds work.
inline const QString kNewChartQuestion = QStringLiteral("本当に初期化しますか？");

}  // namespace quillforge
