// The common ground of the end-to-end tests: a display, a scratch folder, the editor, the file.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "geometry/layout.h"
#include "tests/e2e/editor_window.h"
#include "tests/e2e/x_display.h"

namespace quillforge::e2e {

// How long a window or file may take to come or go: a sanitized editor on a loaded machine
// needs seconds for what takes milliseconds otherwise. Waits end as soon as it happens.
inline constexpr std::chrono::seconds kPatience{20};

// The centre of a hit region, in client coordinates.
inline int CentreX(const layout::HitRegion& region) {
  return (region.x_low + region.x_high) / 2;
}
inline int CentreY(const layout::HitRegion& region) {
  return (region.y_low + region.y_high) / 2;
}

class EditorTest : public testing::Test {
 protected:
  // One X server per suite; suites with a window manager say so.
  static void StartDisplay(bool with_window_manager) {
    display_ = std::make_unique<XDisplay>(with_window_manager);
  }
  static void TearDownTestSuite() { display_.reset(); }
  static void SetUpTestSuite() { StartDisplay(false); }

  void SetUp() override {
    char name[] = "/tmp/quillforge-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    char state[] = "/tmp/quillforge-e2e-state-XXXXXX";
    ASSERT_NE(mkdtemp(state), nullptr);
    state_home_ = state;
    char config[] = "/tmp/quillforge-e2e-config-XXXXXX";
    ASSERT_NE(mkdtemp(config), nullptr);
    config_home_ = config;
    BeforeTheEditorStarts();
    display_->SetNumLock(true);
    editor_ = StartEditor();
  }
  void TearDown() override {
    editor_.reset();
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    std::filesystem::remove_all(folder_);
    std::filesystem::remove_all(state_home_);
    std::filesystem::remove_all(config_home_);
  }

  // What a suite prepares before each test's editor starts: its keys file, say.
  virtual void BeforeTheEditorStarts() {}

  // Starts an editor in the scratch folder, with the test's own state folder.
  std::unique_ptr<EditorWindow> StartEditor(StartAnswer answer = StartAnswer::kNoQuestion,
                                            int cursor_row = 1) {
    return std::make_unique<EditorWindow>(
        *display_, folder_.string(),
        EditorStart{state_home_.string(), config_home_.string(), answer, cursor_row, {}});
  }

  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Presses "save", types the full path into the dialog and confirms it with Return.
  void TypeIntoSaveDialog(const std::string& path) {
    editor_->Click(CentreX(layout::kSaveButton), CentreY(layout::kSaveButton));
    ASSERT_FALSE(editor_->WaitForDialog().empty());
    display_->Xdotool({"key", "--delay", "20", "ctrl+a"});
    display_->Xdotool({"type", "--delay", "10", path});
    display_->Xdotool({"key", "Return"});
  }

  // Saves under a new name in the scratch folder and waits until the file is there; the file
  // appears whole, since it is renamed into place once written.
  void SaveAs(const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(TypeIntoSaveDialog(PathOf(name)));
    WaitForNoDialog();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(PathOf(name)) && std::chrono::steady_clock::now() < deadline) {
      usleep(10'000);
    }
  }

  // Waits until only the main window is left; a failure names the windows that stayed.
  void WaitForNoDialog() {
    const std::string pid = std::to_string(editor_->process().pid());
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string windows;
    while (true) {
      windows = display_->Xdotool({"search", "--onlyvisible", "--pid", pid}, true);
      if (windows == editor_->window_id() + "\n") return;
      if (std::chrono::steady_clock::now() >= deadline) break;
      usleep(10'000);
    }
    std::string names;
    std::istringstream ids(windows);
    for (std::string id; std::getline(ids, id);) {
      if (id == editor_->window_id()) continue;
      names += " \"" + display_->Xdotool({"getwindowname", id}, true) + "\"";
    }
    ADD_FAILURE() << "a dialog stayed open:" << names;
  }

  static inline std::unique_ptr<XDisplay> display_;
  std::filesystem::path folder_;
  // The editors' XDG_STATE_HOME; their journals are in its quillforge folder.
  std::filesystem::path state_home_;
  // The editors' XDG_CONFIG_HOME, empty unless a suite writes their keys file there.
  std::filesystem::path config_home_;
  std::unique_ptr<EditorWindow> editor_;
};

}  // namespace quillforge::e2e
