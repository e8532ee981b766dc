// A shown main window driven by Qt events as the window system sends them, with ready answers
// for the boxes it asks.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <functional>

#include "tests/ui/window_fixture.h"

namespace quillforge::testing {

class InteractiveWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Show();
  }

  void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, quint32 scan_code = 0,
               bool auto_repeat = false) {
    QKeyEvent event(type, key, modifiers, scan_code, 0, 0, QString(), auto_repeat);
    QApplication::sendEvent(window.get(), &event);
  }
  void Tap(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(QEvent::KeyPress, key, modifiers);
    SendKey(QEvent::KeyRelease, key, modifiers);
  }

  // Straight to the window, as the window system delivers them: no double clicks are made up.
  void SendMouse(QEvent::Type type, Qt::MouseButton button, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(window.get(), &event);
  }
  void Click(Qt::MouseButton button, QPoint at) {
    SendMouse(QEvent::MouseButtonPress, button, at, button);
    SendMouse(QEvent::MouseButtonRelease, button, at, Qt::NoButton);
  }

  ModalAnswerer modals;
};

// Answers a message box with one of its buttons, after checking what it asks.
inline std::function<void(QWidget*)> Answer(const QString& button_text, const QString& title,
                                            const QString& text, QMessageBox::Icon icon) {
  return [=](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr) << modal->windowTitle().toStdString();
    EXPECT_EQ(box->windowTitle(), title);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->icon(), icon);
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == button_text) return button->click();
    }
    ADD_FAILURE() << "no button " << button_text.toStdString();
    box->reject();
  };
}

inline const QString kNewQuestion = QStringLiteral("本当に初期化しますか？");
inline const QString kQuitQuestion = QStringLiteral("終了しますか？");

inline std::function<void(QWidget*)> AnswerNew(const QString& button) {
  return Answer(button, "確認", kNewQuestion, QMessageBox::Question);
}
inline std::function<void(QWidget*)> AnswerQuit(const QString& button) {
  return Answer(button, "警告", kQuitQuestion, QMessageBox::Warning);
}
// Answers the error box with its one button after checking its text.
inline std::function<void(QWidget*)> AnswerError(const QString& text) {
  return Answer("OK", "VELK-Quillforge", text, QMessageBox::Critical);
}
inline void Escape(QWidget* modal) {
  QTest::keyClick(modal, Qt::Key_Escape);
}
inline void Reject(QWidget* modal) {
  QMetaObject::invokeMethod(modal, "reject");
}

}  // namespace quillforge::testing
