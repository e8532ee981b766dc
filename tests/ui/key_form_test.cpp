// The key form offscreen: every action with its keys, the layout to start from, a key added by
// pressing it, a key of another action refused with that action's name, a key removed; and from
// the window, Ctrl+K's OK writing keys.ini with the keys in effect at once, ｷｬﾝｾﾙ changing nothing.
#include "ui/key_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <cstdlib>
#include <filesystem>

#include "keys/keys_file.h"
#include "platform/notice.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/interactive_window.h"
#include "ui/window_definition.h"

namespace quillforge {
namespace {

using testing::TempFolder;

// Works the key form through its own widgets and reads the result from settings(), from the texts
// it shows and from the callback that OK calls. AddKey carries many of the tests: it chooses an
// action's row, clicks add_key to start the wait and sends a key press to that button. settings()
// holds the layout and, in replaced, the full key list of an action that differs from the layout.
// The window tests open the same form with Ctrl+K and follow the keys into the keys file and on to
// the chart.
std::vector<KeyChord> Chords(std::initializer_list<const char*> texts) {
  std::vector<KeyChord> chords;
  for (const char* text : texts) chords.push_back(*ChordNamed(text));
  return chords;
}

// Events made this way have no scan code, so the form has to find the key's place from the Qt key
// and the text. Tests that need a scan code build their own event.
void Press(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(to, &release);
}

// A missing action is recorded as a failure and the first row is returned, so callers can go on
// without a check of their own.
QTreeWidgetItem* RowOf(KeyForm& form, std::string_view action) {
  for (int i = 0; i < form.actions.topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = form.actions.topLevelItem(i);
    if (row->text(0).toStdString() == action) return row;
  }
  ADD_FAILURE() << "no row " << action;
  return form.actions.topLevelItem(0);
}

QString KeysShown(KeyForm& form, std::string_view action) {
  return RowOf(form, action)->text(1);
}

// Chooses the action and adds the key pressed after "ｷｰを追加".
void AddKey(KeyForm& form, std::string_view action, int key, Qt::KeyboardModifiers modifiers,
            const QString& text = {}) {
  form.actions.setCurrentItem(RowOf(form, action));
  form.add_key.click();
  Press(&form.add_key, key, modifiers, text);
}

// The error box's caption is the application's name, as the program sets it.
class NamedApplication : public ::testing::Test {
 protected:
  NamedApplication() { ApplyApplicationSettings(); }
};

class KeyFormTest : public NamedApplication {
 protected:
  // Declared before form, whose callback appends to it, so it is built first and destroyed after
  // the form.
  std::vector<KeySettings> saved;
  KeyForm form{nullptr, KeySettings{}, [this](const KeySettings& s) { saved.push_back(s); }};
  testing::ModalAnswerer modals;
};

TEST_F(KeyFormTest, ShowsEveryActionWithItsKeysOnTheLayoutChosen) {
  EXPECT_EQ(form.windowTitle(), "キー設定");
  ASSERT_EQ(form.actions.topLevelItemCount(), static_cast<int>(AllActions().size()));
  EXPECT_EQ(form.layout.currentText(), "テンキー");
  EXPECT_EQ(KeysShown(form, "step-left"), "Numpad4");
  EXPECT_EQ(KeysShown(form, "redo"), "Ctrl+Shift+KeyZ, Ctrl+KeyY");
  EXPECT_EQ(KeysShown(form, "key-form"), "Ctrl+KeyK");
  form.layout.setCurrentIndex(form.layout.findText("ノートPC"));
  EXPECT_EQ(KeysShown(form, "step-left"), "Numpad4, KeyU");
  EXPECT_EQ(KeysShown(form, "step-left-next-row"), "Ctrl+Numpad4, Shift+KeyU");
  // Choosing a layout replaces no action's keys, so the map stays empty even though the keys shown
  // have changed.
  EXPECT_EQ(form.settings(), (KeySettings{Layout::kLaptop, {}}));
  form.actions.setCurrentItem(RowOf(form, "stop"));
  ASSERT_EQ(form.keys.count(), 2);
  EXPECT_EQ(form.keys.item(1)->text(), "Semicolon");
}

TEST_F(KeyFormTest, AddsTheKeyPressedWithItsModifiersShowingWhatItPrints) {
  form.actions.setCurrentItem(RowOf(form, "play"));
  // A key pressed before "ｷｰを追加" adds nothing.
  Press(&form.add_key, Qt::Key_F5);
  EXPECT_EQ(form.settings(), KeySettings{});
  form.add_key.click();
  EXPECT_FALSE(form.prompt.text().isEmpty());
  // Shift alone is no key: the form waits on for the key it modifies.
  Press(&form.add_key, Qt::Key_Shift, Qt::ShiftModifier);
  Press(&form.add_key, Qt::Key_A, Qt::ShiftModifier, "A");
  EXPECT_TRUE(form.prompt.text().isEmpty());
  // The replaced list is the action's whole list: the layout's NumpadMultiply stays in front of
  // the new key.
  EXPECT_EQ(form.settings().replaced.at(Action::kPlay), Chords({"NumpadMultiply", "Shift+KeyA"}));
  // The key just pressed shows what it prints, with its place in brackets; NumpadMultiply was not
  // pressed here and shows its place alone.
  EXPECT_EQ(KeysShown(form, "play"), "NumpadMultiply, Shift+A (KeyA)");
  EXPECT_EQ(form.keys.count(), 2);
  // The same key again for the same action changes nothing.
  AddKey(form, "play", Qt::Key_A, Qt::ShiftModifier, "A");
  EXPECT_EQ(form.settings().replaced.at(Action::kPlay), Chords({"NumpadMultiply", "Shift+KeyA"}));
}

TEST_F(KeyFormTest, EscapeWhileWaitingAddsNothing) {
  AddKey(form, "play", Qt::Key_Escape, Qt::NoModifier);
  EXPECT_EQ(form.settings(), KeySettings{});
  EXPECT_TRUE(form.prompt.text().isEmpty());
  EXPECT_FALSE(form.isVisible());
}

TEST_F(KeyFormTest, RefusesAKeyOfAnotherActionNamingThatAction) {
  modals.Then(testing::AnswerError("Ctrl+KeyO は既に「open」のｷｰです."));
  AddKey(form, "play", Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(form.settings(), KeySettings{});
  form.layout.setCurrentIndex(form.layout.findText("ノートPC"));
  // KeyU belongs to step-left on the laptop layout but not on the keypad one, so the refusal must
  // go by the layout now chosen in the form.
  modals.Then(testing::AnswerError("KeyU は既に「step-left」のｷｰです."));
  AddKey(form, "play", Qt::Key_U, Qt::NoModifier);
  EXPECT_EQ(form.settings(), (KeySettings{Layout::kLaptop, {}}));
}

TEST_F(KeyFormTest, AKeyOfNoKnownPlaceIsRefused) {
  // Without a scan code, a character only Shift types names no place.
  modals.Then(testing::AnswerError("このｷｰは割り当てられません."));
  AddKey(form, "play", Qt::Key_Plus, Qt::ShiftModifier, "+");
  EXPECT_EQ(form.settings(), KeySettings{});
  // A scan code the table does not know (a Japanese keyboard's 変換, say).
  form.add_key.click();
  // Scan codes under X11 and Wayland are the Linux key code plus 8: 92 + 8 = 100 here, and the 24
  // of the next test is 16 + 8.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Henkan, Qt::NoModifier, 92 + 8, 0, 0);
  modals.Then(testing::AnswerError("このｷｰは割り当てられません."));
  QApplication::sendEvent(&form.add_key, &press);
  EXPECT_EQ(form.settings(), KeySettings{});
}

TEST_F(KeyFormTest, TheScanCodeNamesThePlaceWhateverTheLayoutPrints) {
  // A French keyboard's "A" lies where a US keyboard has Q.
  form.actions.setCurrentItem(RowOf(form, "play"));
  form.add_key.click();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, 24, 0, 0, "a");
  QApplication::sendEvent(&form.add_key, &press);
  EXPECT_EQ(form.settings().replaced.at(Action::kPlay), Chords({"NumpadMultiply", "Alt+KeyQ"}));
  // Stored by place and shown by print: scan code 24 gives KeyQ, the key event gives A, hence
  // Alt+A (KeyQ).
  EXPECT_EQ(KeysShown(form, "play"), "NumpadMultiply, Alt+A (KeyQ)");
}

TEST_F(KeyFormTest, RemovesTheChosenKeyAndAKeyFreedCanGoElsewhere) {
  form.actions.setCurrentItem(RowOf(form, "commit"));
  // Row 0 is the main Enter. Removing it leaves NumpadEnter, and the freed key can then go to
  // take-back without a refusal.
  form.keys.setCurrentRow(0);
  form.remove_key.click();
  EXPECT_EQ(form.settings().replaced.at(Action::kCommit), Chords({"NumpadEnter"}));
  EXPECT_EQ(KeysShown(form, "commit"), "NumpadEnter");
  AddKey(form, "take-back", Qt::Key_Return, Qt::NoModifier);
  EXPECT_EQ(form.settings().replaced.at(Action::kTakeBack), Chords({"Backspace", "Enter"}));
  // Back to the layout's keys: no line needed.
  form.actions.setCurrentItem(RowOf(form, "take-back"));
  // Row 1 is the Enter added above. Without it the list equals the layout's, so the entry leaves
  // the map.
  form.keys.setCurrentRow(1);
  form.remove_key.click();
  EXPECT_FALSE(form.settings().replaced.contains(Action::kTakeBack));
}

TEST_F(KeyFormTest, OkHandsTheKeysOverAndCancelDoesNot) {
  AddKey(form, "stop", Qt::Key_F5, Qt::NoModifier);
  form.reject();
  EXPECT_TRUE(saved.empty());
  // The form object keeps its edits after reject, so accepting it now hands over the same F5 in a
  // single call of the callback.
  form.accept();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].replaced.at(Action::kStop), Chords({"NumpadSubtract", "F5"}));
}

