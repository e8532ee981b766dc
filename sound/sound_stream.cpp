// The sound thread's side: a new stream on the server for every play, fed from memory, polled for
// what the speaker has played.
#include "sound/sound_stream.h"

#include <algorithm>

#include "sound/play_plan.h"

namespace quillforge {
namespace {

// How often the heard position is read while playing.
constexpr int kPollMilliseconds = 5;
// The heard position moves every few milliseconds while the server plays; standing still this
// long, the server has not taken the play (a suspended sink, a server that hangs). Only a second
// heard shows that it plays.
constexpr qint64 kLongestStillMilliseconds = 2000;
constexpr std::int64_t kHeardToBelieve = kOutputRate;

QString TextOf(PlaybackFault fault) {
  switch (fault) {
    case PlaybackFault::kNoServer:
      return QStringLiteral("音を出せません: ｻｳﾝﾄﾞｻｰﾊﾞｰか出力装置がありません");
    case PlaybackFault::kNoStream:
      break;
  }
  return QStringLiteral("音を出せません: 出力装置を開けません");
}

}  // namespace

SoundStream::SoundStream() = default;

SoundStream::~SoundStream() = default;

void SoundStream::Start(std::shared_ptr<const std::vector<std::int16_t>> sound,
                        std::int64_t loop_start, bool loop, std::int64_t play) {
  starting_ = false;
  play_ = play;
  if (!poll_) {
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(kPollMilliseconds);
    QObject::connect(poll_.get(), &QTimer::timeout, this, &SoundStream::Poll);
    playback_ = std::make_unique<PulsePlayback>();
  }
  // The stream before lets go of the source first, so no frame of the old play follows.
  playback_->Close();
  length_ = static_cast<std::int64_t>(sound->size() / kOutputChannels);
  loop_ = loop;
  source_.Load(std::move(sound), loop_start, loop);
  played_frames_ = 0;
  // A stream of its own for every play, on a connection made again when the server went away:
  // the server gives a restarted stream less buffer each time, down to none, and a server that
  // came back is only reached by a new connection.
  if (const std::optional<PlaybackFault> fault = playback_->Open(source_)) {
    Fail(TextOf(*fault));
    return;
  }
  still_since_.start();
  poll_->start();
}

void SoundStream::Queue(std::shared_ptr<const std::vector<std::int16_t>> sound,
                        std::int64_t loop_start, std::int64_t number) {
  source_.Queue(std::move(sound), loop_start, number);
}

void SoundStream::End() {
  Halt();
  emit Ended(play_);
}

void SoundStream::Fail(const QString& message) {
  End();
  if (failure_told_) return;
  failure_told_ = true;
  emit Failed(message);
}

void SoundStream::Poll() {
  // A poll of the play before must not speak for the one handed over since.
  if (!playback_ || starting_ || played_frames_.load() < 0) return;
  const std::optional<std::int64_t> played = playback_->PlayedFrames();
  if (!played) {
    Fail(QStringLiteral("音が止まりました: ｻｳﾝﾄﾞｻｰﾊﾞｰとの接続が切れました"));
    return;
  }
  // The server's clock runs on a little past what it was given once a play has ended, or stops a
  // few frames short of it: a stream that ran dry after its last frame was heard to the end.
  const std::int64_t handed = handed_frames_.load();
  const std::int64_t heard = playback_->Drained() ? handed : std::min(*played, handed);
  if (heard != played_frames_.load()) {
    still_since_.start();
  } else if (still_since_.elapsed() > kLongestStillMilliseconds) {
    Fail(QStringLiteral("音が出ません: ｻｳﾝﾄﾞｻｰﾊﾞｰが再生しません"));
    return;
  }
  if (heard >= std::min(length_, kHeardToBelieve)) failure_told_ = false;
  if (!loop_ && heard >= length_) {
    End();
    return;
  }
  if (heard == played_frames_.load()) return;
  played_frames_ = heard;
  emit Moved(play_);
}

void SoundStream::Halt() {
  if (starting_) return;  // a play handed over since; Stop halts it after it starts
  played_frames_ = -1;
  if (poll_) poll_->stop();
  source_.Halt();
  if (playback_) playback_->Close();
}

void SoundStream::Close() {
  Halt();
  poll_.reset();
  playback_.reset();
  thread.quit();
}

}  // namespace quillforge
