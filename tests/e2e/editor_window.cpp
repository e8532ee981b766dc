// Starting the editor under Xvfb and driving it through xdotool.
#include "tests/e2e/editor_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "geometry/layout.h"

namespace quillforge::e2e {
namespace {

// Launches the editor as a child process, finds its main window among that process's visible
// windows, and drives it with xdotool and screen grabs. Construction runs in a fixed order: answer
// the start question if one is expected, find the window by its size, wait for the red cursor
// line, then take the focus. Later calls rely on the window id found there. Waiting is done by
// polling; a failed start throws, while a dialog that fails to come or go is recorded as a test
// failure and the call returns.
constexpr QRgb kCursorRed = qRgb(255, 0, 0);

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Blank lines are dropped, so a search that printed nothing gives an empty list and not one
    // empty id.
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

EditorWindow::EditorWindow(const XDisplay& display, const std::string& folder,
                           const EditorStart& start)
    : display_(display) {
  if (start.state_home.empty()) throw std::runtime_error("no state folder for the editor");
  std::vector<std::string> argv{QUILLFORGE_EDITOR};
  argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());
  std::vector<std::string> environment{"XDG_STATE_HOME=" + start.state_home};
  if (!start.config_home.empty()) environment.push_back("XDG_CONFIG_HOME=" + start.config_home);
  process_ = std::make_unique<ChildProcess>(argv, display.name(), folder, "", environment);
  // This has to precede the search below, because the main window does not show until the question
  // is answered.
  if (start.answer != StartAnswer::kNoQuestion) AnswerStartQuestion(start.answer);
  // With 10 ms between tries, the pauses alone allow about five seconds, and the xdotool calls add
  // to that.
  for (int tries = 0; tries < 500 && window_id_.empty(); ++tries) {
    for (const std::string& id : VisibleWindows()) {
      if (IsMainWindow(id)) window_id_ = id;
    }
    if (window_id_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (window_id_.empty()) throw std::runtime_error("the editor's window did not appear");
  // The window is mapped before its first paint: wait for the cursor line.
  if (!WaitForPixel(layout::kCursorLeft, layout::RowTop(start.cursor_row), kCursorRed)) {
    throw std::runtime_error("the editor's first frame did not appear");
  }
  // Keys names no window, so its key presses go to whichever window has the focus.
  display_.Xdotool({"windowfocus", "--sync", window_id_});
}

// Reads one number from "NAME=value" lines: "WIDTH=640" asked for "WIDTH" gives 640. Matching from
// the start of the line through the '=' keeps "X" from matching any longer name. A missing name
// throws, which IsMainWindow turns into "not the main window".
int GeometryValue(const std::string& geometry, const std::string& name) {
  std::istringstream in(geometry);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1));
  }
  throw std::runtime_error("no " + name + " in the window geometry");
}

// The main window is recognized by its exact client size alone, so a dialog of another size is
// passed over whatever its title.
bool EditorWindow::IsMainWindow(const std::string& id) const {
  // A window may close between the search and this question: then it is none.
  const std::string geometry = display_.Xdotool({"getwindowgeometry", "--shell", id}, true);
  try {
    return GeometryValue(geometry, "WIDTH") == layout::kClientWidth &&
           GeometryValue(geometry, "HEIGHT") == layout::kClientHeight;
  } catch (const std::runtime_error&) {
    return false;
  }
}

