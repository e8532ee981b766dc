// Offering unsaved work back at start, and starting this run's journal.
#include "document/recovery.h"

#include <optional>
#include <vector>

#include "storage/atomic_file_writer.h"
#include "storage/journal_files.h"

namespace quillforge {
namespace {

struct Offer {
  OrphanJournal* orphan;
  JournalReading reading;
};

// A journal with damage in it is set aside rather than removed: what follows the damage is
// unreadable to us, not necessarily lost.
void Retire(OrphanJournal& orphan, const JournalReading& reading) {
  if (reading.damaged) {
    SetJournalAside(orphan, JournalRefusal::kDamaged, {});
  } else {
    RemoveJournal(orphan);
  }
}

std::string DamageNote(const std::string& journal_path, const std::string& where_it_went) {
  return "復元用の記録 " + journal_path + " は途中が壊れていたので, 壊れた所より前までを" +
         where_it_went;
}

// Everything the "save" command would write: the lines and the measure in progress.
std::string KeepAsChartFile(const std::string& folder, const OrphanJournal& orphan,
                            const JournalState& state) {
  ChartLines lines = state.chart.chart_lines;
  AddMeasureLine(state.chart.measure, lines);
  const std::string path = KeptChartPath(folder, orphan.modified.tv_sec);
  AtomicFileWriter().WriteText(path, ChartFileText(lines));
  return path;
}

}  // namespace

void StartRecovery(ChartDocument& document, const std::string& folder, RecoveryPrompts& prompts,
                   JournalOptions options) {
  ClaimedJournals claimed = ClaimOrphanJournals(folder);
  std::vector<std::string> messages = std::move(claimed.messages);
  std::optional<Offer> offer;
  for (OrphanJournal& orphan : claimed.orphans) {
    // Each journal refused is set aside, so that it is named once and never read again.
    std::string bytes;
    try {
      bytes = ReadClaimedJournal(orphan);
    } catch (const JournalError& error) {
      messages.push_back(SetJournalAside(orphan, JournalRefusal::kUnreadable, error.what()));
      continue;
    }
    JournalReading reading;
    try {
      reading = ReadJournal(bytes, orphan.file.path());
    } catch (const NewerJournalError& error) {
      messages.push_back(SetJournalAside(orphan, JournalRefusal::kNewer, error.what()));
      continue;
    } catch (const JournalError& error) {
      messages.push_back(SetJournalAside(orphan, JournalRefusal::kNotAJournal, error.what()));
      continue;
    }
    if (!reading.state.HoldsUnsavedWork()) {
      Retire(orphan, reading);
      if (reading.damaged) {
        messages.push_back(
            "復元用の記録 " + orphan.file.path() +
            " は途中が壊れていましたが, 壊れた所より前に保存していない脚譜はありませんでした");
      }
    } else if (!offer) {
      offer = Offer{&orphan, std::move(reading)};
    }
  }

  try {
    document.AttachJournal(ChartJournal::Create(folder, document.CurrentState(), options));
  } catch (const JournalError& error) {
    messages.push_back(error.what());
  }

  if (offer) {
    OrphanJournal& orphan = *offer->orphan;
    const JournalReading& reading = offer->reading;
    if (prompts.AskRestore()) {
      document.Restore(reading.state);
      // The old journal goes only once the new one holds its work on the disk.
      ChartJournal* journal = document.journal();
      if (journal != nullptr) journal->Sync();
      if (const std::optional<std::string> failure = document.TakeJournalFailure()) {
        messages.push_back(*failure);
      } else if (journal != nullptr) {
        Retire(orphan, reading);
      }
      if (reading.damaged) messages.push_back(DamageNote(orphan.file.path(), "復元しました"));
    } else {
      try {
        const std::string kept = KeepAsChartFile(folder, orphan, reading.state);
        Retire(orphan, reading);
        if (reading.damaged) {
          messages.push_back(DamageNote(orphan.file.path(), " " + kept + " に残しました"));
        }
      } catch (const std::exception& error) {
        messages.push_back(error.what());
      }
    }
  }
  for (const std::string& message : messages) prompts.ShowError(message);
}

}  // namespace quillforge
