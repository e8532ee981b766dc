// One decoding published at a time; a newer Decode abandons the older one and its result without
// waiting for its thread, which finishes on its own.
#include "sound/music_decoder.h"

#include <thread>

#include "sound/music_file.h"

namespace quillforge {

// What a decoding's thread shares with its decoder: the decoder while it still wants the result
// (null once abandoned: a newer Decode, the decoder's end), behind a lock that the thread holds
// only to hand the result over.
struct MusicDecoder::Job {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  MusicDecoder* owner = nullptr;
};

MusicDecoder::MusicDecoder(QObject* parent, DecodeFunction decode)
    : QObject(parent), decode_(std::move(decode)) {
  if (!decode_) {
    decode_ = [](const std::string& path, const std::atomic<bool>* cancel) {
      return DecodeMusicFile(path, cancel);
    };
  }
}

MusicDecoder::~MusicDecoder() {
  Abandon();
}

void MusicDecoder::Abandon() {
  if (!job_) return;
  job_->cancel.store(true);
  {
    const std::lock_guard lock(job_->mutex);
    job_->owner = nullptr;
  }
  job_.reset();
}

void MusicDecoder::Decode(const std::string& path) {
  Abandon();
  {
    const std::lock_guard lock(mutex_);
    music_.reset();
  }
  if (path.empty()) return;
  job_ = std::make_shared<Job>();
  job_->owner = this;
  std::thread([job = job_, decode = decode_, path] {
    std::shared_ptr<const DecodedMusic> music;
    std::string failure;
    try {
      music = std::make_shared<const DecodedMusic>(decode(path, &job->cancel));
    } catch (const std::bad_alloc&) {
      failure = "曲ﾌｧｲﾙ " + path + " を再生できません: ﾒﾓﾘが足りません";
    } catch (const std::exception& error) {
      failure = error.what();
    }
    const std::lock_guard lock(job->mutex);
    if (job->owner == nullptr || job->cancel.load()) return;
    job->owner->Finish(std::move(music), failure);
  }).detach();
}

void MusicDecoder::Finish(std::shared_ptr<const DecodedMusic> music, const std::string& failure) {
  if (!music) {
    emit Failed(QString::fromStdString(failure));
    return;
  }
  if (music->ends_early) emit Warned(QString::fromStdString(*music->ends_early));
  {
    const std::lock_guard lock(mutex_);
    music_ = std::move(music);
  }
  emit Decoded();
}

std::shared_ptr<const DecodedMusic> MusicDecoder::music() const {
  const std::lock_guard lock(mutex_);
  return music_;
}

}  // namespace quillforge
