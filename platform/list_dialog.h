// A small modal list to pick one item from, with "OK" and "ｷｬﾝｾﾙ".
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace quillforge::platform {

// Shows the items under the prompt, the first selected; OK, Enter or a double click picks the
// selected one, ｷｬﾝｾﾙ, Esc or the close button picks nothing. Gives the index of the pick.
std::optional<int> ChooseFromList(QWidget* parent, const QString& title, const QString& prompt,
                                  const QStringList& items);

}  // namespace quillforge::platform
