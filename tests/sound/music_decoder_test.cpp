// The decoder's thread as the window uses it: the song decoded and announced once, a file that
// ends early said once while what it holds plays, and no call ever waiting for a decoding.
#include "sound/music_decoder.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "sound/play_plan.h"
#include "tests/sound/music_test_files.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::MarkedSong;
using testing::RunTool;
using testing::TempFolder;
using testing::WriteWav;

TEST(MusicDecoderTest, AFileThatEndsEarlyIsSaidOnceAndWhatItHoldsPlays) {
  TempFolder folder;
  const auto wav = folder.path() / "song.wav";
  const auto ogg = folder.path() / "song.ogg";
  WriteWav(wav, MarkedSong(6 * kOutputRate, kOutputRate, {}), 2, kOutputRate);
  RunTool({"oggenc", "--quiet", "-o", ogg, wav});
  std::filesystem::resize_file(ogg, std::filesystem::file_size(ogg) / 2);

  MusicDecoder decoder;
  QSignalSpy decoded(&decoder, &MusicDecoder::Decoded);
  QSignalSpy warned(&decoder, &MusicDecoder::Warned);
  QSignalSpy failed(&decoder, &MusicDecoder::Failed);
  decoder.Decode(ogg);
  ASSERT_TRUE(decoded.wait(10000));
  ASSERT_EQ(warned.count(), 1);
  EXPECT_TRUE(warned.front().front().toString().contains(QString::fromStdString(ogg.string())));
  EXPECT_TRUE(warned.front().front().toString().contains(QStringLiteral("途中で切れています")));
  EXPECT_EQ(failed.count(), 0);
  ASSERT_TRUE(decoder.music());
  EXPECT_GT(decoder.music()->frames(), kOutputRate);

  // The whole file says nothing.
  decoder.Decode(wav);
  ASSERT_TRUE(decoded.wait(10000));
  EXPECT_EQ(warned.count(), 1);
}

// A decoding that takes its time (here one that waits for the test, whatever its cancel says):
// a newer Decode and the decoder's end return at once, never waiting for it; its result, when
// it comes, is dropped, and the thread never touches a decoder that is gone.
class StalledDecoding {
 public:
  // The decode function: "stall" waits until Release, anything else decodes at once.
  MusicDecoder::DecodeFunction Function() {
    return [this](const std::string& path, const std::atomic<bool>*) {
      if (path == "stall") {
        std::unique_lock lock(mutex_);
        started_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_; });
      }
      DecodedMusic music;
      music.samples.assign(path.size() * 2, 1);
      return music;
    };
  }
  void WaitUntilStarted() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_; });
  }
  // From the test once the call under test has returned, or from the watchdog when it did not.
  void Release(bool by_watchdog) {
    const std::lock_guard lock(mutex_);
    if (released_) return;
    released_ = true;
    released_by_watchdog_ = by_watchdog;
    changed_.notify_all();
  }
  bool released_by_watchdog() {
    const std::lock_guard lock(mutex_);
    return released_by_watchdog_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool started_ = false;
  bool released_ = false;
  bool released_by_watchdog_ = false;
};

// Lets a stalled decoding go after a while, so that a call that waits for it fails the test
// instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(StalledDecoding& stalled)
      : thread_([&stalled, this] {
          std::unique_lock lock(mutex_);
          if (!changed_.wait_for(lock, std::chrono::seconds(20), [&] { return done_; })) {
            lock.unlock();
            stalled.Release(true);
          }
        }) {}
  ~Watchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  std::thread thread_;
};

TEST(MusicDecoderTest, ANewerDecodeNeverWaitsForTheOneUnderWay) {
  StalledDecoding stalled;
  Watchdog watchdog(stalled);
  MusicDecoder decoder(nullptr, stalled.Function());
  QSignalSpy decoded(&decoder, &MusicDecoder::Decoded);
  decoder.Decode("stall");
  stalled.WaitUntilStarted();
  decoder.Decode("song");
  stalled.Release(false);
  EXPECT_FALSE(stalled.released_by_watchdog()) << "Decode waited for the decoding under way";
  ASSERT_TRUE(decoded.count() > 0 || decoded.wait(10000));
  ASSERT_TRUE(decoder.music());
  EXPECT_EQ(decoder.music()->samples.size(), std::string("song").size() * 2);
  // The abandoned decoding ends without a word.
  EXPECT_FALSE(decoded.wait(300));
  EXPECT_EQ(decoded.count(), 1);
  EXPECT_EQ(decoder.music()->samples.size(), std::string("song").size() * 2);
}

TEST(MusicDecoderTest, TheDecodersEndNeverWaitsForTheDecodingUnderWay) {
  StalledDecoding stalled;
  Watchdog watchdog(stalled);
  {
    MusicDecoder decoder(nullptr, stalled.Function());
    decoder.Decode("stall");
    stalled.WaitUntilStarted();
  }
  stalled.Release(false);
  EXPECT_FALSE(stalled.released_by_watchdog()) << "the decoder's end waited for its decoding";
  // The thread finishes against no decoder (the sanitizers see any touch of the one gone).
  QTest::qWait(300);
}

}  // namespace
}  // namespace quillforge
