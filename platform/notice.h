// A warning shown while the user types, which takes none of their keys.
#pragma once

#include <QList>
#include <string_view>

class QWidget;

namespace quillforge::platform {

// Shows the message (UTF-8, a full stop added as in the error box) in a small framed window at
// the owner's top left corner, over it: the warning icon, the text, and an "OK" button that the
// mouse closes it with. It is never activated and never takes the focus,
// so every key press and release goes on reaching the window that had it; it stays until
// clicked or until the owner goes. Returns at once. Notices stack: one shown while others are up
// goes below the lowest of them, and each stays until its own OK, so no message is lost unread.
void ShowNotice(QWidget* owner, std::string_view message);

// The notices shown over the owner now, the oldest first.
QList<QWidget*> VisibleNotices(QWidget* owner);
// The newest notice shown over the owner now; nullptr when none is up.
QWidget* VisibleNotice(QWidget* owner);

}  // namespace quillforge::platform
