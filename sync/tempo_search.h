// A tempo search on a thread of its own: the music file decoded and its tempo found, with progress
// and a cancel, so that the form and the window never wait for it.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "sound/decoded_music.h"
#include "sync/tempo_detection.h"

namespace quillforge {

class TempoSearch : public QObject {
 public:
  // How a file is decoded (DecodeMusicFile; a test's stand-in).
  using DecodeFunction =
      std::function<DecodedMusic(const std::string& path, const std::atomic<bool>* cancel)>;

  // Each called on the thread the search belongs to, only for the search under way.
  struct Listener {
    std::function<void(double done)> progressed;         // 0 to 1
    std::function<void(const TempoResult&)> found;       // no candidates: no tempo
    std::function<void(const QString& message)> failed;  // the file cannot be read
  };

  explicit TempoSearch(Listener listener, QObject* parent = nullptr, DecodeFunction decode = {});
  // Abandons a search under way without waiting for its thread.
  ~TempoSearch() override;

  // Starts searching the file; a search under way is abandoned (told to stop, nothing more
  // heard of it) and never waited for.
  void Start(const std::string& music);
  // Abandons the search under way, if any: nothing more is heard of it.
  void Cancel();
  // Between Start and its result, failure or cancel.
  bool running() const { return job_ != nullptr; }

 private:
  struct Job;

  Listener listener_;
  DecodeFunction decode_;
  std::shared_ptr<Job> job_;
};

}  // namespace quillforge
