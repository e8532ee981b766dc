// The running editor's journal: every change to the chart, appended at once, synced shortly after.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "storage/journal_files.h"
#include "storage/journal_record.h"

namespace quillforge {

struct JournalOptions {
  // The journal is rewritten as one snapshot once it passes this size and twice the size of its
  // last snapshot, so it never grows far beyond what restoring needs.
  std::uint64_t compact_at = std::uint64_t{256} << 10;
  // How long the sync waits after the first change that needs it, so that a burst of keys
  // costs one sync. A change reaches the disk at the latest about this plus one sync later.
  std::chrono::milliseconds sync_delay{200};
};

// Each record goes to the file with one write(2) on the caller's thread, so it survives a killed
// process at once; a background thread makes it durable with fdatasync, never the caller. A
// write or sync that fails stops the journal for the rest of the run and leaves a message for the
// user (TakeFailure); the records keep updating state(), so editing goes on unaffected.
class ChartJournal {
 public:
  // Creates a new locked journal in the folder that begins with a snapshot of `start`. Throws
  // JournalError with the user's message when the folder or the file cannot be made or written.
  static std::unique_ptr<ChartJournal> Create(const std::string& folder, const JournalState& start,
                                              JournalOptions options = {});
  // Syncs what is pending; removes the journal unless it holds unsaved work, which the next
  // start then offers back.
  ~ChartJournal();
  ChartJournal(const ChartJournal&) = delete;
  ChartJournal& operator=(const ChartJournal&) = delete;

  // The state in its whole: restored work.
  void RecordSnapshot(const JournalState& state);
  void RecordOpen(const std::string& path, const Chart& chart);
  void RecordNew();
  void RecordMeasure(const MeasureBuffer& measure);
  void RecordSaveFile(const std::string& path);
  void RecordSaved(const std::string& path);
  void RecordSimfile(const JournalSimfile& simfile);
  void RecordSong(const JournalSong& song);
  void RecordChange(const LineSplice& lines, const MeasureBuffer* measure, bool unsaved);

  // Waits until everything recorded so far is synced (or the journal has failed).
  void Sync();

  // What replaying the journal gives now.
  const JournalState& state() const { return state_; }
  const std::string& path() const { return path_; }
  // The failure's message the first time it is asked for after a failure; nothing otherwise.
  std::optional<std::string> TakeFailure();

 private:
  ChartJournal(LockedJournalFile file, const JournalState& start, std::uint64_t size,
               JournalOptions options);

  // Writes the record in buffer_, applies it to state_ and clears buffer_.
  void Append();
  void StartCompaction();
  void Fail(int error);
  void SyncLoop();

  const JournalOptions options_;
  const std::string path_;
  JournalState state_;
  std::string buffer_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  std::condition_variable synced_;
  // The file records go to: the journal, or its compacted successor until that is renamed.
  std::unique_ptr<LockedJournalFile> current_;
  // The journal while its compacted successor waits for its sync and rename.
  std::unique_ptr<LockedJournalFile> retiring_;
  std::uint64_t size_ = 0;
  std::uint64_t compact_at_ = 0;
  std::uint64_t written_ = 0;  // records written, counted
  std::uint64_t synced_up_to_ = 0;
  bool sync_now_ = false;
  bool stopping_ = false;
  bool failed_ = false;
  bool failure_reported_ = false;
  std::string failure_;
  std::thread syncer_;
};

}  // namespace quillforge
