// Each search's thread hands what it finds to the search's own thread through queued calls,
// which a newer search or a cancel makes stale: they check that their job is still the one
// under way before anyone hears of them.
#include "sync/tempo_search.h"

#include <QMetaObject>
#include <cmath>
#include <mutex>
#include <thread>

#include "sound/music_file.h"

namespace quillforge {

// What a search's thread shares with its search: the cancel flag, and the search while it still
// wants to hear (null once abandoned), behind a lock the thread holds only to post a call.
struct TempoSearch::Job {
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  TempoSearch* owner = nullptr;
};

namespace {

// Progress is told in steps of a hundredth.
constexpr double kProgressSteps = 100;

}  // namespace

TempoSearch::TempoSearch(Listener listener, QObject* parent, DecodeFunction decode)
    : QObject(parent), listener_(std::move(listener)), decode_(std::move(decode)) {
  if (!decode_) {
    decode_ = [](const std::string& path, const std::atomic<bool>* cancel) {
      return DecodeMusicFile(path, cancel);
    };
  }
}

TempoSearch::~TempoSearch() {
  Cancel();
}

void TempoSearch::Cancel() {
  if (!job_) return;
  job_->cancel.store(true);
  {
    const std::lock_guard lock(job_->mutex);
    job_->owner = nullptr;
  }
  job_.reset();
}

void TempoSearch::Start(const std::string& music) {
  Cancel();
  job_ = std::make_shared<Job>();
  job_->owner = this;
  // The thread reaches the search only through queued calls with the search as their context:
  // Qt drops them when it is gone, and each checks that its job is still the one under way.
  std::thread([job = job_, decode = decode_, music] {
    auto deliver = [&job](std::function<void(TempoSearch&)> what) {
      const std::lock_guard lock(job->mutex);
      if (job->owner == nullptr || job->cancel.load()) return;
      TempoSearch* search = job->owner;
      QMetaObject::invokeMethod(
          search,
          [search, job, what = std::move(what)] {
            if (search->job_ == job && !job->cancel.load()) what(*search);
          },
          Qt::QueuedConnection);
    };
    try {
      const DecodedMusic decoded = decode(music, &job->cancel);
      double told = -1;
      const std::optional<TempoResult> result =
          DetectTempo(decoded, &job->cancel, [&](double done) {
            const double step = std::floor(done * kProgressSteps) / kProgressSteps;
            if (step <= told) return;
            told = step;
            deliver([step](TempoSearch& search) {
              if (search.listener_.progressed) search.listener_.progressed(step);
            });
          });
      if (!result) return;
      deliver([result = *result](TempoSearch& search) {
        search.job_.reset();
        if (search.listener_.found) search.listener_.found(result);
      });
    } catch (const std::bad_alloc&) {
      deliver([music](TempoSearch& search) {
        search.job_.reset();
        if (search.listener_.failed) {
          search.listener_.failed(
              QString::fromStdString("曲ﾌｧｲﾙ " + music + " を読めません: ﾒﾓﾘが足りません"));
        }
      });
    } catch (const std::exception& error) {
      deliver([message = std::string(error.what())](TempoSearch& search) {
        search.job_.reset();
        if (search.listener_.failed) search.listener_.failed(QString::fromStdString(message));
      });
    }
  }).detach();
}

}  // namespace quillforge
