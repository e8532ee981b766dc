// Opening a saved chart restores the state just before that save: checked over random editing
// sessions rather than a handful of examples, each made of keys and saves through the document.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "document/chart_document.h"
#include "storage/chart_file_reader.h"
#include "tests/support/press_key.h"

namespace quillforge {
namespace {

constexpr const char* kFileName = "chart.vlk";

// A chart with its document, as the window holds them.
struct Editor {
  Editor() = default;
  explicit Editor(const Chart& start) : document(start) {}
  ChartDocument document;
};

// The save's line appended through the document, and the text the save writes with it. No
// file is written: thousands of sessions, each with several saves, would otherwise wait for as
// many fsyncs (the write itself is atomic_file_writer_test's).
std::string Save(ChartDocument& document) {
  document.AppendLineForSave();
  return ChartFileText(document.chart().chart_lines);
}

// What an open of a file holding the text gives (Open without the read).
void Open(ChartDocument& document, const std::string& text) {
  document.ReplaceChart(ParseChartFileText(text, kFileName), kFileName);
}

// One random editing step of the kinds the keys and the buttons make, saves included.
void RandomStep(ChartDocument& document, std::mt19937& random) {
  constexpr Key kPlaced[] = {Key::kKeypad4,   Key::kKeypad2,      Key::kKeypad8, Key::kKeypad6,
                             Key::kKeypad7,   Key::kKeypad9,      Key::kKeypad1, Key::kKeypad3,
                             Key::kKeypadAdd, Key::kKeypadDivide, Key::kKeypad5};
  const auto press = [&](Key key, bool ctrl) { testing::PressKey(document, key, {.ctrl = ctrl}); };
  switch (random() % 12) {
    case 0:
    case 1:
    case 2:
    case 3: {
      const Key key = kPlaced[random() % std::size(kPlaced)];
      press(key, random() % 2 == 0);
      break;
    }
    case 4:
      press(Key::kDown, false);  // the next eighth-note row
      break;
    case 5:
      press(Key::kDown, true);  // the next row
      break;
    case 6:
      press(Key::kUp, random() % 2 == 0);
      break;
    case 7:
      press(Key::kDelete, true);  // the whole measure
      break;
    case 8:
    case 9:
      press(Key::kEnter, false);
      break;
    case 10:
      press(Key::kBackspace, false);
      break;
    case 11:
      Save(document);
      break;
  }
}

// A session from an empty chart, now and then far along, where the numbers grow wider.
void RandomSession(ChartDocument& document, std::mt19937& random) {
  const std::int32_t starts[] = {1, 1, 1, 995, 2147483640};
  const std::int32_t start = starts[random() % std::size(starts)];
  if (start != 1) Open(document, "#" + std::to_string(start) + ":0000\r\n");
  const int steps = static_cast<int>(random() % 80);
  for (int i = 0; i < steps; ++i) RandomStep(document, random);
}

TEST(OpenSave, OpeningAFileAndSavingItAgainWritesTheSameBytes) {
  std::mt19937 random(2024);
  for (int session = 0; session < 3000; ++session) {
    Editor edited;
    RandomSession(edited.document, random);
    const std::string saved = Save(edited.document);
    Editor opened;
    Open(opened.document, saved);
    ASSERT_EQ(Save(opened.document), saved) << "session " << session;
  }
}

TEST(OpenSave, GoingOnAfterOpeningGivesTheFileThatGoingOnWithoutClosingGives) {
  std::mt19937 random(99);
  for (int session = 0; session < 3000; ++session) {
    Editor kept;
    RandomSession(kept.document, random);
    // The file restores the chart as it was before its save, the cursor on row 1.
    Chart before_save_chart = kept.document.chart();
    before_save_chart.measure.cursor_row = 1;
    Editor before_save(before_save_chart);
    Editor opened;
    Open(opened.document, Save(kept.document));
    ASSERT_EQ(opened.document.chart().chart_lines, before_save.document.chart().chart_lines) << "session " << session;
    ASSERT_EQ(opened.document.chart().measure.steps, before_save.document.chart().measure.steps) << "session " << session;
    ASSERT_EQ(opened.document.chart().measure.measure_no, before_save.document.chart().measure.measure_no)
        << "session " << session;

    // The same keys, Enters, Backspaces and saves on both.
    const unsigned seed = random();
    std::mt19937 going_on(seed);
    std::mt19937 going_on_again(seed);
    for (int i = 0; i < 60; ++i) {
      RandomStep(before_save.document, going_on);
      RandomStep(opened.document, going_on_again);
    }
    ASSERT_EQ(Save(opened.document), Save(before_save.document)) << "session " << session;
  }
}

}  // namespace
}  // namespace quillforge
