// The list dialog: a QListWidget and the two buttons in the message box's order.
#include "platform/list_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillforge::platform {

// Builds the dialog on the stack, runs it modally and turns the outcome into a row index. OK and a
// double click both end in accept, so the row is read in one place once exec has returned. The
// list and buttons are children of the dialog, so they are destroyed with it on return.
std::optional<int> ChooseFromList(QWidget* parent, const QString& title, const QString& prompt,
                                  const QStringList& items) {
  QDialog dialog(parent);
  dialog.setWindowTitle(title);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(prompt, &dialog));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("choices"));
  list->addItems(items);
  list->setCurrentRow(0);
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), &dialog);
  ok->setDefault(true);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // An empty list has no row 0 to select, so currentRow() stays -1 and even OK gives no pick.
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

}  // namespace quillforge::platform
