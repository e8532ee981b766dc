// The song's music decoded on a thread of its own, so that no key ever waits for it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sound/decoded_music.h"

namespace quillforge {

class MusicDecoder : public QObject {
  Q_OBJECT

 public:
  explicit MusicDecoder(QObject* parent = nullptr);
  // Stops a decoding under way and waits for its thread.
  ~MusicDecoder() override;

  // Drops the music decoded so far and starts decoding the file on the decoder's thread; a
  // decoding under way is abandoned. An empty path means no music.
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
  void Cancel();

  mutable std::mutex mutex_;
  std::shared_ptr<const DecodedMusic> music_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::thread thread_;
};

}  // namespace quillforge
