// The key's character from X11's keyboard map, kept apart because the X headers define many bare
// macros.
#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

#include "platform/key_cap.h"

#include <X11/XKBlib.h>

namespace quillforge::platform {
namespace {

// X11's keysyms: Latin-1's characters are their own code; others are Unicode with this mark.
constexpr KeySym kFirstLatin1 = 0x21;
constexpr KeySym kLastLatin1 = 0xff;
constexpr KeySym kUnicodeMark = 0x01000000;
constexpr KeySym kUnicodeMask = 0x00ffffff;

}  // namespace

QString KeyCapText(std::uint32_t native_scan_code) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr || native_scan_code > 255) return {};
  XkbStateRec state{};
  XkbGetState(x11->display(), XkbUseCoreKbd, &state);
  const KeySym symbol =
      XkbKeycodeToKeysym(x11->display(), static_cast<KeyCode>(native_scan_code), state.group, 0);
  char32_t character = 0;
  if (symbol >= kFirstLatin1 && symbol <= kLastLatin1) character = static_cast<char32_t>(symbol);
  if ((symbol & ~kUnicodeMask) == kUnicodeMark) {
    character = static_cast<char32_t>(symbol & kUnicodeMask);
  }
  if (character == 0) return {};
  return QString::fromUcs4(&character, 1).toUpper();
}

}  // namespace quillforge::platform
