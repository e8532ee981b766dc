// The program's entry: start-up, the main window, the message loop.
#include <QApplication>

#include "platform/application.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

int main(int argc, char** argv) {
  quillforge::platform::BeginApplicationStart(argc > 0 ? argv[0] : nullptr);
  // The program reads no command line: Qt sees the program name alone.
  int qt_argc = 1;
  char* qt_argv[] = {argc > 0 ? argv[0] : const_cast<char*>("quillforge"), nullptr};
  QApplication application(qt_argc, qt_argv);
  quillforge::platform::EndApplicationStart();

  quillforge::ApplyApplicationSettings();
  quillforge::platform::RequestDetectableAutoRepeat();

  quillforge::Tfrm_main form(quillforge::chart);
  quillforge::frm_main = &form;
  form.show();
  return QApplication::exec();
}
