// The key form's lists and buttons, the key press that adds a key, and the check that refuses a
// key another action has.
#include "ui/key_form.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <exception>

#include "input/key.h"
#include "platform/error_box.h"
#include "platform/ok_cancel_buttons.h"
#include "platform/key_cap.h"

namespace quillforge {
namespace {

// Edits a private copy of the key settings and hands it to the save callback only when the form is
// accepted. The layout box, the lists and the buttons lead to changes in settings_, after which
// Refresh fills both lists again from the bindings in effect, so the widgets hold no key data of
// their own. A key is added through an event filter on the whole application: StartWaitingForKey
// installs it, the next press that is no bare modifier ends it, and AddChord checks that chord
// before SetChords stores it. SetChords and ChangeLayout drop an action's entry in
// settings_.replaced when its keys equal the layout's own.
inline const QString kFormTitle = QStringLiteral("キー設定");
inline const QString kLayoutLabel = QStringLiteral("配列");
// The layouts as the form offers them, in this order.
struct LayoutChoice {
  Layout layout;
  QString label;
};
inline const LayoutChoice kLayoutChoices[] = {{Layout::kKeypad, QStringLiteral("テンキー")},
                                              {Layout::kLaptop, QStringLiteral("ノートPC")}};
inline const QString kActionHeader = QStringLiteral("動作");
inline const QString kKeysHeader = QStringLiteral("ｷｰ");
inline const QString kAddKey = QStringLiteral("ｷｰを追加(&A)");
inline const QString kRemoveKey = QStringLiteral("ｷｰを削除(&D)");
inline const QString kPressAKey = QStringLiteral("追加するｷｰを押してください (Esc でやめます)");
constexpr int kActionsWidth = 420;
constexpr int kActionsHeight = 360;

// Keys that only change others: never a key of a binding.
bool IsModifierKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyForm::KeyForm(QWidget* parent, const KeySettings& settings,
                 std::function<void(const KeySettings&)> save)
    : QDialog(parent), settings_(settings), save_(std::move(save)) {
  setWindowTitle(kFormTitle);
  layout.setObjectName("layout");
  actions.setObjectName("actions");
  keys.setObjectName("keys");
  add_key.setObjectName("addKey");
  remove_key.setObjectName("removeKey");
  prompt.setObjectName("prompt");

  for (const LayoutChoice& choice : kLayoutChoices) {
    // The enum value travels as item data, so the order of kLayoutChoices is free: selecting and
    // reading back a layout go by value, not by index.
    layout.addItem(choice.label, static_cast<int>(choice.layout));
  }
  layout.setCurrentIndex(layout.findData(static_cast<int>(settings_.layout)));
  actions.setColumnCount(2);
  actions.setHeaderLabels({kActionHeader, kKeysHeader});
  actions.setRootIsDecorated(false);
  actions.setMinimumSize(kActionsWidth, kActionsHeight);
  for (const Action action : AllActions()) {
    auto* row = new QTreeWidgetItem(&actions, {QString::fromUtf8(ActionName(action)), QString()});
    // ChosenAction and Refresh find a row's action through this number, never through the row's
    // position.
    row->setData(0, Qt::UserRole, static_cast<int>(action));
  }
  actions.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  actions.setCurrentItem(actions.topLevelItem(0));
  add_key.setText(kAddKey);
  remove_key.setText(kRemoveKey);
  Refresh();

  // Connected only now that the widgets are filled. The first addItem on an empty combo box makes
  // that item current, so an earlier connection would run ChangeLayout and overwrite
  // settings_.layout with the first choice.
  QObject::connect(&layout, &QComboBox::currentIndexChanged, this,
                   [this] { ChangeLayout(static_cast<Layout>(layout.currentData().toInt())); });
  QObject::connect(&actions, &QTreeWidget::currentItemChanged, this, [this] { Refresh(); });
  QObject::connect(&add_key, &QPushButton::clicked, this, [this] { StartWaitingForKey(); });
  QObject::connect(&remove_key, &QPushButton::clicked, this, [this] { RemoveChosenKey(); });

  QDialogButtonBox* buttons = platform::OkCancelButtons(this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(kLayoutLabel, this), 0, 0);
  grid->addWidget(&layout, 0, 1);
  grid->addWidget(&actions, 1, 0, 1, 2);
  grid->addWidget(&keys, 1, 2, 1, 2);
  grid->addWidget(&add_key, 2, 2);
  grid->addWidget(&remove_key, 2, 3);
  grid->addWidget(&prompt, 3, 0, 1, 4);
  grid->addWidget(buttons, 4, 0, 1, 4);
}

// The members are still alive in this body, so the prompt can be cleared and the filter taken off
// even when the form goes without done().
KeyForm::~KeyForm() {
  StopWaitingForKey();
}

void KeyForm::done(int result) {
  StopWaitingForKey();
  if (result == QDialog::Accepted) {
    try {
      save_(settings_);
    } catch (const std::exception& error) {
      platform::ShowErrorBox(this, error.what());
      // Leaving before QDialog::done keeps the form open with its edits. Only std::exception is
      // caught; anything else save_ throws passes on to the caller.
      return;
    }
  }
  QDialog::done(result);
}

bool KeyForm::eventFilter(QObject* watched, QEvent* event) {
  // Releases and shortcut overrides are swallowed along with presses while waiting, so that no
  // button, list or shortcut reacts to the key being chosen.
  if (!waiting_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease &&
                    event->type() != QEvent::ShortcutOverride)) {
    return QDialog::eventFilter(watched, event);
  }
  const auto* key_event = static_cast<const QKeyEvent*>(event);
  // A modifier's press is swallowed without ending the wait: for Ctrl+K the Ctrl press is skipped,
  // and the K press then brings Ctrl in its modifiers.
  if (event->type() != QEvent::KeyPress || IsModifierKey(key_event->key())) return true;
  // The filter must be off before AddChord runs, since its error boxes need key presses of their
  // own to be closed.
  StopWaitingForKey();
  // Swallowing Escape ends only the wait; passed on, it would reject the dialog.
  if (key_event->key() == Qt::Key_Escape) return true;
  const Key key = KeyOfEvent(key_event->nativeScanCode(), key_event->key(),
                             key_event->modifiers().testFlag(Qt::KeypadModifier));
  const QString text = key_event->text().toUpper();
  // Keeps a single visible character only, so the control characters that Ctrl combinations give,
  // spaces and empty text are left out. It is stored before AddChord, whose message and refreshed
  // lists may need it for the label.
  if (text.size() == 1 && text.front().isPrint() && !text.front().isSpace()) caps_seen_[key] = text;
  AddChord({key, KeyModifiersFromQt(key_event->modifiers().toInt())});
  return true;
}

Action KeyForm::ChosenAction() const {
  const QTreeWidgetItem* row = actions.currentItem();
  // Without a current row the result is the action numbered 0.
  return static_cast<Action>(row != nullptr ? row->data(0, Qt::UserRole).toInt() : 0);
}

void KeyForm::StartWaitingForKey() {
  if (waiting_) return;
  waiting_ = true;
  prompt.setText(kPressAKey);
  qApp->installEventFilter(this);
}

void KeyForm::StopWaitingForKey() {
  // Makes a second call harmless: done() and the destructor both end the wait, whether or not one
  // is running.
  if (!waiting_) return;
  waiting_ = false;
  prompt.clear();
  qApp->removeEventFilter(this);
}

void KeyForm::AddChord(const KeyChord& chord) {
  if (chord.key == Key::kOther) {
    platform::ShowErrorBox(this, "このｷｰは割り当てられません");
    return;
  }
  const Action action = ChosenAction();
  const std::vector<KeyBinding> bindings = BindingsInEffect(settings_);
  // The search covers the bindings in effect, so a chord is refused whether its owner has it from
  // the layout or from a replacement.
  if (const std::optional<Action> owner = ActionOfChord(bindings, chord)) {
    // Pressing a key the chosen action already has changes nothing, which keeps duplicates out of
    // its list.
    if (*owner == action) return;
    platform::ShowErrorBox(
        this,
        (ChordLabel(chord) + QStringLiteral(" は既に「%1」のｷｰです").arg(QString::fromUtf8(ActionName(*owner))))
            .toStdString());
    return;
  }
  // Starts from all keys in effect, because an entry in replaced stands for the action's whole
  // list, not for additions to the layout.
  std::vector<KeyChord> chords = ChordsOf(bindings, action);
  chords.push_back(chord);
  SetChords(action, std::move(chords));
}

void KeyForm::RemoveChosenKey() {
  const int row = keys.currentRow();
  const Action action = ChosenAction();
  std::vector<KeyChord> chords = ChordsOf(BindingsInEffect(settings_), action);
  // The list's row serves as an index here because Refresh fills keys from the same ChordsOf
  // order. With no row chosen, currentRow is -1 and nothing is removed.
  if (row < 0 || row >= static_cast<int>(chords.size())) return;
  chords.erase(chords.begin() + row);
  SetChords(action, std::move(chords));
}

void KeyForm::SetChords(Action action, std::vector<KeyChord> chords) {
  // Keys that are the layout's own again need no line in the file.
  if (chords == ChordsOf(LayoutBindings(settings_.layout), action)) {
    settings_.replaced.erase(action);
  } else {
    settings_.replaced[action] = std::move(chords);
  }
  Refresh();
}

// Replacements survive the switch to another layout, except those that now equal the new layout's
// own keys. The layout is set first, so that Refresh shows the remaining actions with the new
// layout's keys.
void KeyForm::ChangeLayout(Layout new_layout) {
  settings_.layout = new_layout;
  std::erase_if(settings_.replaced, [&](const auto& entry) {
    return entry.second == ChordsOf(LayoutBindings(new_layout), entry.first);
  });
  Refresh();
}

void KeyForm::Refresh() {
  const std::vector<KeyBinding> bindings = BindingsInEffect(settings_);
  for (int i = 0; i < actions.topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = actions.topLevelItem(i);
    QStringList labels;
    for (const KeyChord& chord :
         ChordsOf(bindings, static_cast<Action>(row->data(0, Qt::UserRole).toInt()))) {
      labels << ChordLabel(chord);
    }
    row->setText(1, labels.join(QStringLiteral(", ")));
  }
  // Read before clear(), which resets the current row to -1.
  const int chosen_key = keys.currentRow();
  keys.clear();
  for (const KeyChord& chord : ChordsOf(bindings, ChosenAction())) keys.addItem(ChordLabel(chord));
  // Keeps the selection near a removed key: with three keys and row 2 removed, two are left and
  // row 1 is chosen. An empty list gives -1, no selection.
  keys.setCurrentRow(std::min(chosen_key, keys.count() - 1));
}

// Takes the printed character from the window system, then from the key events seen by this form,
// and otherwise uses the key's name alone. With Ctrl, a cap X and a name Y the label is "Ctrl+X
// (Y)"; when cap and name are equal it is shown once.
QString KeyForm::ChordLabel(const KeyChord& chord) const {
  QString label;
  if (chord.modifiers.ctrl) label += QStringLiteral("Ctrl+");
  if (chord.modifiers.shift) label += QStringLiteral("Shift+");
  if (chord.modifiers.alt) label += QStringLiteral("Alt+");
  QString cap = platform::KeyCapText(ScanCodeOf(chord.key));
  if (cap.isEmpty()) {
    if (const auto seen = caps_seen_.find(chord.key); seen != caps_seen_.end()) cap = seen->second;
  }
  const QString name = QString::fromUtf8(KeyName(chord.key));
  // The layout's character first; the place's name too, which the keys file uses.
  return label + (cap.isEmpty() || cap == name ? name : cap + QStringLiteral(" (") + name + ')');
}

}  // namespace quillforge
