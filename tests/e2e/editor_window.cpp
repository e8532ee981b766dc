// Starting the editor under Xvfb and driving it through xdotool.
#include "tests/e2e/editor_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ui/layout.h"

namespace quillforge::e2e {
namespace {

constexpr QRgb kCursorRed = qRgb(255, 0, 0);

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

EditorWindow::EditorWindow(const XDisplay& display, const std::string& folder)
    : display_(display) {
  process_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLFORGE_EDITOR},
                                            display.name(), folder);
  const std::string pid = std::to_string(process_->pid());
  for (int tries = 0; tries < 500 && window_id_.empty(); ++tries) {
    const std::vector<std::string> found =
        Lines(display_.Xdotool({"search", "--onlyvisible", "--pid", pid}, true));
    if (!found.empty()) window_id_ = found.front();
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (window_id_.empty()) throw std::runtime_error("the editor's window did not appear");
  // The window is mapped before its first paint: wait for the cursor line of row 1.
  if (!WaitForPixel(layout::kCursorLeft, layout::RowTop(1), kCursorRed)) {
    throw std::runtime_error("the editor's first frame did not appear");
  }
  display_.Xdotool({"windowfocus", "--sync", window_id_});
}

void EditorWindow::Origin(int& x, int& y) const {
  std::istringstream in(display_.Xdotool({"getwindowgeometry", "--shell", window_id_}));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
  }
}

QImage EditorWindow::Grab() const {
  int x = 0, y = 0;
  Origin(x, y);
  return display_.Grab(x, y, layout::kClientWidth, layout::kClientHeight);
}

bool EditorWindow::WaitForPixel(int x, int y, QRgb expected, int timeout_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  int left = 0, top = 0;
  Origin(left, top);
  do {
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

void EditorWindow::Click(int x, int y, int button) const {
  display_.Xdotool({"mousemove", "--window", window_id_, std::to_string(x), std::to_string(y),
                    "click", std::to_string(button)});
}

std::string EditorWindow::WaitForDialog(const std::string& title) const {
  const std::string pid = std::to_string(process_->pid());
  for (int tries = 0; tries < 300; ++tries) {
    for (const std::string& id :
         Lines(display_.Xdotool({"search", "--onlyvisible", "--pid", pid}, true))) {
      if (id != window_id_ && (title.empty() || WindowName(id) == title)) return id;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "no dialog appeared";
  return "";
}

std::string EditorWindow::WindowName(const std::string& id) const {
  std::string name = display_.Xdotool({"getwindowname", id}, true);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

}  // namespace quillforge::e2e
