// Ctrl+E in the window: the export's questions answered by its dialog, its form and its box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/export_flow.h"
#include "platform/save_dialog.h"

class QWidget;

namespace quillforge {

class WindowExportQuestions : public ExportQuestions {
 public:
  explicit WindowExportQuestions(QWidget* parent);

  // "脚譜の書き出し" with a filter for each format; it remembers the file last chosen.
  std::optional<ExportChoice> AskFile(const std::optional<ExportProposal>& proposal) override;
  // The form "書き出しの設定".
  std::optional<SongSettings> AskSettings(SimfileFormat format, const SongSettings& proposed,
                                          std::optional<FileSongValues> file) override;
  // A warning box with OK and ｷｬﾝｾﾙ.
  bool ConfirmWrite(const std::vector<std::string>& lines) override;

  platform::SaveDialog dialog;

 private:
  QWidget* parent_;
};

}  // namespace quillforge
