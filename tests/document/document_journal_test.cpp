// What the document records: after any mix of keys, saves, opens and "new", the journal replays to
// the chart as it stands, with the save dialog's last file and the unsaved mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "document/chart_document.h"
#include "document/chart_import.h"
#include "input/key_commands.h"
#include "storage/chart_file_reader.h"
#include "tests/support/press_key.h"
#include "tests/support/journal_state_text.h"
#include "tests/support/scripted_save_dialog.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::StateText;
using testing::TempFolder;

class DocumentJournalTest : public ::testing::Test {
 public:
  DocumentJournalTest() {
    document_.AttachJournal(ChartJournal::Create(temp_.PathOf("state"), document_.CurrentState()));
  }
  JournalState Replayed() const {
    const std::string path = document_journal()->path();
    return ReadJournal(TempFolder::Read(path), path).state;
  }
  const ChartJournal* document_journal() const {
    return const_cast<ChartDocument&>(document_).journal();
  }
  // The state the journal should give: the chart, the remembered file, and `unsaved`.
  JournalState Expected(bool unsaved) const {
    JournalState state = document_.CurrentState();
    state.unsaved = unsaved;
    return state;
  }
  void Press(Key key, bool ctrl = false) {
    testing::PressKey(document_, key, {ctrl, false});
  }

  TempFolder temp_;
  ChartDocument document_;
};

