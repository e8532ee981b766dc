// The stream behind SoundOutput: lives on the sound thread, owns the QAudioSink and feeds it.
#pragma once

#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "sound/sound_output.h"

namespace quillforge {

// Read and written from both threads.
class TakeOverRecord {
 public:
  void Set(TakeOver take_over) {
    const std::lock_guard lock(mutex_);
    take_over_ = take_over;
  }
  TakeOver Get() const {
    const std::lock_guard lock(mutex_);
    return take_over_;
  }

 private:
  mutable std::mutex mutex_;
  TakeOver take_over_;
};

// What the sink pulls: the sound from its start, then from loop_start again while looping; a
// sound queued meanwhile takes over at the next wrap, from its own loop_start. Once stopped it
// gives nothing more.
class PcmSource : public QIODevice {
  Q_OBJECT

 public:
  // Counts every frame handed over in handed and notes each take-over in taken, which the
  // stream owns.
  PcmSource(std::atomic<std::int64_t>& handed, TakeOverRecord& taken)
      : handed_(handed), taken_(taken) {}
  void Load(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
            bool loop);
  // While looping: from the next wrap on the loop plays this sound from loop_start, numbered
  // `number` (above 0) for TakeOver. A sound queued before the wrap replaces one queued earlier.
  void Queue(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             std::int64_t number);
  void Halt();
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::vector<std::int16_t>> sound_;
  std::int64_t loop_start_ = 0;
  bool loop_ = false;
  std::int64_t position_ = 0;  // the next frame to hand over
  struct Queued {
    std::shared_ptr<const std::vector<std::int16_t>> sound;
    std::int64_t loop_start = 0;
    std::int64_t number = 0;
  };
  std::optional<Queued> queued_;
  std::atomic<std::int64_t>& handed_;
  TakeOverRecord& taken_;
};

class SoundStream : public QObject {
  Q_OBJECT

 public:
  SoundStream();
  ~SoundStream() override;

  // Each runs on the sound thread.
  void Start(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             bool loop);
  // See PcmSource::Queue; nothing before the first play.
  void Queue(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             std::int64_t number);
  void Halt();
  void Close();

  // Called on the caller's thread as a play is handed over: from now until it starts, the play is
  // under way at frame 0.
  void Announce() {
    starting_ = true;
    played_frames_ = 0;
  }
  // Read from any thread: the frames of the current play heard so far, -1 when none is under way.
  std::int64_t played_frames() const { return played_frames_.load(); }
  std::int64_t handed_frames() const { return handed_frames_.load(); }
  TakeOver taken_over() const { return taken_over_.Get(); }

  QThread thread;

 signals:
  void Failed(const QString& message);

 private:
  void Poll();
  // A play that cannot sound ends; its reason is said once, until a play is heard again.
  void Fail(const QString& message);

  std::unique_ptr<QAudioSink> sink_;
  std::unique_ptr<PcmSource> source_;
  std::unique_ptr<QTimer> poll_;
  std::int64_t length_ = 0;
  bool loop_ = false;
  // A failure said since the last play that was heard.
  bool failure_told_ = false;
  // Since the heard position last moved.
  QElapsedTimer still_since_;
  std::atomic<bool> starting_{false};
  std::atomic<std::int64_t> played_frames_{-1};
  std::atomic<std::int64_t> handed_frames_{0};
  TakeOverRecord taken_over_;
};

}  // namespace quillforge
