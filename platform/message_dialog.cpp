// The message dialog, placed in the middle of the screen rather than over its parent.
#include "platform/message_dialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace quillforge::platform {
namespace {

class ScreenCentredBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // The box gets its final size while it is being shown; centre it after that.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QRect screen_rect = screen()->geometry();
    move(screen_rect.center() - rect().center());
  }
};

}  // namespace

bool AskOkCancel(QWidget* parent, MessageKind kind, const QString& message) {
  const bool confirmation = kind == MessageKind::kConfirmation;
  ScreenCentredBox box(confirmation ? QMessageBox::Question : QMessageBox::Warning,
                       confirmation ? QStringLiteral("確認") : QStringLiteral("警告"), message,
                       QMessageBox::NoButton, parent);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == ok;
}

}  // namespace quillforge::platform
