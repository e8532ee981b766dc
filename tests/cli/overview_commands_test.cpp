// "quillforge render" and "quillforge stats" as a user runs them, without a display: what they
// print, the picture they write, and their exit codes.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "overview/overview_layout.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

using testing::ProgramRun;

// Runs render and stats as separate processes inside a temporary folder and checks their output,
// messages, exit codes and the picture. The charts are small enough to work out the figures by
// hand. A simfile with the chart's base name supplies the song's timing when it is present, and
// one that cannot be read costs only the figures that depend on time. Refused runs must also leave
// the chart and the simfile with the bytes they had.
ProgramRun RunProgram(const std::string& folder, const QStringList& arguments) {
  return testing::RunProgramWithoutDisplay(arguments, folder);
}

// Measures 1, 2 and 4 are streams, 3 holds a jump on row 1 and a hand on row 9; 5 is in
// progress. At 120 BPM each lasts 2 s: 16 steps are 8 a second, measure 3's 5 steps 2.5.
constexpr const char* kChart =
    "#001:1111111111111111\r\n#002:1111111111111111\r\n#003:3070\r\n#004:1111111111111111\r\n"
    "#005:0000\r\n";

// A simfile beside the chart that the strict reader refuses.
constexpr const char* kRefusedSimfile = "#TITLE:x;\r\n#OFFSET:abc;\r\n#BPMS:0=120;\r\n";

// No simfile lies beside the chart, and the figures match 120 BPM: five measures of 2 seconds make
// 10. Steps are 3 x 16 for the streams plus 2 + 3 for the jump and the hand, 53 in all, on 48 + 2
// = 50 rows. The measures' rates are 8, 8, 2.5, 8 and 0, so the median is 8 whether or not the
// empty measure counts. The breakdown 2 (1) 1 reads as two stream measures, one other, then one
// more, which gives 3 stream measures.
TEST(StatsCommand, PrintsTheFiguresAsLinesAndAsJson) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), kChart);
  const ProgramRun text = RunProgram(folder.path().string(), {"stats", "c.vlk"});
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_EQ(text.errors, "");
  EXPECT_EQ(text.out,
            "小節数: 5\nｽﾃｯﾌﾟ数: 53\nｽﾃｯﾌﾟのある行: 50\n同時踏み: 1\n手 (3 つ以上): 1\n"
            "長さ: 10.00 秒\n最大密度: 8.00 ｽﾃｯﾌﾟ/秒\n密度の中央値: 8.00 ｽﾃｯﾌﾟ/秒\n"
            "ｽﾄﾘｰﾑ: 2 (1) 1\nｽﾄﾘｰﾑの小節数: 3\n");
  const ProgramRun json = RunProgram(folder.path().string(), {"stats", "c.vlk", "--json"});
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_EQ(json.out,
            "{\"breakdown\":\"2 (1) 1\",\"hands\":1,\"jumps\":1,\"measures\":5,\"median_nps\":8,"
            "\"peak_nps\":8,\"rows\":50,\"seconds\":10,\"steps\":53,\"stream_measures\":3}\n");
}

TEST(StatsCommand, ASongThatCannotBeReadLeavesTheLengthAndRatesUnknownAndSaysWhy) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), kChart);
  TempFolder::Write(folder.PathOf("c.sm"), kRefusedSimfile);
  // The faulty tag is on the simfile's second line. Its BPM is readable, but the file is refused
  // as a whole, so that tempo is not used either.
  const std::string why = "quillforge: ﾌｧｲﾙ " + folder.PathOf("c.sm") +
                          " の 2 行目: #OFFSET の数「abc」を読めません: "
                          "曲の時間がわからないので長さと密度は不明です\n";
  const ProgramRun json = RunProgram(folder.path().string(), {"stats", "c.vlk", "--json"});
  EXPECT_EQ(json.exit_code, 0);
  EXPECT_EQ(json.errors, why);
  // Length and rates turn into null, not 0, so a reader of the JSON can tell unknown from empty.
  // Counts need no timing and stay as they were, and the exit code stays 0.
  EXPECT_EQ(json.out,
            "{\"breakdown\":\"2 (1) 1\",\"hands\":1,\"jumps\":1,\"measures\":5,\"median_nps\":null,"
            "\"peak_nps\":null,\"rows\":50,\"seconds\":null,\"steps\":53,\"stream_measures\":3}\n");
  const ProgramRun text = RunProgram(folder.path().string(), {"stats", "c.vlk"});
  EXPECT_EQ(text.exit_code, 0);
  EXPECT_EQ(text.errors, why);
  EXPECT_NE(text.out.find("長さ: 不明 (曲の時間がわかりません)\n最大密度: 不明"), std::string::npos);
}

