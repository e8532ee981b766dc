// The stream behind SoundOutput: lives on the sound thread, owns the play's source and its stream
// on the server, and polls how far the speaker has got.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/pcm_source.h"
#include "sound/pulse_playback.h"
#include "sound/sound_output.h"

namespace quillforge {

class SoundStream : public QObject {
  Q_OBJECT

 public:
  SoundStream();
  ~SoundStream() override;

  // Each runs on the sound thread. A play is known by its number in what it reports.
  void Start(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             bool loop, std::int64_t play);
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
  // The play's heard position moved.
  void Moved(std::int64_t play);
  // The play ended by itself: heard to its end, or it could not sound. Once a play; never for a
  // play halted by its caller.
  void Ended(std::int64_t play);

 private:
  void Poll();
  // Ends the play under way and reports it.
  void End();
  // A play that cannot sound ends; its reason is said once, until a play is heard again.
  void Fail(const QString& message);

  std::atomic<std::int64_t> handed_frames_{0};
  TakeOverRecord taken_over_;
  // Made at the first play, on this thread.
  std::unique_ptr<PulsePlayback> playback_;
  PcmSource source_{handed_frames_, taken_over_};
  std::unique_ptr<QTimer> poll_;
  std::int64_t length_ = 0;
  std::int64_t play_ = 0;
  bool loop_ = false;
  // A failure said since the last play that was heard.
  bool failure_told_ = false;
  // Since the heard position last moved.
  QElapsedTimer still_since_;
  std::atomic<bool> starting_{false};
  std::atomic<std::int64_t> played_frames_{-1};
};

}  // namespace quillforge
