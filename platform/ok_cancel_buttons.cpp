// The forms' OK and ｷｬﾝｾﾙ.
#include "platform/ok_cancel_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/button_labels.h"

namespace quillforge::platform {

// Ties the buttons to the dialog through their roles, which decide the signal a click raises and
// where the platform's style places each button; the dialog owns the box, and adding it to a
// layout is left to the caller.
QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(OkLabel(), QDialogButtonBox::AcceptRole);
  buttons->addButton(CancelLabel(), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace quillforge::platform
