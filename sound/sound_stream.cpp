// The sound thread's side: the sink opened at the first play, fed from memory, polled for what
// the speaker has played.
#include "sound/sound_stream.h"

#include <QAudioFormat>
#include <QMediaDevices>
#include <algorithm>
#include <cstring>
#include <limits>

#include "sound/play_plan.h"

namespace quillforge {
namespace {

constexpr qint64 kBytesPerFrame = kOutputChannels * sizeof(std::int16_t);
// How often the heard position is read from the sink while playing.
constexpr int kPollMilliseconds = 5;
// The heard position moves every few milliseconds while the server plays; standing still this
// long, the server has not taken the play (a suspended sink, a server that hangs). It first
// moves by what the server buffers, played or not, so only a second heard shows that it plays.
constexpr qint64 kLongestStillMilliseconds = 2000;
constexpr std::int64_t kHeardToBelieve = kOutputRate;

}  // namespace

void PcmSource::Load(std::shared_ptr<const std::vector<std::int16_t>> sound,
                     std::int64_t loop_start, bool loop) {
  const std::lock_guard lock(mutex_);
  sound_ = std::move(sound);
  loop_start_ = loop_start;
  loop_ = loop;
  position_ = 0;
  handed_ = 0;
  queued_.reset();
  taken_.Set({});
}

void PcmSource::Queue(std::shared_ptr<const std::vector<std::int16_t>> sound,
                      std::int64_t loop_start, std::int64_t number) {
  const std::lock_guard lock(mutex_);
  if (!sound_ || !loop_) return;
  queued_ = Queued{std::move(sound), loop_start, number};
}

void PcmSource::Halt() {
  const std::lock_guard lock(mutex_);
  sound_.reset();
}

qint64 PcmSource::bytesAvailable() const {
  const std::lock_guard lock(mutex_);
  if (!sound_) return QIODevice::bytesAvailable();
  const auto frames = static_cast<std::int64_t>(sound_->size() / kOutputChannels);
  if (loop_ && frames > loop_start_) return std::numeric_limits<qint32>::max();
  return (frames - position_) * kBytesPerFrame + QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char* data, qint64 max_size) {
  const std::lock_guard lock(mutex_);
  if (!sound_) return 0;
  auto frames = static_cast<std::int64_t>(sound_->size() / kOutputChannels);
  const std::int64_t wanted = max_size / kBytesPerFrame;
  std::int64_t given = 0;
  while (given < wanted) {
    if (position_ >= frames) {
      if (!loop_ || loop_start_ >= frames) break;
      if (queued_) {
        sound_ = std::move(queued_->sound);
        loop_start_ = queued_->loop_start;
        frames = static_cast<std::int64_t>(sound_->size() / kOutputChannels);
        taken_.Set({queued_->number, handed_.load() + given});
        queued_.reset();
        if (loop_start_ >= frames) break;
      }
      position_ = loop_start_;
    }
    const std::int64_t n = std::min(wanted - given, frames - position_);
    std::memcpy(data + given * kBytesPerFrame, sound_->data() + position_ * kOutputChannels,
                static_cast<std::size_t>(n * kBytesPerFrame));
    given += n;
    position_ += n;
  }
  handed_ += given;
  return given * kBytesPerFrame;
}

SoundStream::SoundStream() = default;

SoundStream::~SoundStream() = default;

void SoundStream::Start(std::shared_ptr<const std::vector<std::int16_t>> sound,
                        std::int64_t loop_start, bool loop) {
  starting_ = false;
  // Asked again at every play, on this thread, so that a key never waits for it.
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    Fail(QStringLiteral("音を出せません: ｻｳﾝﾄﾞｻｰﾊﾞｰか出力装置がありません"));
    return;
  }
  if (!poll_) {
    poll_ = std::make_unique<QTimer>();
    poll_->setInterval(kPollMilliseconds);
    QObject::connect(poll_.get(), &QTimer::timeout, this, &SoundStream::Poll);
  }
  // A stream of its own for every play: the server gives a restarted stream less buffer each
  // time, down to none, and a play on it goes unheard.
  if (sink_) {
    sink_->stop();
    // Letting a sink go waits on the server; it goes once this play has started, its source
    // with it.
    source_.release()->setParent(sink_.get());
    sink_.release()->deleteLater();
  }
  source_ = std::make_unique<PcmSource>(handed_frames_, taken_over_);
  source_->open(QIODevice::ReadOnly);
  QAudioFormat format;
  format.setSampleRate(kOutputRate);
  format.setChannelCount(kOutputChannels);
  format.setSampleFormat(QAudioFormat::Int16);
  sink_ = std::make_unique<QAudioSink>(device, format);
  length_ = static_cast<std::int64_t>(sound->size() / kOutputChannels);
  loop_ = loop;
  source_->Load(std::move(sound), loop_start, loop);
  played_frames_ = 0;
  sink_->start(source_.get());
  if (sink_->error() == QAudio::OpenError || sink_->error() == QAudio::FatalError) {
    Fail(QStringLiteral("音を出せません: 出力装置を開けません"));
    return;
  }
  still_since_.start();
  poll_->start();
}

void SoundStream::Queue(std::shared_ptr<const std::vector<std::int16_t>> sound,
                        std::int64_t loop_start, std::int64_t number) {
  if (source_) source_->Queue(std::move(sound), loop_start, number);
}

void SoundStream::Fail(const QString& message) {
  Halt();
  played_frames_ = -1;
  if (failure_told_) return;
  failure_told_ = true;
  emit Failed(message);
}

void SoundStream::Poll() {
  // A poll of the play before must not speak for the one handed over since.
  if (!sink_ || starting_ || played_frames_.load() < 0) return;
  // Qt's PulseAudio sink reports the stream's playback time: what the server has played, not
  // what it was handed. To the nearest frame, so that the end is seen.
  const std::int64_t heard = (sink_->processedUSecs() * kOutputRate + 500'000) / 1'000'000;
  if (heard != played_frames_.load()) {
    still_since_.start();
  } else if (still_since_.elapsed() > kLongestStillMilliseconds) {
    Fail(QStringLiteral("音が出ません: ｻｳﾝﾄﾞｻｰﾊﾞｰが再生しません"));
    return;
  }
  if (heard >= std::min(length_, kHeardToBelieve)) failure_told_ = false;
  if (!loop_ && heard >= length_) {
    Halt();
    return;
  }
  played_frames_ = heard;
}

void SoundStream::Halt() {
  if (starting_) return;  // a play handed over since; Stop halts it after it starts
  played_frames_ = -1;
  if (poll_) poll_->stop();
  if (!sink_) return;
  source_->Halt();
  // Drops what the server holds, so nothing more sounds.
  sink_->reset();
  sink_->stop();
}

void SoundStream::Close() {
  Halt();
  poll_.reset();
  sink_.reset();
  source_.reset();
  thread.quit();
}

}  // namespace quillforge
