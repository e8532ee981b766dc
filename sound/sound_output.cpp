// SoundOutput hands each call to the stream on the sound thread; Stop waits until it is done.
#include "sound/sound_output.h"

#include "sound/sound_stream.h"

namespace quillforge {

SoundOutput::SoundOutput(QObject* parent) : QObject(parent) {}

SoundOutput::~SoundOutput() {
  if (!stream_) return;
  // Close runs on the stream's own thread, where its timer and playback were made, and quits that
  // thread's event loop; the wait keeps the stream alive until then.
  QMetaObject::invokeMethod(stream_.get(), [stream = stream_.get()] { stream->Close(); });
  stream_->thread.wait();
}

void SoundOutput::Play(std::shared_ptr<const std::vector<std::int16_t>> sound,
                       std::int64_t loop_start, bool loop) {
  // The stream and its thread are made at the first play and reused by later ones.
  if (!stream_) {
    stream_ = std::make_unique<SoundStream>();
    stream_->moveToThread(&stream_->thread);
    connect(stream_.get(), &SoundStream::Failed, this, &SoundOutput::Failed);
    connect(stream_.get(), &SoundStream::Moved, this, [this](std::int64_t play) {
      // A signal crosses threads through the event queue, so one from play 3 can arrive when play_
      // is already 4; it is dropped.
      if (play == play_) emit Moved();
    });
    connect(stream_.get(), &SoundStream::Ended, this, [this](std::int64_t play) {
      if (play == play_) emit Ended();
    });
    // Above the window's thread, so that a busy window never starves the sink.
    stream_->thread.start(QThread::TimeCriticalPriority);
  }
  stream_->Announce();
  // The number rises here, on the caller's thread, before Start runs, so signals still queued from
  // the play before no longer match.
  QMetaObject::invokeMethod(stream_.get(), [stream = stream_.get(), sound = std::move(sound),
                                            loop_start, loop, play = ++play_]() mutable {
    stream->Start(std::move(sound), loop_start, loop, play);
  });
}

void SoundOutput::Queue(std::shared_ptr<const std::vector<std::int16_t>> sound,
                        std::int64_t loop_start, std::int64_t number) {
  if (!stream_) return;
  QMetaObject::invokeMethod(stream_.get(), [stream = stream_.get(), sound = std::move(sound),
                                            loop_start, number]() mutable {
    stream->Queue(std::move(sound), loop_start, number);
  });
}

TakeOver SoundOutput::TakenOver() const {
  return stream_ ? stream_->taken_over() : TakeOver{};
}

void SoundOutput::Stop() {
  if (!stream_) return;
  // Moved and Ended signals already queued for the stopped play no longer match play_ and are
  // dropped.
  ++play_;
  // Blocks until Halt has run, after any Start queued earlier, since the thread takes its events
  // in order. Calling this from the sound thread itself would deadlock.
  QMetaObject::invokeMethod(
      stream_.get(), [stream = stream_.get()] { stream->Halt(); }, Qt::BlockingQueuedConnection);
}

std::optional<std::int64_t> SoundOutput::PlayedFrames() const {
  if (!stream_) return std::nullopt;
  const std::int64_t played = stream_->played_frames();
  // Halt stores -1 for no play under way; 0 is a play of which nothing has been heard yet.
  if (played < 0) return std::nullopt;
  return played;
}

std::int64_t SoundOutput::HandedFrames() const {
  return stream_ ? stream_->handed_frames() : 0;
}

}  // namespace quillforge
