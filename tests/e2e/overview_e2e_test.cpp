// The overview on a real X server: Ctrl+G shows it beside the editor, a key typed in the editor
// changes the overview at that measure, a click on a measure shows it in the editor, and the
// editor keeps the keyboard throughout, with a window manager too.
#include <QImage>
#include <thread>

#include "overview/overview_layout.h"
#include "tests/e2e/e2e_fixture.h"

namespace quillforge::e2e {
namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);

// Without a window manager the overview's client area stands where xdotool says, so its
// measures can be found pixel by pixel.
class OverviewE2eTest : public EditorTest {
 protected:

  // Measures 1 to 4 with an arrow each, 5 in progress; the editor opens it.
  void BeforeTheEditorStarts() override {
    std::ofstream(PathOf("c.vlk"), std::ios::binary)
        << "#001:1000\r\n#002:2000\r\n#003:4000\r\n#004:8000\r\n#005:0000\r\n";
  }
  void StartWithChart() {
    editor_.reset();
    editor_ = std::make_unique<EditorWindow>(
        *display_, folder_.string(),
        EditorStart{state_home_.string(), config_home_.string(), StartAnswer::kNoQuestion, 1,
                    {"c.vlk"}});
  }

  std::string Focused() const {
    std::string id = display_->Xdotool({"getwindowfocus"});
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }
  int Geometry(const std::string& id, const std::string& name) const {
    return GeometryValue(display_->Xdotool({"getwindowgeometry", "--shell", id}), name);
  }
  // Where measure_no stands in the overview's client area, as it places measures at scale 1.
  overview_layout::Box MeasureBox(const std::string& overview, std::int32_t measure_no) const {
    using namespace overview_layout;
    const int room = Geometry(overview, "HEIGHT") - kStripHeight - kStripGap;
    const Placement placement{.first = 1, .per_column = std::max(1, room / kMeasurePitch)};
    return placement.MeasureBox(measure_no);
  }
  QImage GrabMeasure(const std::string& overview, std::int32_t measure_no) const {
    const overview_layout::Box box = MeasureBox(overview, measure_no);
    return display_->Grab(Geometry(overview, "X") + box.left, Geometry(overview, "Y") + box.top,
                          box.width, box.height);
  }
  // Waits until grab() is no longer `before`; returns what it shows then.
  template <typename Grab>
  static QImage WaitForOtherThan(const QImage& before, Grab grab) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    QImage now = grab();
    while (now == before && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      now = grab();
    }
    return now;
  }
  // Ctrl+G typed into the editor; the overview's window, empty when none shows.
  std::string OpenOverview() {
    display_->Xdotool({"keydown", "ctrl", "key", "g", "keyup", "ctrl"});
    return editor_->WaitForDialog("譜面の全体");
  }
  static QImage Label(const QImage& editor) {
    return editor.copy(layout::kMeasureLabel.x, layout::kMeasureLabel.y, 48, 14);
  }
};

TEST_F(OverviewE2eTest, CtrlGShowsTheChartAndTheEditorKeepsTheKeys) {
  StartWithChart();
  const std::string editor = editor_->window_id();
  ASSERT_EQ(Focused(), editor);
  const std::string overview = OpenOverview();
  ASSERT_FALSE(overview.empty()) << "no overview";
  EXPECT_EQ(Focused(), editor);

  // Measure 5, in progress and on show, is framed once the overview has painted.
  const auto frame_pixel = [&] {
    const overview_layout::Box five = MeasureBox(overview, 5);
    return display_->Grab(Geometry(overview, "X") + five.left - 1,
                          Geometry(overview, "Y") + five.top + 4, 1, 1).pixel(0, 0) & 0xFFFFFF;
  };
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (frame_pixel() != (kWhite & 0xFFFFFF) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(frame_pixel(), kWhite & 0xFFFFFF);

  // A key typed in the editor changes the overview's pixels at that measure, and no other's.
  const QImage five = GrabMeasure(overview, 5);
  const QImage two = GrabMeasure(overview, 2);
  editor_->Keys({"KP_Left"});
  EXPECT_NE(WaitForOtherThan(five, [&] { return GrabMeasure(overview, 5); }), five);
  EXPECT_EQ(GrabMeasure(overview, 2), two);

  // A click on measure 3 shows it in the editor; the editor keeps the keyboard.
  const QImage before_click = editor_->Grab();
  const overview_layout::Box three = MeasureBox(overview, 3);
  display_->Xdotool({"mousemove", "--window", overview, std::to_string(three.left + 5),
                     std::to_string(three.top + 10), "click", "1"});
  const QImage clicked = WaitForOtherThan(before_click, [&] { return editor_->Grab(); });
  EXPECT_NE(Label(clicked), Label(before_click));
  EXPECT_EQ(Focused(), editor);
  // The key that follows reaches the chart, on measure 3.
  const QImage three_before = GrabMeasure(overview, 3);
  editor_->Keys({"KP_Right"});
  EXPECT_NE(WaitForOtherThan(three_before, [&] { return GrabMeasure(overview, 3); }),
            three_before);

  // The label the click showed is measure 3's, as paging shows it.
  editor_->Keys({"End"});
  const QImage at_end = WaitForOtherThan(clicked, [&] { return editor_->Grab(); });
  ASSERT_NE(Label(at_end), Label(clicked));
  editor_->Keys({"Home", "Next", "Next"});
  const auto paged_until = std::chrono::steady_clock::now() + kPatience;
  while (Label(editor_->Grab()) != Label(clicked) && std::chrono::steady_clock::now() < paged_until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Label(editor_->Grab()), Label(clicked));

  // Ctrl+G again closes it; the chart holds both keys.
  display_->Xdotool({"keydown", "ctrl", "key", "g", "keyup", "ctrl"});
  editor_->WaitUntilGone("譜面の全体");
  SaveAs("typed.vlk");
  EXPECT_EQ(Read(PathOf("typed.vlk")),
            "#001:1000\r\n#002:2000\r\n#003:c000\r\n#004:8000\r\n#005:1000\r\n");
}

// Under a window manager, which decides what gets the focus when a window maps or is clicked.
class OverviewWithWindowManagerE2eTest : public OverviewE2eTest {
 protected:
  static void SetUpTestSuite() { StartDisplay(true); }
};

TEST_F(OverviewWithWindowManagerE2eTest, TheEditorKeepsTheFocusWhenTheOverviewShowsAndIsClicked) {
  StartWithChart();
  const std::string editor = editor_->window_id();
  ASSERT_EQ(Focused(), editor);
  const std::string overview = OpenOverview();
  ASSERT_FALSE(overview.empty()) << "no overview";
  EXPECT_EQ(Focused(), editor);
  // Anywhere on its measures: some measure or none, the focus stays.
  display_->Xdotool({"mousemove", "--window", overview, "40", "120", "click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(Focused(), editor);
  // A key typed now reaches the chart.
  display_->Xdotool({"keydown", "ctrl", "key", "g", "keyup", "ctrl"});
  editor_->WaitUntilGone("譜面の全体");
  editor_->Keys({"End", "KP_Down"});
  SaveAs("typed.vlk");
  EXPECT_EQ(Read(PathOf("typed.vlk")),
            "#001:1000\r\n#002:2000\r\n#003:4000\r\n#004:8000\r\n#005:2000\r\n");
}

}  // namespace
}  // namespace quillforge::e2e
