// The notice: a window of the tool-tip kind that is shown without activation and refuses the
// focus.
#include "platform/notice.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

#include "platform/application.h"
#include "platform/error_box.h"

namespace quillforge::platform {
namespace {

constexpr const char* kNoticeName = "quillforge-notice";

}  // namespace

void ShowNotice(QWidget* owner, std::string_view message) {
  const QList<QWidget*> shown = VisibleNotices(owner);
  // A window of the tool-tip kind: the window manager never gives it the focus or activates it
  // (on X11 it bypasses the window manager), a click on it activates nothing, and it stays
  // over the owner. Neither it nor anything in it accepts the focus.
  auto* notice = new QFrame(owner, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
  notice->setFrameStyle(QFrame::Box | QFrame::Plain);
  notice->setObjectName(kNoticeName);
  notice->setAttribute(Qt::WA_ShowWithoutActivating);
  notice->setAttribute(Qt::WA_DeleteOnClose);
  notice->setFocusPolicy(Qt::NoFocus);
  notice->setWindowTitle(ApplicationTitle());

  auto* icon = new QLabel(notice);
  const int icon_size = notice->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(
      notice->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(icon_size, icon_size));
  auto* text = new QLabel(ErrorBoxText(message), notice);
  text->setWordWrap(true);
  text->setFocusPolicy(Qt::NoFocus);
  auto* ok = new QPushButton(QStringLiteral("OK"), notice);
  ok->setFocusPolicy(Qt::NoFocus);
  ok->setAutoDefault(false);
  QObject::connect(ok, &QPushButton::clicked, notice, &QWidget::close);

  auto* row = new QHBoxLayout;
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  auto* column = new QVBoxLayout(notice);
  column->addLayout(row);
  column->addWidget(ok, 0, Qt::AlignRight);

  if (owner != nullptr) {
    QPoint place = owner->mapToGlobal(QPoint(0, 0));
    for (const QWidget* above : shown) {
      place.setY(std::max(place.y(), above->frameGeometry().bottom() + 1));
    }
    notice->move(place);
  }
  notice->show();
}

QList<QWidget*> VisibleNotices(QWidget* owner) {
  QList<QWidget*> shown;
  if (owner == nullptr) return shown;
  for (QWidget* child : owner->findChildren<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly)) {
    if (child->isVisible()) shown << child;
  }
  return shown;
}

QWidget* VisibleNotice(QWidget* owner) {
  const QList<QWidget*> shown = VisibleNotices(owner);
  return shown.isEmpty() ? nullptr : shown.back();
}

}  // namespace quillforge::platform
