// One decoding thread at a time; a newer Decode abandons the older one and its result.
#include "sound/music_decoder.h"

#include "sound/music_file.h"

namespace quillforge {

MusicDecoder::MusicDecoder(QObject* parent) : QObject(parent) {}

MusicDecoder::~MusicDecoder() {
  Cancel();
}

void MusicDecoder::Cancel() {
  if (cancel_) cancel_->store(true);
  if (thread_.joinable()) thread_.join();
  cancel_.reset();
}

void MusicDecoder::Decode(const std::string& path) {
  Cancel();
  {
    const std::lock_guard lock(mutex_);
    music_.reset();
  }
  if (path.empty()) return;
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, path, cancel = cancel_] {
    try {
      auto music = std::make_shared<const DecodedMusic>(DecodeMusicFile(path, cancel.get()));
      if (cancel->load()) return;
      if (music->ends_early) emit Warned(QString::fromStdString(*music->ends_early));
      {
        const std::lock_guard lock(mutex_);
        music_ = std::move(music);
      }
      emit Decoded();
    } catch (const std::bad_alloc&) {
      if (!cancel->load()) {
        emit Failed(QString::fromStdString("曲ﾌｧｲﾙ " + path + " を再生できません: ﾒﾓﾘが足りません"));
      }
    } catch (const std::exception& error) {
      if (!cancel->load()) emit Failed(QString::fromStdString(error.what()));
    }
  });
}

std::shared_ptr<const DecodedMusic> MusicDecoder::music() const {
  const std::lock_guard lock(mutex_);
  return music_;
}

}  // namespace quillforge
