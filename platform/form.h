// The form: a borderless window with a fixed client size and a window canvas that can be drawn
// on at any time, raising key, paint and mouse-press events with client coordinates.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QMimeData;
#include <exception>
#include <optional>
#include <string>

#include "platform/canvas.h"
#include "platform/error_box.h"

namespace quillforge::platform {

// Where a window of this size is centred on this screen; a value that would be negative
// becomes the screen's edge.
QPoint ScreenCentredTopLeft(const QRect& screen, QSize window);

// The one local file, not a folder, that the drag carries; nothing for anything else.
std::optional<std::string> SingleLocalFile(const QMimeData* data);

class Form : public QWidget {
 public:
  Form();

  // The client area; the window has no border, so this is the window's size.
  void SetClientSize(int width, int height);
  // Centres the window on the primary screen when it is first shown.
  void SetScreenCentred(bool centred) { screen_centred_ = centred; }
  void setVisible(bool visible) override;

  // What is drawn here from a handler is on the screen when the handler returns; a paint
  // request from the system first raises OnPaint, then shows the canvas.
  Canvas& WindowCanvas() { return canvas_; }

  // Lets one local file be dropped on the window (OnFileDrop); several files, a folder or
  // anything else are refused, and the pointer shows it.
  void SetAcceptsFileDrops(bool accepts) { setAcceptDrops(accepts); }

  // Called from a left press: lets the window system move the window with the mouse; where it
  // refuses, the window follows the mouse itself until the left button is released.
  void StartWindowMove();

 protected:
  virtual void OnPaint() {}
  virtual void OnKeyDown(const QKeyEvent&) {}
  virtual void OnKeyUp(const QKeyEvent&) {}
  virtual void OnLeftPress(int, int) {}
  virtual void OnRightPress(int, int) {}
  virtual void OnFocusOut() {}
  // A path in the local file-name encoding.
  virtual void OnFileDrop(const std::string&) {}

  // Runs a handler: an error it throws is shown in the error box and the program goes on; what
  // it drew on the window canvas reaches the screen before Dispatch returns.
  template <typename Handler>
  void Dispatch(Handler&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      ShowErrorBox(this, error.what());
    }
    FlushCanvas();
  }

  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void FlushCanvas();

  QImage surface_;
  Canvas canvas_{&surface_};
  bool flushing_ = false;
  bool screen_centred_ = false;
  bool shown_before_ = false;
  bool moving_ = false;
  QPoint press_global_;
  QPoint move_offset_;
};

}  // namespace quillforge::platform
