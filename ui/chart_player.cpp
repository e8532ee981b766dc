// The window's side of playing: the song handed to the engine, the row heard followed for the
// cursor line as the sound reports it, each message shown once without taking a key.
#include "ui/chart_player.h"

#include <QWidget>

#include "platform/notice.h"
#include "sound/play_speed.h"

namespace quillforge {

ChartPlayer::ChartPlayer(QWidget* window, std::function<void()> heard_changed)
    : window_(window), heard_changed_(std::move(heard_changed)) {
  QObject::connect(&player_, &Player::Moved, window_, [this] { Follow(); });
  QObject::connect(&player_, &Player::Ended, window_, [this] { Ended(); });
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
  StartFollowing();
  player_.PlayMeasure(steps_of, measure_no, timing.timing, !song_.values.music.empty(),
                      decoder_.music(), loop);
}

void ChartPlayer::PlaySample(double start_seconds, double length_seconds) {
  StartFollowing();
  player_.PlayMusic(start_seconds, length_seconds, decoder_.music());
}

void ChartPlayer::StepSpeed(bool faster) {
  const int now = player_.speed();
  player_.SetSpeed(faster ? FasterSpeed(now) : SlowerSpeed(now));
}

void ChartPlayer::Prepare(std::int32_t measure_no) {
  // Called after every key: at full speed nothing is stretched, so the song's timing is not made.
  if (player_.speed() == kFullSpeedPercent) return;
  player_.Prepare(measure_no, TimingOf(song_).timing, decoder_.music());
}

void ChartPlayer::StartFollowing() {
  playing_ = true;
  heard_.reset();
}

void ChartPlayer::Stop() {
  if (!playing_) return;
  player_.Stop();
  Ended();
}

void ChartPlayer::Ended() {
  playing_ = false;
  heard_.reset();
  heard_changed_();
}

std::optional<int> ChartPlayer::RowHeard(std::int32_t measure_no) const {
  if (!heard_ || heard_->measure_no != measure_no) return std::nullopt;
  return heard_->row;
}

void ChartPlayer::Follow() {
  // Nothing heard: in the play's lead-in before its first row, or a report that came late.
  const std::optional<HeardRow> heard = player_.Heard();
  if (!heard || heard == heard_) return;
  heard_ = heard;
  heard_changed_();
}

}  // namespace quillforge
