// The editor, started on a private X server and driven as a person would: keys and clicks.
#pragma once

#include <QImage>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"
#include "tests/e2e/x_display.h"

namespace quillforge::e2e {

// How the editor's start goes: without a question, or with the question about unsaved work,
// answered with OK (Return) or ｷｬﾝｾﾙ (Esc).
enum class StartAnswer { kNoQuestion, kOk, kCancel };

struct EditorStart {
  // The editor's XDG_STATE_HOME: its journals go below it, never into the real home folder.
  std::string state_home;
  // The editor's XDG_CONFIG_HOME, where its keys.ini lies; the test's own when empty.
  std::string config_home;
  StartAnswer answer = StartAnswer::kNoQuestion;
  // The row of the cursor line in the first frame.
  int cursor_row = 1;
  // The editor's command-line arguments.
  std::vector<std::string> arguments;
};

// One value of xdotool's "getwindowgeometry --shell" output, such as "X" or "WIDTH".
int GeometryValue(const std::string& geometry, const std::string& name);

class EditorWindow {
 public:
  // Starts the editor in `folder` (where its save dialog opens), answers the question at start
  // when one is expected, and waits for its first frame; throws std::runtime_error when the
  // question or the frame does not come.
  EditorWindow(const XDisplay& display, const std::string& folder, const EditorStart& start);

  ChildProcess& process() { return *process_; }
  const std::string& window_id() const { return window_id_; }
  // The window's top-left corner on the screen, as the X server reports it now.
  void Origin(int& x, int& y) const;
  // The window as the X server shows it: 240 x 238 client pixels.
  QImage Grab() const;
  // Waits until the window shows `expected` at (x, y); false after the timeout.
  bool WaitForPixel(int x, int y, QRgb expected, int timeout_ms = 3000) const;
  // Presses and releases X keysyms in order, e.g. {"KP_Up", "Return"}.
  void Keys(const std::vector<std::string>& keysyms) const;
  // A single click at client coordinates. Clicks that follow each other closely would make a
  // double click, whose second press does nothing by design; so Click waits until Qt's
  // double-click interval has passed since the previous one.
  void Click(int x, int y, int button = 1);
  // Waits for another top-level window of the editor (a dialog or message box), with this
  // title when one is given, and returns its id; empty after the timeout.
  std::string WaitForDialog(const std::string& title = "") const;
  // Waits until no window of the editor bears this title.
  void WaitUntilGone(const std::string& title) const;
  std::string WindowName(const std::string& id) const;
  void Size(const std::string& id, int& width, int& height) const;

 private:
  const XDisplay& display_;
  std::vector<std::string> VisibleWindows() const;
  void AnswerStartQuestion(StartAnswer answer);
  bool IsMainWindow(const std::string& id) const;

  std::unique_ptr<ChildProcess> process_;
  std::string window_id_;
  std::chrono::steady_clock::time_point last_click_{};
};

}  // namespace quillforge::e2e
