// What the journal costs a key: one key release, and one Enter, through the window's event path
// with the journal on against the same without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/ratio_reporter.h"
#include "ui/quillforge_main.h"
#include "ui/window_definition.h"

namespace quillforge::bench {
namespace {

// A shown window whose document records into a journal in a scratch folder, or into none.
class JournalFixture {
 public:
  explicit JournalFixture(bool journal) {
    static const bool settings = (ApplyApplicationSettings(), true);
    (void)settings;
    window_ = std::make_unique<Tfrm_main>();
    if (journal) {
      char name[] = "/tmp/quillforge-bench-journal-XXXXXX";
      if (mkdtemp(name) == nullptr) std::abort();
      folder_ = name;
      window_->document().AttachJournal(
          ChartJournal::Create(folder_, window_->document().CurrentState()));
    }
    window_->show();
    QApplication::processEvents();
  }
  ~JournalFixture() {
    window_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // A press and a release of one key, as the window system delivers them.
  void Key(int key, quint32 scan_code, const char* text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, scan_code, 0, 0, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier, scan_code, 0, 0, text);
    QApplication::sendEvent(window_.get(), &press);
    QApplication::sendEvent(window_.get(), &release);
  }

 private:
  std::unique_ptr<Tfrm_main> window_;
  std::string folder_;
};

// Keypad 4 and 6 in turn: every key changes the measure, so every key is recorded.
void BM_StepKey(benchmark::State& state, bool journal) {
  JournalFixture fixture(journal);
  bool left = true;
  for (auto _ : state) {
    if (left) {
      fixture.Key(Qt::Key_4, 83, "4");
    } else {
      fixture.Key(Qt::Key_6, 85, "6");
    }
    left = !left;
  }
}
BENCHMARK_CAPTURE(BM_StepKey, journal_off, false);
BENCHMARK_CAPTURE(BM_StepKey, journal_on, true);

// Enter commits the measure as a chart line: the chart grows by a line a key.
void BM_EnterKey(benchmark::State& state, bool journal) {
  JournalFixture fixture(journal);
  for (auto _ : state) fixture.Key(Qt::Key_Enter, 104, "\r");
}
BENCHMARK_CAPTURE(BM_EnterKey, journal_off, false);
BENCHMARK_CAPTURE(BM_EnterKey, journal_on, true);

// The journal alone: one measure record, written and applied, against the bare write(2) of as
// many bytes at the end of a file (the floor every record pays).
std::string ScratchFolder() {
  char name[] = "/tmp/quillforge-bench-journal-XXXXXX";
  if (mkdtemp(name) == nullptr) std::abort();
  return name;
}

void BM_RecordMeasure(benchmark::State& state) {
  const std::string folder = ScratchFolder();
  {
    const auto journal = ChartJournal::Create(folder, JournalState{});
    MeasureBuffer measure;
    for (auto _ : state) {
      measure.steps[0] = measure.steps[0] == kLeft ? kRight : kLeft;
      journal->RecordMeasure(measure);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordMeasure);

// What every change records since undo: one change record, a step on the measure in progress.
void BM_RecordChange(benchmark::State& state) {
  const std::string folder = ScratchFolder();
  {
    const auto journal = ChartJournal::Create(folder, JournalState{});
    MeasureBuffer measure;
    for (auto _ : state) {
      measure.steps[0] = measure.steps[0] == kLeft ? kRight : kLeft;
      journal->RecordChange({}, &measure, true);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordChange);

void BM_AppendWrite(benchmark::State& state) {
  std::string record;
  AppendMeasureRecord(record, MeasureBuffer{});
  const std::string folder = ScratchFolder();
  const int fd = open((folder + "/file").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  for (auto _ : state) {
    if (write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
      std::abort();
    }
  }
  close(fd);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AppendWrite);

const int kRecordRatio = AddRatio({"BM_RecordMeasure", "BM_AppendWrite", 0});
const int kChangeRatio = AddRatio({"BM_RecordChange", "BM_AppendWrite", 0});
const int kStepKeyRatio = AddRatio({"BM_StepKey/journal_on", "BM_StepKey/journal_off", 1.2});
const int kEnterRatio = AddRatio({"BM_EnterKey/journal_on", "BM_EnterKey/journal_off", 1.2});

}  // namespace
}  // namespace quillforge::bench
