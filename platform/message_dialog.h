// The standard message dialog with the buttons "OK" and "ｷｬﾝｾﾙ".
#pragma once

#include <QString>

class QWidget;

namespace quillforge::platform {

enum class MessageKind {
  kConfirmation,  // caption "確認", question-mark icon
  kWarning,       // caption "警告", exclamation-mark icon
};

// Modal, centred on the screen. "OK" is the default button (Enter), "ｷｬﾝｾﾙ" answers Esc and
// the box's close button. True when "OK" was chosen.
bool AskOkCancel(QWidget* parent, MessageKind kind, const QString& message);

}  // namespace quillforge::platform
