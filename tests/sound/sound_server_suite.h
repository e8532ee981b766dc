// A test suite whose tests share one private sound server: starting one takes a second.
#pragma once

#include <gtest/gtest.h>

#include "tests/sound/sound_server.h"

namespace quillforge::testing {

template <typename Base = ::testing::Test>
class SoundServerSuite : public Base {
 protected:
  static void SetUpTestSuite() { server_ = new SoundServer; }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static inline SoundServer* server_ = nullptr;
};

}  // namespace quillforge::testing
