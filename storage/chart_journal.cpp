// The journal's writer: one write(2) a change on the caller's thread, fdatasync and the rename
// of a compacted journal on a thread of its own.
#include "storage/chart_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "storage/file_io.h"
#include "storage/file_paths.h"

namespace quillforge {

std::unique_ptr<ChartJournal> ChartJournal::Create(const std::string& folder,
                                                   const JournalState& start,
                                                   JournalOptions options) {
  LockedJournalFile file = CreateJournalFile(folder);
  std::string bytes;
  AppendJournalHeader(bytes);
  AppendSnapshotRecord(bytes, start);
  if (!WriteAll(file.fd(), bytes)) {
    const int error = errno;
    unlink(file.path().c_str());
    throw JournalError(JournalWriteMessage(file.path(), error));
  }
  return std::unique_ptr<ChartJournal>(
      new ChartJournal(std::move(file), start, bytes.size(), options));
}

ChartJournal::ChartJournal(LockedJournalFile file, const JournalState& start, std::uint64_t size,
                           JournalOptions options)
    : options_(options),
      path_(file.path()),
      state_(start),
      current_(std::make_unique<LockedJournalFile>(std::move(file))),
      size_(size),
      compact_at_(std::max(options.compact_at, 2 * size)),
      written_(1) {
  syncer_ = std::thread([this] { SyncLoop(); });
}

ChartJournal::~ChartJournal() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  syncer_.join();
  if (state_.HoldsUnsavedWork()) return;  // kept for the next start, unlocked as it closes
  unlink(path_.c_str());
  if (retiring_) unlink(CompactedJournalPath(path_).c_str());
}

void ChartJournal::RecordSnapshot(const JournalState& state) {
  AppendSnapshotRecord(buffer_, state);
  Append();
}

void ChartJournal::RecordOpen(const std::string& path, const Chart& chart) {
  AppendOpenRecord(buffer_, path, chart);
  Append();
}

void ChartJournal::RecordNew() {
  AppendNewRecord(buffer_);
  Append();
}

void ChartJournal::RecordMeasure(const MeasureBuffer& measure) {
  AppendMeasureRecord(buffer_, measure);
  Append();
}

void ChartJournal::RecordSaveFile(const std::string& path) {
  AppendSaveFileRecord(buffer_, path);
  Append();
}

void ChartJournal::RecordSaved(const std::string& path) {
  AppendSavedRecord(buffer_, path);
  Append();
}

void ChartJournal::RecordSimfile(const JournalSimfile& simfile) {
  AppendSimfileRecord(buffer_, simfile);
  Append();
}

void ChartJournal::RecordSong(const JournalSong& song) {
  AppendSongRecord(buffer_, song);
  Append();
}

void ChartJournal::RecordChange(const LineSplice& lines, const MeasureBuffer* measure,
                                bool unsaved) {
  AppendChangeRecord(buffer_, lines, measure, unsaved);
  Append();
}

void ChartJournal::Append() {
  const std::lock_guard lock(mutex_);
  ApplyJournalRecords(state_, buffer_);
  if (!failed_) {
    // A journal that would pass the limit could not be read back: stop it while all it holds
    // can be. Compaction keeps every journal of a chart that opens far below it.
    if (size_ + buffer_.size() > static_cast<std::uint64_t>(kLargestJournalFile)) {
      Fail(EFBIG);
    } else if (WriteAll(current_->fd(), buffer_)) {
      size_ += buffer_.size();
      // The syncer sleeps only while everything written is synced.
      if (written_++ == synced_up_to_) wake_.notify_one();
      if (size_ >= compact_at_ && !retiring_) StartCompaction();
    } else {
      const int error = errno;
      // Take a partly written record back, so that what is there stays a clean journal.
      if (ftruncate(current_->fd(), static_cast<off_t>(size_)) == 0) {
        lseek(current_->fd(), static_cast<off_t>(size_), SEEK_SET);
      }
      Fail(error);
    }
  }
  buffer_.clear();
}

// The snapshot goes to a fresh file that takes every later record; the old journal stays whole
// until the syncer has synced the new one and renamed it over the old.
void ChartJournal::StartCompaction() {
  const std::string compacted_path = CompactedJournalPath(path_);
  unlink(compacted_path.c_str());  // left by an attempt that failed
  UniqueFd fd(open(compacted_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  std::string bytes;
  AppendJournalHeader(bytes);
  AppendSnapshotRecord(bytes, state_);
  if (!fd.valid() || flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd.get(), bytes)) {
    // The journal itself is fine; try again once it has grown as much again.
    if (fd.valid()) unlink(compacted_path.c_str());
    compact_at_ = 2 * size_;
    return;
  }
  retiring_ = std::move(current_);
  current_ = std::make_unique<LockedJournalFile>(compacted_path, std::move(fd));
  size_ = bytes.size();
  compact_at_ = std::max(options_.compact_at, 2 * size_);
  if (written_++ == synced_up_to_) wake_.notify_one();
}

void ChartJournal::Fail(int error) {
  if (failed_) return;
  failed_ = true;
  failure_ = JournalWriteMessage(path_, error);
}

std::optional<std::string> ChartJournal::TakeFailure() {
  const std::lock_guard lock(mutex_);
  if (!failed_ || failure_reported_) return std::nullopt;
  failure_reported_ = true;
  return failure_;
}

void ChartJournal::Sync() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = written_;
  sync_now_ = true;
  wake_.notify_all();
  synced_.wait(lock, [&] { return failed_ || (synced_up_to_ >= target && !retiring_); });
}

void ChartJournal::SyncLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || sync_now_ || written_ > synced_up_to_; });
    if (failed_ || (written_ == synced_up_to_ && !retiring_)) {
      synced_up_to_ = written_;
      sync_now_ = false;
      synced_.notify_all();
      if (stopping_) return;
      continue;
    }
    // Let a burst of keys gather into one sync.
    if (!stopping_ && !sync_now_) {
      wake_.wait_for(lock, options_.sync_delay, [&] { return stopping_ || sync_now_; });
    }
    sync_now_ = false;
    const std::uint64_t target = written_;
    // The file stays open while the lock is released: a compaction that starts meanwhile only
    // moves it to retiring_, and only this thread ever closes a retiring file.
    LockedJournalFile* const file = current_.get();
    const bool hand_over = retiring_ != nullptr;
    lock.unlock();

    int error = fdatasync(file->fd()) == 0 ? 0 : errno;
    if (error == 0 && hand_over) {
      if (file->Rename(path_)) {
        SyncFolder(FolderOf(path_));
      } else {
        error = errno;
      }
    }

    lock.lock();
    if (error == 0 && hand_over) retiring_.reset();
    if (error != 0) Fail(error);
    synced_up_to_ = std::max(synced_up_to_, target);
    synced_.notify_all();
  }
}

}  // namespace quillforge
