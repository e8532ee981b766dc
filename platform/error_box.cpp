// The error box: the only place where a failure reaches the user.
#include "platform/error_box.h"

#include <QMessageBox>

#include "platform/application.h"

namespace quillforge::platform {

QString ErrorBoxText(std::string_view message) {
  QString text = QString::fromUtf8(message);
  if (text.isEmpty()) return text;
  // Compare whole code points, so a character outside the basic plane counts as one.
  const QList<uint> code_points = QStringView(text).right(2).toUcs4();
  if (code_points.back() > u'.') text += u'.';
  return text;
}

void ShowErrorBox(QWidget* parent, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  // The message names the file; let the user select and copy it.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

}  // namespace quillforge::platform
