// The one sound output: a stream on the sound server for every play, driven from a thread of its
// own, that plays mixed frames once or in a loop and tells how far the speaker has got.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "sound/pcm_source.h"

namespace quillforge {

class SoundStream;

class SoundOutput : public QObject {
  Q_OBJECT

 public:
  explicit SoundOutput(QObject* parent = nullptr);
  // Stops the play and ends the stream's thread.
  ~SoundOutput() override;

  // Plays sound (interleaved stereo 16-bit frames at kOutputRate) from its first frame; with loop,
  // after the end again from frame loop_start, until Stop. Replaces a play under way; from the
  // call on, PlayedFrames counts the new play (0 until its first frame is heard). Each call opens a
  // stream of its own, connecting to the server again if it was missing or went away; without a
  // server or device it emits Failed and plays nothing (said once until a play is heard again).
  void Play(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
            bool loop);
  // While a loop plays: from its next wrap on it plays sound, from loop_start (the sink goes on,
  // so the play is not interrupted); TakenOver tells when, by `number` (above 0, rising from
  // call to call). A sound queued before the wrap replaces one queued earlier. Nothing while no
  // loop plays.
  void Queue(std::shared_ptr<const std::vector<std::int16_t>> sound, std::int64_t loop_start,
             std::int64_t number);
  // The last queued sound that took over in the current play, and the frame of the play (as
  // PlayedFrames counts them) where its loop start begins; sound 0 when none has.
  TakeOver TakenOver() const;
  // No frame is handed to the sound server after this returns; what it holds is dropped. The
  // play stopped reports nothing more.
  void Stop();
  // How many frames of the current play have reached the speaker (played, not merely handed
  // over); nothing while no play is under way: before the first, after Stop, or once a play
  // without loop has been heard to its end.
  std::optional<std::int64_t> PlayedFrames() const;
  // Frames handed to the sound server since the current or last play began; it stays still
  // from Stop on.
  std::int64_t HandedFrames() const;

 signals:
  // No sound server or no output device: the message says so, once.
  void Failed(const QString& message);
  // The current play's heard position moved (PlayedFrames); at most every few milliseconds.
  void Moved();
  // The current play ended by itself (heard to its end, or it could not sound): once a play,
  // never for one ended by Stop or replaced by Play.
  void Ended();

 private:
  std::unique_ptr<SoundStream> stream_;
  // The current play's number: what the stream reports of earlier plays is late news.
  std::int64_t play_ = 0;
};

}  // namespace quillforge