using KeyFormSave = NamedApplication;

TEST_F(KeyFormSave, AFailedSaveShowsTheErrorAndKeepsTheFormOpen) {
  testing::ModalAnswerer modals;
  // The callback throws as a failed write would; accept has to catch it, show its text with a full
  // stop added and stay open.
  KeyForm form(nullptr, KeySettings{},
               [](const KeySettings&) { throw std::runtime_error("書けません"); });
  form.show();
  modals.Then(testing::AnswerError("書けません."));
  form.accept();
  EXPECT_TRUE(form.isVisible());
  // A dialog's result starts as Rejected and turns to Accepted only once it is accepted.
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

class KeyFormWindowTest : public testing::InteractiveWindowTest {
 protected:
  std::string KeysFile() const { return DefaultKeysFilePath(); }
  void SetUp() override {
    // Takes the whole folder around the keys file, so the path must be one the tests may delete.
    // Done before the base SetUp, so each test starts with no keys file.
    std::filesystem::remove_all(std::filesystem::path(KeysFile()).parent_path());
    InteractiveWindowTest::SetUp();
  }
  void TearDown() override {
    InteractiveWindowTest::TearDown();
    std::filesystem::remove_all(std::filesystem::path(KeysFile()).parent_path());
  }
};

TEST_F(KeyFormWindowTest, CtrlKWritesKeysIniAndTheKeysActAtOnce) {
  modals.Then([](QWidget* modal) {
    auto* form = dynamic_cast<KeyForm*>(modal);
    ASSERT_NE(form, nullptr);
    AddKey(*form, "step-left", Qt::Key_A, Qt::NoModifier, "a");
    form->accept();
  });
  // The handler fills in and closes the form during this call, so the file and the new keys can be
  // checked right after.
  Tap(Qt::Key_K, Qt::ControlModifier);
  // Only the action whose keys differ is listed, with its full list, the layout's Numpad4
  // included.
  EXPECT_EQ(TempFolder::Read(KeysFile()),
            "[General]\nlayout=keypad\n\n[keys]\nstep-left=Numpad4, KeyA\n");
  Tap(Qt::Key_A);
  EXPECT_EQ(window->document().shown_measure().step(1), kLeft);

  // The file read at the next start gives the same keys.
  window->LoadKeys(KeysFile());
  EXPECT_EQ(platform::VisibleNotice(window.get()), nullptr);
  EXPECT_EQ(window->key_settings().replaced.at(Action::kStepLeft), Chords({"Numpad4", "KeyA"}));
}

TEST_F(KeyFormWindowTest, CancelWritesNothingAndChangesNoKey) {
  modals.Then([](QWidget* modal) {
    auto* form = dynamic_cast<KeyForm*>(modal);
    ASSERT_NE(form, nullptr);
    AddKey(*form, "step-left", Qt::Key_A, Qt::NoModifier, "a");
    form->reject();
  });
  Tap(Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(std::filesystem::exists(KeysFile()));
  Tap(Qt::Key_A);
  EXPECT_EQ(window->document().shown_measure().step(1), kNoArrow);
}

TEST_F(KeyFormWindowTest, AKeysFileWithBadLinesShowsOneNoticeAndTheGoodLinesApply) {
  std::filesystem::create_directories(std::filesystem::path(KeysFile()).parent_path());
  TempFolder::Write(KeysFile(), "layout=laptop\n[keys]\nstep-lft=KeyA\nstep-left=KeyA\n");
  window->LoadKeys(KeysFile());
  QWidget* notice = platform::VisibleNotice(window.get());
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(platform::VisibleNotices(window.get()).size(), 1);
  QString text;
  for (const QLabel* label : notice->findChildren<QLabel*>()) text += label->text();
  EXPECT_TRUE(text.contains(QString::fromStdString(KeysFile()))) << text.toStdString();
  EXPECT_TRUE(text.contains(" の 3 行目: 不明な動作 \"step-lft\"")) << text.toStdString();
  Tap(Qt::Key_A);
  EXPECT_EQ(window->document().shown_measure().step(1), kLeft);
  // The laptop layout's KeyU was step-left's: the file's line gave step-left KeyA instead.
  Tap(Qt::Key_U);
  EXPECT_EQ(window->document().shown_measure().step(3), kNoArrow);
  notice->close();
}

}  // namespace
}  // namespace quillforge
