// The application's standard error box, which shows what a handler failed with.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace quillforge::platform {

// The message (UTF-8) with a full stop appended when its last character sorts after ".".
QString ErrorBoxText(std::string_view message);

// Modal: the text, the application title as caption, the error icon and one OK button.
void ShowErrorBox(QWidget* parent, std::string_view message);

}  // namespace quillforge::platform
