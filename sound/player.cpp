// The player: plan and mix on the window's thread (well under a millisecond a measure), the
// stream on its own.
#include "sound/player.h"

#include "sound/mixer.h"

namespace quillforge {

Player::Player(QObject* parent) : QObject(parent) {
  connect(&output_, &SoundOutput::Failed, this, &Player::Failed);
}

Player::~Player() = default;

void Player::PlayMeasure(const StepsOfMeasure& steps_of, std::int32_t measure_no,
                         const SongTiming& timing,
                         bool has_music_file, std::shared_ptr<const DecodedMusic> music,
                         bool loop) {
  Play(
      [&] {
        return MakePlayPlan(steps_of, measure_no, measure_no, timing, !has_music_file);
      },
      music.get(), loop);
}

void Player::PlayMusic(double start_seconds, double length_seconds,
                       std::shared_ptr<const DecodedMusic> music) {
  Play([&] { return MakeMusicPlan(start_seconds, length_seconds); }, music.get(), false);
}

void Player::Play(const std::function<PlayPlan()>& make_plan, const DecodedMusic* music,
                  bool loop) {
  try {
    PlayPlan plan = make_plan();
    auto sound = std::make_shared<const std::vector<std::int16_t>>(MixPlan(plan, music));
    loop_ = loop;
    const std::int64_t loop_start = plan.measure_start;
    plan_ = std::move(plan);
    output_.Play(std::move(sound), loop_start, loop);
  } catch (const PlayPlanError& error) {
    Stop();
    emit Failed(QString::fromStdString(error.what()));
  }
}

void Player::Stop() {
  output_.Stop();
  plan_.reset();
}

std::optional<HeardRow> Player::Heard() const {
  if (!plan_) return std::nullopt;
  const std::optional<std::int64_t> played = output_.PlayedFrames();
  if (!played) return std::nullopt;
  const std::optional<std::int64_t> sample = PlannedSample(*plan_, *played, loop_);
  if (!sample) return std::nullopt;
  return RowAt(*plan_, *sample);
}

}  // namespace quillforge