TEST(OverviewCommands, FailWithTheExportsExitCodes) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), kChart);
  TempFolder::Write(folder.PathOf("bad.vlk"), "#001:zz\r\n");
  // A single line with a high number is enough for a huge picture, because the measures before it
  // take up room too.
  TempFolder::Write(folder.PathOf("long.vlk"), "#400000:1000\r\n");
  TempFolder::Write(folder.PathOf("c.sm"), "#TITLE:x;\r\n#BPMS:0=120;\r\n");
  // Status 1 is for a chart that cannot be opened or read, 2 for a request that cannot be met,
  // even when that shows only after reading the chart, as with --to 6 on five measures. The two
  // size messages fit 88 pixels a column and 35 a measure plus 48: 399 columns of 1003 measures
  // give 35112 x 35153, and 100 columns of 4000 give 8800 x 140048. In the second the width fits
  // and the height alone is too large.
  const struct {
    QStringList arguments;
    int exit_code;
    std::string error;  // the beginning of standard error
  } cases[] = {
      {{"stats", "none.vlk"}, 1, "quillforge: ﾌｧｲﾙ " + folder.PathOf("none.vlk") + " を開けません"},
      {{"stats", "bad.vlk"}, 1, "quillforge: "},
      {{"render", "none.vlk", "o.png"}, 1, "quillforge: ﾌｧｲﾙ " + folder.PathOf("none.vlk")},
      {{"render", "c.vlk", "o.png", "--to", "6"}, 2,
       "quillforge: 小節 6 は脚譜にありません (最後は 5 小節) (使い方: quillforge render "},
      {{"render", "c.vlk", "o.png", "--from", "9"}, 2, "quillforge: 小節 9 は脚譜にありません"},
      {{"render", "c.vlk", "c.vlk"}, 2,
       "quillforge: 書き出し先 " + folder.PathOf("c.vlk") + " は脚譜ﾌｧｲﾙです"},
      {{"render", "c.vlk", "c.sm"}, 2,
       "quillforge: 書き出し先 " + folder.PathOf("c.sm") + " は譜面ﾌｧｲﾙです"},
      {{"render", "long.vlk", "o.png"}, 2,
       "quillforge: 絵が大きすぎます (35112 x 35153 ﾋﾟｸｾﾙ, 1 辺 32767 まで)"},
      {{"render", "long.vlk", "o.png", "--columns", "100"}, 2,
       "quillforge: 絵が大きすぎます (8800 x 140048 ﾋﾟｸｾﾙ"},
      {{"render", "c.vlk"}, 2, "quillforge: 脚譜ﾌｧｲﾙと書き出し先を指定してください"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const ProgramRun run = RunProgram(folder.path().string(), c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_TRUE(run.errors.starts_with(c.error)) << run.errors;
    EXPECT_EQ(run.out, "");
  }
  // Checked after the loop, so it covers every case that names o.png; the next two checks cover
  // the cases that aim the picture at the chart or at its simfile.
  EXPECT_FALSE(std::filesystem::exists(folder.PathOf("o.png")));
  EXPECT_EQ(TempFolder::Read(folder.PathOf("c.vlk")), kChart);
  EXPECT_EQ(TempFolder::Read(folder.PathOf("c.sm")), "#TITLE:x;\r\n#BPMS:0=120;\r\n");
}

TEST(RenderCommand, WritesTheOverviewsPicture) {
  using namespace overview_layout;
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), kChart);
  const ProgramRun run =
      RunProgram(folder.path().string(), {"render", "c.vlk", "o.png", "--columns", "2",
                                          "--from", "2", "--scale", "2"});
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  QImage picture(QString::fromStdString(folder.PathOf("o.png")));
  // Stops here if the file is missing or cannot be decoded, since size and pixel checks mean
  // nothing on a null image.
  ASSERT_FALSE(picture.isNull());
  // Measures 2 to 5 in two columns of two.
  const Placement placement{.first = 2, .per_column = 2, .scale = 2};
  // The expected size and positions come from the layout code itself, so a change of its
  // measurements does not break this test; only the colours and small offsets are fixed here.
  EXPECT_EQ(picture.width(), placement.Width(2));
  EXPECT_EQ(picture.height(), placement.Height());
  // Measure 3's row 1 holds left and down: red, as a quarter row.
  const Box three = placement.MeasureBox(3);
  EXPECT_EQ(picture.pixel(three.left + 4, three.top + 2), qRgb(255, 40, 40));
  // Measure 5, on show after the open, is framed.
  const Box five = placement.MeasureBox(5);
  // The frame is drawn just outside the box, hence one pixel to its left. The same spot beside
  // measure 3 must not be white, which shows that the frame marks measure 5 and not every measure.
  EXPECT_EQ(picture.pixel(five.left - 1, five.top + 10), qRgb(255, 255, 255));
  EXPECT_NE(picture.pixel(three.left - 1, three.top + 10), qRgb(255, 255, 255));
}

TEST(RenderCommand, ASongThatCannotBeReadStillRendersAndSaysWhy) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), kChart);
  TempFolder::Write(folder.PathOf("c.sm"), kRefusedSimfile);
  const ProgramRun run = RunProgram(folder.path().string(), {"render", "c.vlk", "o.png"});
  EXPECT_EQ(run.exit_code, 0);
  // The same cause as in stats, with a different consequence: the picture is still written, only
  // without densities.
  EXPECT_EQ(run.errors, "quillforge: ﾌｧｲﾙ " + folder.PathOf("c.sm") +
                            " の 2 行目: #OFFSET の数「abc」を読めません: "
                            "曲の時間がわからないので密度は描きません\n");
  EXPECT_FALSE(QImage(QString::fromStdString(folder.PathOf("o.png"))).isNull());
}

}  // namespace
}  // namespace quillforge
