// Releases act only for presses the window saw, and as the key that was pressed.
#include "input/pressed_keys.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "input/key.h"

namespace quillforge {
namespace {

// Native scan codes of an X11 keyboard.
constexpr std::uint32_t kKeypad8Scan = 80;
constexpr std::uint32_t kKeypadPlusScan = 86;
constexpr std::uint32_t kReturnScan = 36;

TEST(PressedKeys, ReleaseWithoutItsPressDoesNothing) {
  PressedKeys pressed;
  // A box closed by the press of Return hands the release to the window.
  EXPECT_EQ(pressed.Release(kReturnScan), std::nullopt);

  pressed.Press(kKeypad8Scan, Key::kKeypad8);
  EXPECT_EQ(pressed.Release(kReturnScan), std::nullopt);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), Key::kKeypad8);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), std::nullopt) << "one press acts once";
}

TEST(PressedKeys, ReleaseActsAsTheKeyRecordedAtThePress) {
  PressedKeys pressed;
  pressed.Press(kKeypadPlusScan, KeyFromQt(Qt::Key_Plus, true));
  pressed.Press(kKeypad8Scan, KeyFromQt(Qt::Key_8, true));
  // Shift released first turns keypad "+" into "="; NumLock toggled turns 8 into Up.
  ASSERT_EQ(KeyFromQt(Qt::Key_Equal, false), Key::kEqual);
  EXPECT_EQ(pressed.Release(kKeypadPlusScan), Key::kKeypadAdd);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), Key::kKeypad8);
}

TEST(PressedKeys, PressOfAHeldKeyReplacesItsIdentity) {
  PressedKeys pressed;
  pressed.Press(kKeypad8Scan, Key::kKeypad8);
  pressed.Press(kKeypad8Scan, Key::kOther);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), Key::kOther);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), std::nullopt);
}

TEST(PressedKeys, ClearForgetsEveryHeldKey) {
  PressedKeys pressed;
  pressed.Press(kKeypad8Scan, Key::kKeypad8);
  pressed.Press(kKeypadPlusScan, Key::kKeypadAdd);
  pressed.Clear();
  EXPECT_EQ(pressed.Release(kKeypad8Scan), std::nullopt);
  EXPECT_EQ(pressed.Release(kKeypadPlusScan), std::nullopt);

  pressed.Press(kKeypad8Scan, Key::kKeypad8);
  EXPECT_EQ(pressed.Release(kKeypad8Scan), Key::kKeypad8) << "presses after Clear count again";
}

}  // namespace
}  // namespace quillforge
