// The message dialog, placed in the middle of the screen rather than over its parent.
#include "platform/message_dialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include "platform/button_labels.h"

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
  // "OK" left of "ｷｬﾝｾﾙ" on every desktop and in every style. A button box orders buttons of
  // different roles as the desktop's layout says (GNOME's puts the cancelling one first), and
  // buttons of one role in the order they were added; the answer comes from the button clicked.
  box.setLayoutDirection(Qt::LeftToRight);
  QPushButton* ok = box.addButton(OkLabel(), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(CancelLabel(), QMessageBox::ActionRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == ok;
}

}  // namespace quillforge::platform
