// The song's music decoded on a thread of its own, so that no key ever waits for it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "sound/decoded_music.h"

namespace quillforge {

class MusicDecoder : public QObject {
  Q_OBJECT

 public:
  // How a file is decoded (DecodeMusicFile; a test's stand-in).
  using DecodeFunction =
      std::function<DecodedMusic(const std::string& path, const std::atomic<bool>* cancel)>;

  explicit MusicDecoder(QObject* parent = nullptr, DecodeFunction decode = {});
  // Abandons a decoding under way without waiting for its thread.
  ~MusicDecoder() override;

  // Drops the music decoded so far and starts decoding the file on a thread of its own; a
  // decoding under way is abandoned (told to stop, its result dropped) and never waited for. An
  // empty path means no music.
  void Decode(const std::string& path);
  // The music once decoded; null while decoding, after a failure and without music.
  std::shared_ptr<const DecodedMusic> music() const;

 signals:
  // Emitted on the decoder's thread; connect with a queued connection (the default across
  // threads) to act on it in the window.
  void Decoded();
  // The file cannot be played: the message names the file and the reason.
  void Failed(const QString& message);
  // The music plays, but the user should know (the file ends early): emitted once, before
  // Decoded.
  void Warned(const QString& message);

 private:
  struct Job;

  void Abandon();
  // On the decoding's thread, while the decoder still wants its result: null music for a failure.
  void Finish(std::shared_ptr<const DecodedMusic> music, const std::string& failure);

  DecodeFunction decode_;
  mutable std::mutex mutex_;
  std::shared_ptr<const DecodedMusic> music_;
  std::shared_ptr<Job> job_;
};

}  // namespace quillforge
