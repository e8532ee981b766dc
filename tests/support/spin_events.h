// Keeps the event loop turning for a while: for what reports through it (a sound stream, a
// timer) while a test waits.
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace quillforge::testing {

inline void SpinEvents(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace quillforge::testing
