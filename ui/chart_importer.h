// Opening a file in the window: the open's questions answered by the chart list and the boxes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "document/open_flow.h"

class QWidget;

namespace quillforge {

class WindowOpenQuestions : public OpenQuestions {
 public:
  explicit WindowOpenQuestions(QWidget* parent) : parent_(parent) {}

  // The list "譜面の選択".
  std::optional<std::size_t> ChooseChart(const std::vector<std::string>& charts) override;
  // "本当に初期化しますか？" with OK and ｷｬﾝｾﾙ.
  bool MayReplace() override;
  // What was not kept exactly, with OK and ｷｬﾝｾﾙ.
  bool ConfirmLosses(const std::string& report) override;

 private:
  QWidget* parent_;
};

}  // namespace quillforge