void EditorWindow::AnswerStartQuestion(StartAnswer answer) {
  std::string box;
  for (int tries = 0; tries < 500 && box.empty(); ++tries) {
    for (const std::string& id : VisibleWindows()) {
      // The question comes before the main window shows.
      if (IsMainWindow(id)) throw std::runtime_error("the main window came before the question");
      if (WindowName(id) == "確認") box = id;
    }
    if (box.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (box.empty()) throw std::runtime_error("the question about unsaved work did not appear");
  // The box needs the focus first, as the key below goes to the focused window.
  display_.Xdotool({"windowfocus", "--sync", box});
  Keys({answer == StartAnswer::kOk ? "Return" : "Escape"});
}

void EditorWindow::Origin(int& x, int& y) const {
  const std::string geometry = display_.Xdotool({"getwindowgeometry", "--shell", window_id_});
  x = GeometryValue(geometry, "X");
  y = GeometryValue(geometry, "Y");
}

void EditorWindow::Size(const std::string& id, int& width, int& height) const {
  const std::string geometry = display_.Xdotool({"getwindowgeometry", "--shell", id});
  width = GeometryValue(geometry, "WIDTH");
  height = GeometryValue(geometry, "HEIGHT");
}

QImage EditorWindow::Grab() const {
  int x = 0, y = 0;
  // The position is asked for on each grab, so a window that has moved is still captured in the
  // right place.
  Origin(x, y);
  return display_.Grab(x, y, layout::kClientWidth, layout::kClientHeight);
}

bool EditorWindow::WaitForPixel(int x, int y, QRgb expected, int timeout_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int left = 0, top = 0;
  // Read once before the loop: the window must stay where it is during the wait.
  Origin(left, top);
  // The pixel is tested before the time is checked, so even a timeout of 0 makes one grab.
  do {
    // The mask drops the alpha byte: qRgb(255, 0, 0) is 0xFFFF0000 and compares as 0xFF0000,
    // whatever alpha the grab carries.
    if ((display_.Grab(left + x, top + y, 1, 1).pixel(0, 0) & 0xFFFFFF) == (expected & 0xFFFFFF)) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

void EditorWindow::Keys(const std::vector<std::string>& keysyms) const {
  std::vector<std::string> args{"key", "--delay", "20"};
  args.insert(args.end(), keysyms.begin(), keysyms.end());
  display_.Xdotool(args);
}

void EditorWindow::Click(int x, int y, int button) {
  constexpr auto kPastDoubleClick = std::chrono::milliseconds(600);  // Qt's interval is 400 ms
  // Clicks are spaced at least 600 ms apart so that Qt does not join two separate ones into a
  // double click. If that time has already passed, this returns at once.
  std::this_thread::sleep_until(last_click_ + kPastDoubleClick);
  last_click_ = std::chrono::steady_clock::now();
  display_.Xdotool({"mousemove", "--window", window_id_, std::to_string(x), std::to_string(y),
                    "click", std::to_string(button)});
}

std::vector<std::string> EditorWindow::VisibleWindows() const {
  // Finding no window is a normal answer while polling, so the search is allowed to fail and gives
  // an empty list.
  return Lines(display_.Xdotool(
      {"search", "--onlyvisible", "--pid", std::to_string(process_->pid())}, true));
}

std::string EditorWindow::WaitForDialog(const std::string& title) const {
  // A window counts once it is still there a moment later: popups such as the file name
  // completer come and go, and an untitled one bears the application's name.
  constexpr auto kSettle = std::chrono::milliseconds(150);
  std::string candidate;
  for (int tries = 0; tries < 100; ++tries) {
    const std::vector<std::string> windows = VisibleWindows();
    // The candidate comes from the previous round, so a window is returned only after two searches
    // in a row have listed it.
    if (!candidate.empty() &&
        std::find(windows.begin(), windows.end(), candidate) != windows.end()) {
      return candidate;
    }
    // A candidate that vanished is forgotten and the search starts afresh.
    candidate.clear();
    for (const std::string& id : windows) {
      // An empty title accepts any window but the main one; if several match, the last listed is
      // taken.
      if (id != window_id_ && (title.empty() || WindowName(id) == title)) candidate = id;
    }
    // Short pauses while nothing is found, the longer settling time once there is a candidate to
    // confirm.
    std::this_thread::sleep_for(candidate.empty() ? std::chrono::milliseconds(20) : kSettle);
  }
  ADD_FAILURE() << "no dialog appeared";
  return "";
}

void EditorWindow::WaitUntilGone(const std::string& title) const {
  for (int tries = 0; tries < 300; ++tries) {
    bool present = false;
    // Every window is checked by title, so the wait goes on while even one with that title is
    // left.
    for (const std::string& id : VisibleWindows()) present |= WindowName(id) == title;
    if (!present) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the window \"" << title << "\" stayed open";
}

std::string EditorWindow::WindowName(const std::string& id) const {
  // A window can close after it was listed, so a failed query is tolerated here.
  std::string name = display_.Xdotool({"getwindowname", id}, true);
  // The trailing newline of the output has to go, or comparisons with a plain title would never
  // match.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

}  // namespace quillforge::e2e
