// The form's event dispatch, its canvas flush and its own window move.
#include "platform/form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <string>

namespace quillforge::platform {

QPoint ScreenCentredTopLeft(const QRect& screen, QSize window) {
  return screen.topLeft() + QPoint(std::max(0, (screen.width() - window.width()) / 2),
                                   std::max(0, (screen.height() - window.height()) / 2));
}

// The local path of a "file:" URI as the bytes it names: percent escapes decoded to bytes, not
// to text, so that a name that is not UTF-8 stays the name of the file dropped.
std::optional<std::string> LocalPathBytes(const QByteArray& uri) {
  QByteArray rest;
  if (uri.startsWith("file:///")) {
    rest = uri.mid(7);
  } else if (uri.startsWith("file://localhost/")) {
    rest = uri.mid(16);
  } else {
    return std::nullopt;
  }
  return QByteArray::fromPercentEncoding(rest).toStdString();
}

std::optional<std::string> SingleLocalFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  std::string path = QFile::encodeName(urls.front().toLocalFile()).toStdString();
  // The raw list keeps the bytes; its lines starting with "#" are comments.
  for (const QByteArray& line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
    const QByteArray uri = line.trimmed();
    if (uri.isEmpty() || uri.startsWith('#')) continue;
    if (std::optional<std::string> bytes = LocalPathBytes(uri)) path = std::move(*bytes);
    break;
  }
  if (QFileInfo(QFile::decodeName(path.c_str())).isDir()) return std::nullopt;
  return path;
}

Form::Form() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  // The canvas covers every pixel, so Qt need not clear the window first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
}

void Form::SetClientSize(int width, int height) {
  setFixedSize(width, height);
  surface_ = QImage(width, height, QImage::Format_RGB32);
  surface_.fill(Qt::black);
}

void Form::StartWindowMove() {
  QWindow* window = windowHandle();
  if (window != nullptr && window->startSystemMove()) return;
  moving_ = true;
  move_offset_ = press_global_ - pos();
}

void Form::FlushCanvas() {
  if (!canvas_.TakeDrawn()) return;
  flushing_ = true;
  repaint();
  flushing_ = false;
}

void Form::paintEvent(QPaintEvent*) {
  if (!flushing_) {
    try {
      OnPaint();
    } catch (const std::exception& error) {
      // No modal box inside a paint event: show it once the paint is done.
      QMetaObject::invokeMethod(
          this, [this, message = std::string(error.what())] { ShowErrorBox(this, message); },
          Qt::QueuedConnection);
    }
    canvas_.TakeDrawn();
  }
  // Whole-number scale factors and no smoothing: each pixel becomes a clean block.
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(QPoint(0, 0), surface_.size()), surface_);
}

void Form::setVisible(bool visible) {
  // Placed before the window is mapped, so that a window manager takes the position as given
  // instead of placing the window itself first.
  if (visible && !shown_before_) {
    shown_before_ = true;
    if (screen_centred_) {
      move(ScreenCentredTopLeft(QGuiApplication::primaryScreen()->geometry(), size()));
    }
  }
  QWidget::setVisible(visible);
}

void Form::keyPressEvent(QKeyEvent* event) {
  Dispatch([&] { OnKeyDown(*event); });
}

void Form::keyReleaseEvent(QKeyEvent* event) {
  Dispatch([&] { OnKeyUp(*event); });
}

void Form::mousePressEvent(QMouseEvent* event) {
  // Qt's own press handling never runs: the press belongs to the form's handlers alone.
  event->accept();
  press_global_ = event->globalPosition().toPoint();
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    Dispatch([&] { OnLeftPress(at.x(), at.y()); });
  } else if (event->button() == Qt::RightButton) {
    Dispatch([&] { OnRightPress(at.x(), at.y()); });
  }
}

// The second press of a double click does nothing; QWidget would pass it on as a press.
void Form::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
}

void Form::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (moving_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - move_offset_);
  }
}

void Form::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) moving_ = false;
}

// Not QWidget's handlers: they ask for a repaint on every focus change, and the canvas already
// shows everything.
void Form::focusInEvent(QFocusEvent*) {}

void Form::focusOutEvent(QFocusEvent*) {
  Dispatch([&] { OnFocusOut(); });
}

void Form::dragEnterEvent(QDragEnterEvent* event) {
  dragMoveEvent(event);
}

void Form::dragMoveEvent(QDragMoveEvent* event) {
  if (SingleLocalFile(event->mimeData())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void Form::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = SingleLocalFile(event->mimeData());
  if (!path) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  Dispatch([&] { OnFileDrop(*path); });
}

}  // namespace quillforge::platform
