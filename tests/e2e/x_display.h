// A private X server for the end-to-end tests and the start-up benchmark, with an optional
// window manager.
#pragma once

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

struct _XDisplay;  // Xlib's connection; its header clashes with Qt's, so only the .cpp sees it

namespace quillforge::e2e {

class XDisplay {
 public:
  // Starts Xvfb on a free display number (1024 x 768, 24 bits), and openbox when asked.
  explicit XDisplay(bool with_window_manager);
  ~XDisplay();

  const std::string& name() const { return name_; }
  // What the X server shows in the given root-window rectangle, as RGB32.
  QImage Grab(int x, int y, int width, int height) const;
  // Runs xdotool with these arguments on this display; returns its output.
  std::string Xdotool(const std::vector<std::string>& args, bool may_fail = false) const;
  bool NumLockOn() const;
  void SetNumLock(bool on) const;
  // The keyboard layout the server's keyboard prints, as setxkbmap names it ("us", "fr").
  void SetKeyboardLayout(const std::string& layout) const;

 private:
  std::string name_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> window_manager_;
  _XDisplay* connection_ = nullptr;
};

}  // namespace quillforge::e2e
