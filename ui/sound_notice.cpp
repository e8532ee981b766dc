// A message box that never takes the focus: shown without activation, closed by the mouse.
#include "ui/sound_notice.h"

#include <QMessageBox>

#include "platform/application.h"
#include "platform/error_box.h"

namespace quillforge {

void ShowSoundNotice(QWidget* parent, std::string_view message) {
  auto* box = new QMessageBox(QMessageBox::Warning, platform::ApplicationTitle(),
                              platform::ErrorBoxText(message), QMessageBox::Ok, parent);
  box->setObjectName("soundNotice");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAttribute(Qt::WA_ShowWithoutActivating);
  box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  box->setWindowModality(Qt::NonModal);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  box->show();
}

}  // namespace quillforge
