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
#include <vector>

namespace quillforge {

// What the sink pulls: the sound from its start, then from loop_start again while looping.
// Once stopped it gives nothing more.
class PcmSource : public QIODevice {
  Q_OBJECT

 public:
  // Counts every frame handed over in handed, which the stream owns.
  explicit PcmSource(std::atomic<std::int64_t>& handed) : handed_(handed) {}
  void Load(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
            bool loop);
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
  std::atomic<std::int64_t>& handed_;
};

class SoundStream : public QObject {
  Q_OBJECT

 public:
  SoundStream();
  ~SoundStream() override;

  // Each runs on the sound thread.
  void Start(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             bool loop);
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
};

}  // namespace quillforge
