// Which measures the document says a change touched: a view that draws again only those stays
// the chart, whatever keys come.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "document/chart_document.h"
#include "tests/support/press_key.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::PressKey;
using testing::TempFolder;

// Checks that what TakeChanges tells after an edit is enough for a partial redraw. A table gives
// the exact measures expected for single keys, a second test covers changes that replace the whole
// chart, and a random walk patches its own copy from what was told and compares it with a full
// read. A take also clears what was gathered, so the open's changes are taken before those of the
// keys are looked at.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.ctrl = true};

struct Press {
  Key key;
  KeyModifiers modifiers = kNone;
};

struct TouchCase {
  const char* name;
  std::vector<Press> before;  // not looked at
  std::vector<Press> keys;
  // Compared as a set, so the order in which the document tells the numbers, or a number told
  // twice, makes no difference.
  std::set<std::int32_t> measures;
  bool every = false;
};

// The chart opened for every case: measures 1, 2 and 4 hold lines, 5 is in progress.
constexpr const char* kChartText = "#001:4000\r\n#002:1000\r\n#004:8000\r\n#005:0000\r\n";

const TouchCase kTouchCases[] = {
    {"a step on the measure in progress", {}, {{Key::kKeypad8}}, {5}},
    {"a step on a committed measure", {{Key::kPageUp}, {Key::kPageUp}}, {{Key::kKeypad8}}, {3}},
    {"paging touches no measure", {}, {{Key::kPageUp}, {Key::kHome}}, {}},
    {"a cursor move touches no measure", {}, {{Key::kDown}}, {}},
    {"a commit: the measure and the next", {{Key::kKeypad4}}, {{Key::kEnter}}, {5, 6}},
    {"a take-back: the line taken and the measure before", {}, {{Key::kBackspace}}, {4, 5}},
    {"undo of a step on another measure", {{Key::kHome}, {Key::kKeypad2}, {Key::kEnd}},
     {{Key::kLetterZ, kCtrl}}, {1}},
    {"undo of a commit", {{Key::kEnter}}, {{Key::kLetterZ, kCtrl}}, {5, 6}},
    {"Backspace on measure 1 takes every line", {{Key::kHome}, {Key::kBackspace}},
     {{Key::kLetterZ, kCtrl}}, {}, true},
};

TEST(MeasureChanges, EachChangeTellsTheMeasuresItTouched) {
  for (const TouchCase& test : kTouchCases) {
    SCOPED_TRACE(test.name);
    TempFolder temp;
    TempFolder::Write(temp.PathOf("c.vlk"), kChartText);
    ChartDocument document;
    document.Open(temp.PathOf("c.vlk"));
    for (const Press& press : test.before) PressKey(document, press.key, press.modifiers);
    // This take swallows the open and the before keys together, which leaves only the effect of
    // the case's own keys for the next one.
    ASSERT_TRUE(document.TakeChanges().every_measure);  // the open
    for (const Press& press : test.keys) PressKey(document, press.key, press.modifiers);
    const DocumentChanges changes = document.TakeChanges();
    EXPECT_EQ(changes.every_measure, test.every);
    EXPECT_EQ(std::set(changes.measures.begin(), changes.measures.end()), test.measures);
  }
}

TEST(MeasureChanges, OpenNewAndRestoreTouchEveryMeasure) {
  TempFolder temp;
  TempFolder::Write(temp.PathOf("c.vlk"), kChartText);
  ChartDocument document;
  document.Open(temp.PathOf("c.vlk"));
  EXPECT_TRUE(document.TakeChanges().every_measure);
  EXPECT_FALSE(document.TakeChanges().every_measure);  // told once
  document.New();
  EXPECT_TRUE(document.TakeChanges().every_measure);
  document.Restore(document.CurrentState());
  EXPECT_TRUE(document.TakeChanges().every_measure);
}

// The steps of every measure 1 .. the measure in progress, as the editor shows them.
std::vector<std::array<StepMask, kRowsPerMeasure>> AllSteps(ChartDocument& document) {
  std::vector<std::array<StepMask, kRowsPerMeasure>> steps;
  // With 5 in progress this gives five entries, measure n at index n - 1. A measure without a
  // line, such as 3 in kChartText, has its entry too.
  for (std::int32_t n = 1; n <= document.chart().measure.measure_no; ++n) {
    steps.push_back(document.StepsOfMeasure(n));
  }
  return steps;
}

TEST(MeasureChanges, AViewThatDrawsOnlyTheMeasuresToldStaysTheChart) {
  const Press keys[] = {
      {Key::kKeypad8},  {Key::kKeypad4},   {Key::kKeypad9, kCtrl}, {Key::kKeypad5},
      {Key::kDelete},   {Key::kDelete, kCtrl}, {Key::kEnter},     {Key::kBackspace},
      {Key::kPageUp},   {Key::kPageDown},  {Key::kHome},          {Key::kEnd},
      {Key::kLetterZ, kCtrl}, {Key::kLetterY, kCtrl}, {Key::kDown}, {Key::kUp},
  };
  // The fixed seed gives the same keys each time, so the run and key in a failure message can be
  // reached again. The runs share this one generator, so a later run depends on the draws of those
  // before it.
  std::mt19937 random(29);
  for (int run = 0; run < 50; ++run) {
    TempFolder temp;
    TempFolder::Write(temp.PathOf("c.vlk"), kChartText);
    ChartDocument document;
    document.Open(temp.PathOf("c.vlk"));
    document.TakeChanges();
    std::vector<std::array<StepMask, kRowsPerMeasure>> view = AllSteps(document);
    for (int step = 0; step < 60; ++step) {
      const Press& press = keys[random() % std::size(keys)];
      PressKey(document, press.key, press.modifiers);
      const DocumentChanges changes = document.TakeChanges();
      const auto count = static_cast<std::size_t>(document.chart().measure.measure_no);
      if (changes.every_measure) {
        view = AllSteps(document);
        continue;
      }
      // Grown before patching, and not yet shrunk: after a commit from 5 to 6 the entry for
      // measure 6 must exist, and after a take-back from 5 to 4 the told measure 5 still has a
      // place until the last resize cuts it off.
      view.resize(std::max(view.size(), count));
      for (const std::int32_t n : changes.measures) {
        if (n >= 1 && static_cast<std::size_t>(n) <= view.size()) {
          view[static_cast<std::size_t>(n) - 1] = document.StepsOfMeasure(n);
        }
      }
      view.resize(count);
      // Compared key by key, so the first change that was told incompletely stops the test at the
      // key that made it.
      ASSERT_EQ(view, AllSteps(document)) << "run " << run << ", key " << step;
    }
  }
}

}  // namespace
}  // namespace quillforge
