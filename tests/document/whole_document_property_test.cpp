// Random sequences of every kind of change (steps, commits, Backspace, revisions, "new", opens
// of chart files, imports of simfiles, song edits, saves): undoing everything gives the start
// back (the chart, the file a save proposes, the export target, the song, the unsaved state),
// redoing everything the end, and a kill at any point followed by a restore gives the document
// as it was at the kill.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>

#include "document/chart_document.h"
#include "document/open_flow.h"
#include "storage/chart_file_reader.h"
#include "storage/file_paths.h"
#include "tests/support/press_key.h"
#include "tests/support/memory_song_store.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

// Answers every question of an open with yes and the first chart.
class Yes : public OpenQuestions {
 public:
  std::optional<std::size_t> ChooseChart(const std::vector<std::string>&) override { return 0; }
  bool MayReplace() override { return true; }
  bool ConfirmLosses(const std::string&) override { return true; }
};

std::string MeasureText(const MeasureBuffer& measure) {
  std::ostringstream out;
  out << "measure " << measure.measure_no << " steps";
  for (const StepMask mask : measure.steps) out << ' ' << int{mask};
  return out.str();
}

// Everything the document holds that the user would notice, as one text.
std::string Holdings(const ChartDocument& document, bool with_unsaved, bool with_file = true) {
  std::ostringstream out;
  out.precision(17);
  for (const std::string& line : document.chart().chart_lines) out << line << "\n";
  out << MeasureText(document.chart().measure) << "\n";
  if (with_file) out << "file [" << document.file_path() << "]\n";
  if (const std::optional<ExportTarget> target = document.export_target()) {
    out << "target [" << target->path << "] " << int(target->format) << " chart " << target->chart
        << " [" << target->difficulty_name << "] beside [" << target->chart_file << "]\n";
  }
  const ChartSong& song = document.song();
  out << "song [" << song.values.music << "] " << song.values.bpm << " " << song.values.offset;
  for (const BeatValue& change : song.bpm_changes) out << " bpm " << change.beat << "=" << change.value;
  for (const BeatValue& stop : song.stops) out << " stop " << stop.beat << "=" << stop.value;
  if (with_unsaved) out << (document.unsaved() ? "\nunsaved" : "\nclean");
  return out.str();
}

// The chart's content a save writes, which "unsaved" compares.
std::string Content(const ChartDocument& document) {
  std::string text;
  for (const std::string& line : document.chart().chart_lines) text += line + "\n";
  return text + MeasureText(document.chart().measure);
}

class Session {
 public:
  Session(std::uint32_t seed, const TempFolder& folder)
      : random_(seed), folder_(folder), document_(&store_) {
    document_.AttachJournal(
        ChartJournal::Create(folder_.PathOf("state"), document_.CurrentState()));
    saved_content_ = Content(document_);
  }

  ChartDocument& document() { return document_; }
  const std::string& saved_content() const { return saved_content_; }
  // A save is no change: the file it chose stays the one proposed through undo and redo.
  bool saved() const { return saved_; }

  // One random change of any kind.
  void Step() {
    const int kind = Pick(0, 99);
    if (kind < 55) {
      constexpr Key kKeys[] = {Key::kKeypad1, Key::kKeypad2, Key::kKeypad4, Key::kKeypad8,
                               Key::kKeypad9, Key::kKeypad5, Key::kKeypad0, Key::kUp,
                               Key::kDelete,  Key::kEnter,   Key::kEnter,   Key::kBackspace,
                               Key::kPageUp,  Key::kPageDown, Key::kHome,   Key::kEnd};
      testing::PressKey(document_, kKeys[Pick(0, std::size(kKeys) - 1)], {Pick(0, 3) == 0, false});
    } else if (kind < 65) {
      document_.SetSongValues({Pick(0, 1) == 0 ? "" : folder_.PathOf("m.ogg"),
                               60 + Pick(0, 12000) / 100.0, (Pick(0, 2000) - 1000) / 1000.0});
    } else if (kind < 75) {
      const std::string path = folder_.PathOf("chart" + std::to_string(Pick(0, 2)) + ".vlk");
      document_.AppendLineForSave();
      document_.Save(path);
      saved_content_ = Content(document_);
      saved_ = true;
    } else if (kind < 83) {
      const std::string path = folder_.PathOf("open" + std::to_string(opened_++) + ".vlk");
      std::string text;
      for (int measure = 1, lines = Pick(1, 4); measure <= lines; ++measure) {
        text += "#00" + std::to_string(measure) + ":" + std::to_string(Pick(0, 8)) + "000\r\n";
      }
      TempFolder::Write(path, text);
      if (Pick(0, 1) == 0) {
        TempFolder::Write(folder_.PathOf("open" + std::to_string(opened_ - 1) + ".sm"),
                          "#BPMS:0=" + std::to_string(Pick(60, 200)) + ",8=90;#STOPS:4=0.5;");
      }
      Open(path);
    } else if (kind < 93) {
      const std::string path = folder_.PathOf("song" + std::to_string(opened_++) + ".ssc");
      TempFolder::Write(path, "#VERSION:0.83;#BPMS:0=" + std::to_string(Pick(60, 200)) +
                                  ";#OFFSET:-0." + std::to_string(Pick(0, 9)) +
                                  ";#NOTEDATA:;#STEPSTYPE:dance-single;#DIFFICULTY:Hard;"
                                  "#METER:8;#NOTES:1000\n0100\n0010\n0001\n;");
      Open(path);
    } else {
      document_.New();
      saved_content_ = Content(document_);
    }
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  void Open(const std::string& path) {
    Yes yes;
    ASSERT_TRUE(OpenFile(document_, path, yes));
    saved_content_ = Content(document_);
  }

  std::mt19937 random_;
  const TempFolder& folder_;
  testing::MemorySongStore store_;
  ChartDocument document_;
  std::string saved_content_;
  bool saved_ = false;
  int opened_ = 0;
};

TEST(WholeDocumentProperty, UndoGivesTheStartRedoTheEndAndARestoreTheStateAtAKill) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    TempFolder folder;
    Session session(seed, folder);
    ChartDocument& document = session.document();
    const std::string start = Holdings(document, /*with_unsaved=*/false, /*with_file=*/false);
    const std::string start_file = document.file_path();
    const int steps = 20 + static_cast<int>(seed % 40);
    const int kill_at = static_cast<int>(seed * 7 % static_cast<std::uint32_t>(steps));
    for (int step = 0; step < steps; ++step) {
      session.Step();
      EXPECT_EQ(document.unsaved(), Content(document) != session.saved_content()) << step;
      if (step != kill_at) continue;
      // A kill: the journal as it is on disk now, restored into a new document.
      const std::string journal = document.journal()->path();
      const JournalReading reading = ReadJournal(TempFolder::Read(journal), journal);
      testing::MemorySongStore store;
      ChartDocument restored(&store);
      restored.Restore(reading.state);
      ChartDocument& live = document;
      EXPECT_EQ(Holdings(restored, true), Holdings(live, true)) << "restored at step " << step;
    }
    const std::string end = Holdings(document, true);
    while (document.history().CanUndo()) document.Undo();
    EXPECT_EQ(Holdings(document, false, false), start);
    if (!session.saved()) {
      EXPECT_EQ(document.file_path(), start_file);
    }
    EXPECT_EQ(document.unsaved(), Content(document) != session.saved_content());
    while (document.history().CanRedo()) document.Redo();
    EXPECT_EQ(Holdings(document, true), end);
  }
}

}  // namespace
}  // namespace quillforge
