// Ctrl+K: the key form "キー設定". The layout to start from, every action with its keys, a key
// added by pressing it and a key removed; OK hands the keys to be written, ｷｬﾝｾﾙ changes nothing.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "keys/key_bindings.h"

namespace quillforge {

class KeyForm : public QDialog {
 public:
  // save writes the keys on OK; what it throws is shown in the error box and the form stays.
  KeyForm(QWidget* parent, const KeySettings& settings,
          std::function<void(const KeySettings&)> save);
  ~KeyForm() override;

  // The keys as the form holds them.
  const KeySettings& settings() const { return settings_; }

  void done(int result) override;

  // By their object names for tests: "layout", "actions" (a row per action: its name and its
  // keys), "keys" (the keys of the action chosen), "addKey", "removeKey", "prompt".
  QComboBox layout{this};
  QTreeWidget actions{this};
  QListWidget keys{this};
  QPushButton add_key{this};
  QPushButton remove_key{this};
  QLabel prompt{this};

 protected:
  // While a key is awaited, the next key press of the application is that key.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Action ChosenAction() const;
  void StartWaitingForKey();
  void StopWaitingForKey();
  // Adds the chord to the chosen action; refused with a message naming the action it belongs to.
  void AddChord(const KeyChord& chord);
  void RemoveChosenKey();
  void SetChords(Action action, std::vector<KeyChord> chords);
  void ChangeLayout(Layout layout);
  // Shows the keys in effect again, keeping the chosen action.
  void Refresh();
  QString ChordLabel(const KeyChord& chord) const;

  KeySettings settings_;
  std::function<void(const KeySettings&)> save_;
  bool waiting_ = false;
  // What the key events of this form said their keys print, where the window system cannot.
  std::map<Key, QString> caps_seen_;
};

}  // namespace quillforge