TEST_F(DocumentJournalTest, EachCommandLeavesItsMarkOnTheUnsavedState) {
  const std::string saved = temp_.PathOf("saved.txt");
  struct Step {
    const char* name;
    std::function<void(DocumentJournalTest&)> run;
    bool unsaved;
  };
  const std::vector<Step> steps = {
      {"a fresh start", [](DocumentJournalTest&) {}, false},
      {"the cursor moves", [](DocumentJournalTest& t) { t.Press(Key::kDown); }, false},
      {"an arrow", [](DocumentJournalTest& t) { t.Press(Key::kKeypad8); }, true},
      {"Enter", [](DocumentJournalTest& t) { t.Press(Key::kEnter); }, true},
      {"a cancelled save",
       [](DocumentJournalTest& t) {
         testing::ScriptedSaveDialog cancel(std::nullopt);
         testing::SaveThrough(t.document_, cancel);
       },
       true},
      {"a save",
       [&](DocumentJournalTest& t) {
         testing::ScriptedSaveDialog dialog(saved);
         testing::SaveThrough(t.document_, dialog);
       },
       false},
      {"the cursor moves after the save", [](DocumentJournalTest& t) { t.Press(Key::kUp); }, false},
      {"Backspace", [](DocumentJournalTest& t) { t.Press(Key::kBackspace); }, true},
      {"a save that fails",
       [&](DocumentJournalTest& t) {
         testing::ScriptedSaveDialog dialog(t.temp_.PathOf("missing/chart.txt"));
         EXPECT_THROW(testing::SaveThrough(t.document_, dialog), FileCreateError);
       },
       true},
      {"open", [&](DocumentJournalTest& t) { t.document_.Open(saved); }, false},
      {"an arrow in the opened chart", [](DocumentJournalTest& t) { t.Press(Key::kKeypad4); },
       true},
      {"Ctrl+Delete, which gives the opened chart back",
       [](DocumentJournalTest& t) { t.Press(Key::kDelete, true); }, false},
      {"new", [](DocumentJournalTest& t) { t.document_.New(); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run(*this);
    EXPECT_EQ(StateText(Replayed()), StateText(Expected(step.unsaved)));
  }
}

// An import is one change and one record; the song form's OK another; undoing the import brings
// back the file, the export target and the song it replaced, and a kill at any point restores
// them as they were.
TEST_F(DocumentJournalTest, AnImportAndASongEditAreOneRecordEachAndUndoBringsEverythingBack) {
  const auto records = [&] {
    return ReadJournal(TempFolder::Read(document_journal()->path()), "j").records;
  };
  const std::string simfile = temp_.PathOf("Song.ssc");
  TempFolder::Write(simfile, "#VERSION:0.83;#BPMS:0=150;#NOTEDATA:;#STEPSTYPE:dance-single;"
                             "#DIFFICULTY:Hard;#METER:8;#NOTES:1000\n0100\n0010\n0001\n;");
  Press(Key::kKeypad8);
  document_.SetSongValues({"", 99, 0.25});
  const JournalState before = document_.CurrentState();
  const SimfileForImport source = ReadSimfileForImport(simfile);
  std::size_t count = records();
  document_.TakeImport(source, 0, ImportChart(source.text, source.listing, 0, source.path).lines);
  EXPECT_EQ(records(), count + 1);
  EXPECT_EQ(document_.song().values.bpm, 150);
  ASSERT_TRUE(document_.export_target());
  EXPECT_EQ(StateText(Replayed()), StateText(document_.CurrentState()));

  count = records();
  document_.SetSongValues({"", 151, 0});
  EXPECT_EQ(records(), count + 1);
  EXPECT_EQ(StateText(Replayed()), StateText(document_.CurrentState()));

  document_.Undo();  // the song
  document_.Undo();  // the import
  EXPECT_EQ(StateText(document_.CurrentState()), StateText(before));
  EXPECT_EQ(document_.export_target(), std::nullopt);
  EXPECT_EQ(StateText(Replayed()), StateText(before));
}

// A key that changes nothing leaves no record and no change to undo: on an empty chart, with
// the cursor on row 1, Backspace too.
TEST_F(DocumentJournalTest, AKeyThatChangesNothingRecordsNothing) {
  const auto journal_size = [&] { return TempFolder::Read(document_journal()->path()).size(); };
  const std::size_t start = journal_size();
  for (const Key key : {Key::kBackspace, Key::kUp, Key::kPageUp, Key::kHome, Key::kEnd,
                        Key::kKeypad5, Key::kDelete}) {
    Press(key);
    Press(key, /*ctrl=*/true);
  }
  EXPECT_EQ(journal_size(), start);
  EXPECT_EQ(document_.history().size(), 0u);
}

// The chart is unsaved exactly when it differs from the last save, open or "new", however it
// got there. The journal's mark follows, and with it whether the next start offers the work back
// and whether the journal goes when the editor ends.
TEST(DocumentUnsavedTest, TheChartIsUnsavedExactlyWhenItDiffersFromTheLastSave) {
  TempFolder temp;
  const std::string hand_made = temp.PathOf("hand-made.txt");
  TempFolder::Write(hand_made, "#002:4000\r\n#001:4000\r\n#003:0000\r\n");
  const auto keys = [](ChartDocument& document, std::initializer_list<Key> keys) {
    for (const Key key : keys) testing::PressKey(document, key);
  };
  const auto undo = [](ChartDocument& document) {
    testing::PressKey(document, Key::kLetterZ, {.ctrl = true});
  };
  const auto save = [&](ChartDocument& document) {
    testing::ScriptedSaveDialog dialog(temp.PathOf("saved.txt"));
    testing::SaveThrough(document, dialog);
  };
  const struct {
    const char* name;
    std::function<void(ChartDocument&)> work;
    bool unsaved;
  } rows[] = {
      {"Enter and Backspace after a save give the saved chart back",
       [&](ChartDocument& d) {
         keys(d, {Key::kKeypad8, Key::kEnter});
         save(d);
         keys(d, {Key::kEnter, Key::kBackspace});
       },
       false},
      {"undone back to the save",
       [&](ChartDocument& d) {
         keys(d, {Key::kKeypad8});
         save(d);
         keys(d, {Key::kKeypad2});
         undo(d);
       },
       false},
      {"an arrow put and taken away again by hand",
       [&](ChartDocument& d) {
         save(d);
         keys(d, {Key::kKeypad8, Key::kUp, Key::kKeypad5});
       },
       false},
      {"undone back to an earlier save",
       [&](ChartDocument& d) {
         keys(d, {Key::kKeypad8});
         save(d);
         keys(d, {Key::kKeypad2});
         save(d);
         undo(d);
         undo(d);
       },
       true},
      {"another arrow after the save",
       [&](ChartDocument& d) {
         save(d);
         keys(d, {Key::kKeypad8, Key::kUp, Key::kKeypad2});
       },
       true},
      {"the opened lines typed again in another order",
       [&](ChartDocument& d) {
         d.Open(hand_made);
         keys(d, {Key::kBackspace, Key::kBackspace, Key::kKeypad8, Key::kEnter, Key::kKeypad8,
                  Key::kEnter});
       },
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string journal;
    {
      ChartDocument document;
      document.AttachJournal(ChartJournal::Create(temp.PathOf("state"), document.CurrentState()));
      row.work(document);
      EXPECT_EQ(document.unsaved(), row.unsaved);
      journal = document.journal()->path();
      const JournalState replayed = ReadJournal(TempFolder::Read(journal), journal).state;
      EXPECT_EQ(replayed.unsaved, row.unsaved);
      // What the next start would offer back, were the editor killed now.
      EXPECT_EQ(replayed.HoldsUnsavedWork(), row.unsaved);
    }
    EXPECT_EQ(std::filesystem::exists(journal), row.unsaved);
  }
}

// Any sequence of keys and document commands, replayed from the file, gives the chart back.
TEST_F(DocumentJournalTest, RandomWorkReplaysToTheChartAsItStands) {
  const std::vector<Key> keys = {
      Key::kKeypad0,   Key::kKeypad1,      Key::kKeypad2,   Key::kKeypad3, Key::kKeypad4,
      Key::kKeypad5,   Key::kKeypad6,      Key::kKeypad7,   Key::kKeypad8, Key::kKeypad9,
      Key::kKeypadAdd, Key::kKeypadDivide, Key::kBackspace, Key::kEnter,   Key::kSpace,
      Key::kUp,        Key::kDown,         Key::kDelete,    Key::kOther};
  std::mt19937 random(2024);
  int saves = 0;
  for (int step = 0; step < 2000; ++step) {
    const int choice = static_cast<int>(random() % 200);
    if (choice == 0) {
      document_.New();
    } else if (choice < 3) {
      const std::string path = temp_.PathOf("chart-" + std::to_string(saves++) + ".txt");
      testing::ScriptedSaveDialog dialog(random() % 3 == 0 ? std::nullopt
                                                           : std::optional<std::string>(path));
      testing::SaveThrough(document_, dialog);
      if (std::filesystem::exists(path) && random() % 2 == 0) document_.Open(path);
    } else {
      // Enter less often than in real typing would take the chart nowhere; keep it busy.
      Press(keys[random() % keys.size()], random() % 3 == 0);
    }
    const JournalState replayed = Replayed();
    ASSERT_EQ(replayed.chart.chart_lines, document_.chart().chart_lines) << "step " << step;
    ASSERT_EQ(testing::MeasureText(replayed.chart.measure), testing::MeasureText(document_.chart().measure));
    ASSERT_EQ(replayed.save_file, document_.CurrentState().save_file);
  }
  EXPECT_GT(saves, 5);
}

TEST_F(DocumentJournalTest, FilesAreRecordedByTheirAbsolutePath) {
  const std::string folder = temp_.PathOf("charts");
  std::filesystem::create_directory(folder);
  TempFolder::Write(folder + "/a.vlk", "#001:4000\r\n");
  const std::filesystem::path old_folder = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  document_.Open("a.vlk");
  std::filesystem::current_path(old_folder);
  EXPECT_EQ(document_.file_path(), "a.vlk");
  EXPECT_EQ(Replayed().save_file, folder + "/a.vlk");
}

}  // namespace
}  // namespace quillforge
