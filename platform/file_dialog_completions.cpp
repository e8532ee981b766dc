// The dialog's name fields and their completers, joined for one run and parted after it.
#include "platform/file_dialog_completions.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>

namespace quillforge::platform {

CompletionsForOneRun::CompletionsForOneRun(QFileDialog& dialog) : dialog_(dialog) {
  for (QLineEdit* field : dialog_.findChildren<QLineEdit*>()) {
    if (QCompleter* completer = field->completer()) completer->setWidget(field);
  }
}

CompletionsForOneRun::~CompletionsForOneRun() {
  for (QLineEdit* field : dialog_.findChildren<QLineEdit*>()) {
    if (QCompleter* completer = field->completer()) {
      completer->popup()->hide();
      completer->setWidget(nullptr);
    }
  }
}

}  // namespace quillforge::platform
