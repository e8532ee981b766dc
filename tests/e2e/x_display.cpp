// Xvfb, openbox and screenshots taken straight from the X server.
#include "tests/e2e/x_display.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

// Xlib last: its macros (Status, None, Bool) clash with Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillforge::e2e {
namespace {

// Xvfb writes its display number to this descriptor once it accepts connections.
std::string StartXvfb(std::unique_ptr<ChildProcess>& server) {
  // mkstemp overwrites the X's in place, so this must be a writable array; afterwards it holds the
  // path that the server, the polling loop and unlink share.
  char log[] = "/tmp/quillforge-xvfb-XXXXXX";
  const int fd = mkstemp(log);
  close(fd);
  server = std::make_unique<ChildProcess>(
      std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"},
      "", "", log);
  std::string number;
  // At most 500 tries of 10 ms, about five seconds. The newline marks the number as complete: a
  // read that catches "1" of "12\n" goes round again, and reopening the file starts each read at
  // its beginning.
  for (int tries = 0; tries < 500 && number.find('\n') == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    FILE* in = fopen(log, "r");
    char buffer[32] = {};
    if (in != nullptr) {
      if (fgets(buffer, sizeof buffer, in) != nullptr) number = buffer;
      fclose(in);
    }
  }
  unlink(log);
  if (number.empty()) return "";
  // Drops the newline, so "99\n" gives the display name ":99".
  number.pop_back();
  return ":" + number;
}

}  // namespace

XDisplay::XDisplay(bool with_window_manager) {
  name_ = StartXvfb(server_);
  // An empty name is how StartXvfb reports failure. The destructor doesn't run after this throw,
  // but the already built server_ member is still destroyed.
  if (name_.empty()) throw std::runtime_error("Xvfb did not start");
  connection_ = XOpenDisplay(name_.c_str());
  if (with_window_manager) {
    window_manager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"}, name_);
    // openbox is ready once it owns the window-manager selection of screen 0.
    const Atom selection = XInternAtom(connection_, "WM_S0", False);
    for (int tries = 0; tries < 300 && XGetSelectionOwner(connection_, selection) == None;
         ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
}

XDisplay::~XDisplay() {
  // Clients go before the server: Xlib by default ends the whole process when it finds its
  // connection broken.
  if (connection_ != nullptr) XCloseDisplay(connection_);
  window_manager_.reset();
  server_.reset();
}

// Reads the root window, so overlapping windows appear as on screen. The rectangle must lie within
// the screen, or XGetImage raises an X error.
QImage XDisplay::Grab(int x, int y, int width, int height) const {
  XImage* shot = XGetImage(connection_, DefaultRootWindow(connection_), x, y, width, height,
                           AllPlanes, ZPixmap);
  QImage image(width, height, QImage::Format_RGB32);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // The upper byte is set because Format_RGB32 expects 0xFF there.
      image.setPixel(column, row, 0xFF000000u | XGetPixel(shot, column, row));
    }
  }
  XDestroyImage(shot);
  return image;
}

std::string XDisplay::Xdotool(const std::vector<std::string>& args, bool may_fail) const {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunCommand(argv, name_, may_fail);
}

bool XDisplay::NumLockOn() const {
  Bool on = False;
  XkbGetNamedIndicator(connection_, XInternAtom(connection_, "Num Lock", False), nullptr, &on,
                       nullptr, nullptr);
  return on == True;
}

void XDisplay::SetNumLock(bool on) const {
  // The key toggles, so it is pressed only when the state differs.
  if (NumLockOn() != on) Xdotool({"key", "Num_Lock"});
}

void XDisplay::SetKeyboardLayout(const std::string& layout) const {
  RunCommand({"setxkbmap", layout}, name_, false);
}

}  // namespace quillforge::e2e
