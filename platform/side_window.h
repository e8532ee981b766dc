// A window of its own beside its owner that never takes the keyboard from it: shown without
// activation, refused the focus, and every key that reaches it anyway passed on to the owner.
// Its place and size are kept in the user's settings.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace quillforge::platform {

class SideWindow : public QWidget {
 public:
  // settings_name names the place and size in the settings file "windows"; default_size is the
  // size before any was kept.
  SideWindow(QWidget* owner, const QString& title, const QString& settings_name,
             QSize default_size);
  ~SideWindow() override;

  // Shows it where it was last (the first time beside the owner, to its right), or hides it.
  void Toggle();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Keep();

  QWidget* owner_;
  QString settings_name_;
  QSize default_size_;
  bool placed_ = false;
  // Moves and resizes come in bursts: the place is kept once they stop.
  QTimer keep_;
};

}  // namespace quillforge::platform
