// The start-up floor: a bare Qt window of the editor's size that shows one red frame.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "geometry/layout.h"

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setFixedSize(quillforge::layout::kClientWidth, quillforge::layout::kClientHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
  window.show();
  return app.exec();
}
