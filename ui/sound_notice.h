// The sound's messages (music that cannot be played, no sound output, timing left out): they
// come up while the author types, so they take no key and no focus.
#pragma once

#include <string_view>

class QWidget;

namespace quillforge {

// Shows the message beside the window without taking the focus; the window keeps every key.
void ShowSoundNotice(QWidget* parent, std::string_view message);

}  // namespace quillforge
