// The side window: a top-level window that the window manager never focuses, its geometry in
// Qt's settings file.
#include "platform/side_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>

namespace quillforge::platform {
namespace {

// Counted from the last move or resize, since each one restarts the timer: changes at 0, 100 and
// 200 ms give one write, at 500 ms.
constexpr int kKeepAfterMilliseconds = 300;
// Between the owner's right edge and the side window, the first time.
constexpr int kBesideGap = 8;

class WindowsFile : public QSettings {
 public:
  WindowsFile()
      : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quillforge"),
                  QStringLiteral("windows")) {}
};

}  // namespace

SideWindow::SideWindow(QWidget* owner, const QString& title, const QString& settings_name,
                       QSize default_size)
    : QWidget(owner, Qt::Window | Qt::WindowDoesNotAcceptFocus),
      owner_(owner),
      settings_name_(settings_name),
      default_size_(default_size) {
  setWindowTitle(title);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  keep_.setSingleShot(true);
  keep_.setInterval(kKeepAfterMilliseconds);
  QObject::connect(&keep_, &QTimer::timeout, this, [this] { Keep(); });
}

SideWindow::~SideWindow() {
  // The base destructor can no longer reach this class's hideEvent, so a change still waiting on
  // the timer is written here or lost.
  if (keep_.isActive()) Keep();
}

void SideWindow::Toggle() {
  if (isVisible()) {
    hide();
    return;
  }
  if (!placed_) {
    placed_ = true;
    const QByteArray kept =
        WindowsFile().value(settings_name_ + QStringLiteral("/geometry")).toByteArray();
    // A missing key reads as an empty array, and restoreGeometry returns false for data it cannot
    // use; both fall back to the default size.
    if (kept.isEmpty() || !restoreGeometry(kept)) {
      resize(default_size_);
      if (owner_ != nullptr) {
        // QRect's right edge is its last pixel, hence the extra 1: an owner at x 100, 400 wide,
        // ends at 499, so this window starts at 508 with pixels 500 to 507 free.
        move(owner_->frameGeometry().topRight() + QPoint(kBesideGap + 1, 0));
      }
    }
  }
  show();
}

void SideWindow::keyPressEvent(QKeyEvent* event) {
  if (owner_ != nullptr) QApplication::sendEvent(owner_, event);
}

void SideWindow::keyReleaseEvent(QKeyEvent* event) {
  if (owner_ != nullptr) QApplication::sendEvent(owner_, event);
}

void SideWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible()) keep_.start();
}

void SideWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) keep_.start();
}

void SideWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Keep();
}

void SideWindow::Keep() {
  // Cancels a pending write, so hiding in mid-countdown saves once, not twice.
  keep_.stop();
  WindowsFile().setValue(settings_name_ + QStringLiteral("/geometry"), saveGeometry());
}

}  // namespace quillforge::platform
