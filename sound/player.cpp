// The player: plan and mix on the window's thread (well under a millisecond a measure at full
// speed; a slower play's stretch is made ahead on a thread of its own), the stream on its own.
#include "sound/player.h"

#include "sound/mixer.h"

namespace quillforge {
namespace {

// How often a renewal waiting for its stretch looks whether it is ready: a small part of the
// stretch's own third of a second.
constexpr int kPendingCheckMilliseconds = 10;

}  // namespace

Player::Player(QObject* parent) : QObject(parent) {
  connect(&output_, &SoundOutput::Failed, this, &Player::Failed);
  connect(&output_, &SoundOutput::Moved, this, &Player::Moved);
  connect(&output_, &SoundOutput::Ended, this, &Player::Ended);
  pending_check_.setInterval(kPendingCheckMilliseconds);
  connect(&pending_check_, &QTimer::timeout, this, [this] { HandPendingWhenReady(); });
}

Player::~Player() = default;

void Player::PlayMeasure(const StepsOfMeasure& steps_of, std::int32_t measure_no,
                         const SongTiming& timing,
                         bool has_music_file, std::shared_ptr<const DecodedMusic> music,
                         bool loop) {
  Play(
      [&] {
        return MakePlayPlan(steps_of, measure_no, measure_no, timing, !has_music_file,
                            speed_percent_);
      },
      music, loop);
  steps_of_ = loop ? steps_of : StepsOfMeasure();
  measure_no_ = measure_no;
  timing_ = timing;
  has_music_file_ = has_music_file;
  music_ = loop ? std::move(music) : nullptr;
}

void Player::SetSpeed(int percent) {
  if (!IsPlaySpeed(percent) || percent == speed_percent_) return;
  speed_percent_ = percent;
  Renew(timing_, has_music_file_, music_);
}

void Player::Renew(const SongTiming& timing, bool has_music_file,
                   std::shared_ptr<const DecodedMusic> music) {
  // A new play still waiting for its stretch takes the renewal in its place.
  const bool fresh = Preparing();
  if ((segments_.empty() && !fresh) || !loop_ || !steps_of_) return;
  timing_ = timing;
  has_music_file_ = has_music_file;
  music_ = music;
  try {
    PlayPlan plan = MakePlayPlan(steps_of_, measure_no_, measure_no_, timing, !has_music_file,
                                 speed_percent_);
    Hand(std::move(plan), std::move(music), fresh);
  } catch (const PlayPlanError& error) {
    emit Failed(QString::fromStdString(error.what()));
  }
}

void Player::QueueRenewal(PlayPlan plan, const std::shared_ptr<const DecodedMusic>& music) {
  auto sound = std::make_shared<const std::vector<std::int16_t>>(Mix(plan, music));
  const std::int64_t loop_start = plan.measure_start;
  queued_[++last_number_] = std::move(plan);
  output_.Queue(std::move(sound), loop_start, last_number_);
}

void Player::Hand(PlayPlan plan, std::shared_ptr<const DecodedMusic> music, bool fresh) {
  // Music not stretched yet is stretched on its own thread and the plan handed over once it is
  // ready, so the window never waits for it; a later plan takes its place.
  if (music && plan.speed_percent != kFullSpeedPercent &&
      !ahead_.Ready(music, plan.music_first_frame, plan.length, plan.speed_percent)) {
    if (fresh) {
      output_.Stop();
      segments_.clear();
      queued_.clear();
    }
    pending_ = Pending{std::move(plan), std::move(music), fresh};
    HandPendingWhenReady();
    if (pending_) pending_check_.start();
    return;
  }
  pending_.reset();
  pending_check_.stop();
  if (fresh) {
    Start(std::move(plan), music);
  } else {
    QueueRenewal(std::move(plan), music);
  }
}

void Player::Start(PlayPlan plan, const std::shared_ptr<const DecodedMusic>& music) {
  auto sound = std::make_shared<const std::vector<std::int16_t>>(Mix(plan, music));
  const std::int64_t loop_start = plan.measure_start;
  segments_.assign(1, Segment{std::move(plan), 0, false});
  queued_.clear();
  output_.Play(std::move(sound), loop_start, loop_);
}

void Player::HandPendingWhenReady() {
  if (!pending_) {
    pending_check_.stop();
    return;
  }
  const PlayPlan& plan = pending_->plan;
  // Asked again each time: a stretch of another span asked for meanwhile would have ended it.
  ahead_.Prepare(pending_->music, plan.music_first_frame, plan.length, plan.speed_percent);
  if (!ahead_.Ready(pending_->music, plan.music_first_frame, plan.length, plan.speed_percent)) {
    return;
  }
  Pending ready = std::move(*pending_);
  pending_.reset();
  pending_check_.stop();
  if (ready.fresh) {
    Start(std::move(ready.plan), ready.music);
  } else {
    QueueRenewal(std::move(ready.plan), ready.music);
  }
}

void Player::PlayMusic(double start_seconds, double length_seconds,
                       std::shared_ptr<const DecodedMusic> music) {
  Play([&] { return MakeMusicPlan(start_seconds, length_seconds); }, std::move(music), false);
}

void Player::Prepare(std::int32_t measure_no, const SongTiming& timing,
                     std::shared_ptr<const DecodedMusic> music) {
  if (!music || speed_percent_ == kFullSpeedPercent) return;
  try {
    const PlayPlan plan =
        MakePlayPlan([](std::int32_t) { return MeasureSteps{}; }, measure_no, measure_no, timing,
                     false, speed_percent_);
    ahead_.Prepare(std::move(music), plan.music_first_frame, plan.length, speed_percent_);
  } catch (const PlayPlanError&) {
    // The play says why when it is asked for.
  }
}

std::vector<std::int16_t> Player::Mix(const PlayPlan& plan,
                                      const std::shared_ptr<const DecodedMusic>& music) {
  if (!music || plan.speed_percent == kFullSpeedPercent) return MixPlan(plan, music.get());
  return MixPlanOver(
      plan, *ahead_.Get(music, plan.music_first_frame, plan.length, plan.speed_percent));
}

void Player::Play(const std::function<PlayPlan()>& make_plan,
                  std::shared_ptr<const DecodedMusic> music, bool loop) {
  try {
    PlayPlan plan = make_plan();
    loop_ = loop;
    Hand(std::move(plan), std::move(music), true);
  } catch (const PlayPlanError& error) {
    Stop();
    emit Failed(QString::fromStdString(error.what()));
    emit Ended();
  }
}

void Player::Stop() {
  output_.Stop();
  segments_.clear();
  queued_.clear();
  pending_.reset();
  pending_check_.stop();
  steps_of_ = StepsOfMeasure();
  music_ = nullptr;
}

const Player::Segment* Player::SegmentAt(std::int64_t frame) const {
  // A renewal that took over joins the segments; those queued before it never play.
  const TakeOver taken = output_.TakenOver();
  if (const auto found = queued_.find(taken.sound); found != queued_.end()) {
    segments_.push_back(Segment{std::move(found->second), taken.frame, true});
    queued_.erase(queued_.begin(), std::next(found));
  }
  // The output hands frames over ahead of the speaker: a segment counts once it is heard.
  while (segments_.size() > 1 && segments_[1].from_frame <= frame) {
    segments_.erase(segments_.begin());
  }
  return segments_.empty() ? nullptr : &segments_.front();
}

std::optional<HeardRow> Player::Heard() const {
  if (segments_.empty()) return std::nullopt;
  const std::optional<std::int64_t> played = output_.PlayedFrames();
  if (!played) return std::nullopt;
  const Segment* segment = SegmentAt(*played);
  // A segment that took over starts as the whole plan's first wrap does.
  const std::int64_t frames =
      *played - segment->from_frame + (segment->took_over ? segment->plan.length : 0);
  const std::optional<std::int64_t> sample = PlannedSample(segment->plan, frames, loop_);
  if (!sample) return std::nullopt;
  return RowAt(segment->plan, *sample);
}

}  // namespace quillforge
