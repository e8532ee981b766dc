// The window's side of playing: the song handed to the engine, the row heard polled for the
// cursor line, each message shown once without taking a key.
#include "ui/chart_player.h"

#include <QWidget>

#include "platform/notice.h"
#include "sound/play_speed.h"

namespace quillforge {
namespace {

// The cursor line is drawn again at about the screen's rate.
constexpr int kFollowMilliseconds = 10;
// A play that has not been heard after this many polls (no sound output) ends.
constexpr int kPollsBeforeSilence = 100;

}  // namespace

ChartPlayer::ChartPlayer(QWidget* window, std::function<void()> heard_changed)
    : window_(window), heard_changed_(std::move(heard_changed)) {
  follow_.setInterval(kFollowMilliseconds);
  QObject::connect(&follow_, &QTimer::timeout, window_, [this] { Follow(); });
  const auto notice = [this](const QString& message) {
    platform::ShowNotice(window_, message.toStdString());
  };
  // The window as the receiver: the decoder speaks from its own thread, and a message box is
  // made on the window's.
  QObject::connect(&player_, &Player::Failed, window_, notice);
  QObject::connect(&decoder_, &MusicDecoder::Failed, window_, notice);
  QObject::connect(&decoder_, &MusicDecoder::Warned, window_, notice);
}

void ChartPlayer::SetSong(const ChartSong& song) {
  if (song == song_) return;
  timing_told_ = false;
  song_ = song;
  if (song_.values.music != decoding_) {
    decoding_ = song_.values.music;
    decoder_.Decode(decoding_);
  }
  // A loop under way plays the new song from its next pass.
  if (playing_) {
    player_.Renew(TimingOf(song_).timing, !song_.values.music.empty(), decoder_.music());
  }
}

void ChartPlayer::Play(const StepsOfMeasure& steps_of, std::int32_t measure_no, bool loop) {
  const PlayableTiming timing = TimingOf(song_);
  if (!timing_told_ && timing.dropped) {
    timing_told_ = true;
    platform::ShowNotice(window_, kUnplayedTimingText);
  }
  player_.PlayMeasure(steps_of, measure_no, timing.timing, !song_.values.music.empty(),
                      decoder_.music(), loop);
  StartFollowing();
}

void ChartPlayer::PlaySample(double start_seconds, double length_seconds) {
  player_.PlayMusic(start_seconds, length_seconds, decoder_.music());
  StartFollowing();
}

void ChartPlayer::StepSpeed(bool faster) {
  const int now = player_.speed();
  player_.SetSpeed(faster ? FasterSpeed(now) : SlowerSpeed(now));
}

void ChartPlayer::Prepare(std::int32_t measure_no) {
  player_.Prepare(measure_no, TimingOf(song_).timing, decoder_.music());
}

void ChartPlayer::StartFollowing() {
  playing_ = true;
  polls_without_sound_ = 0;
  heard_.reset();
  follow_.start();
}

void ChartPlayer::Stop() {
  if (!playing_) return;
  player_.Stop();
  playing_ = false;
  follow_.stop();
  heard_.reset();
  heard_changed_();
}

std::optional<int> ChartPlayer::RowHeard(std::int32_t measure_no) const {
  if (!heard_ || heard_->measure_no != measure_no) return std::nullopt;
  return heard_->row;
}

void ChartPlayer::Follow() {
  const std::optional<HeardRow> heard = player_.Heard();
  if (!heard) {
    // Before its first frame is heard a play reports nothing too; after it, nothing means the
    // end.
    if (heard_ || ++polls_without_sound_ >= kPollsBeforeSilence) Stop();
    return;
  }
  if (heard == heard_) return;
  heard_ = heard;
  heard_changed_();
}

}  // namespace quillforge
