// Detectable auto-repeat on X11, kept apart because the X headers define many bare macros.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "platform/application.h"

#include <X11/XKBlib.h>

namespace quillforge::platform {

void RequestDetectableAutoRepeat() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr) return;  // another platform
  XkbSetDetectableAutoRepeat(x11->display(), True, nullptr);
}

}  // namespace quillforge::platform
