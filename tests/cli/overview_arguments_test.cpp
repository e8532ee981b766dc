// The render and stats commands' arguments and their refusals.
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

using Action = CommandLine::Action;

// Feeds argument lists for render and stats to the command-line parser and checks the resulting
// action, the parsed values or the refusal text. No program is started and no file is touched, so
// the chart names need not exist. The helper puts the program name in front, so a test's list
// begins with the command word. Accepted lines are read from the command's own argument struct,
// while refused ones must give a usage error with a single-line message.
CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "quillforge");
  return ParseCommandLine(arguments);
}

TEST(RenderArguments, TakesTheChartThePictureAndEveryOption) {
  // 010 has to come out as 10, so a leading zero does not switch to octal, which would give 8.
  const CommandLine command = Parse({"render", "song.vlk", "out.png", "--columns", "3", "--from",
                                     "2", "--to", "010", "--scale", "4"});
  ASSERT_EQ(command.action, Action::kRender) << command.error.toStdString();
  const RenderArguments& a = command.render_arguments;
  EXPECT_EQ(a.chart, "song.vlk");
  EXPECT_EQ(a.out, "out.png");
  EXPECT_EQ(a.columns, 3);
  EXPECT_EQ(a.from, 2);
  EXPECT_EQ(a.to, 10);
  EXPECT_EQ(a.scale, 4);

  const CommandLine bare = Parse({"render", "a.vlk", "b.png"});
  ASSERT_EQ(bare.action, Action::kRender);
  // Options that were not given must read as unset, so later code can tell them from a chosen
  // value; scale instead has a default of 1.
  EXPECT_FALSE(bare.render_arguments.columns || bare.render_arguments.from ||
               bare.render_arguments.to);
  EXPECT_EQ(bare.render_arguments.scale, 1);
  EXPECT_EQ(Parse({"render", "--help"}).action, Action::kHelp);
  // With ./ in front, the word is a file to open in the editor, not the command.
  EXPECT_EQ(Parse({"./render"}).action, Action::kEdit);
}

TEST(StatsArguments, TakesTheChartAndJson) {
  const CommandLine json = Parse({"stats", "song.vlk", "--json"});
  ASSERT_EQ(json.action, Action::kStats) << json.error.toStdString();
  EXPECT_EQ(json.stats_arguments.chart, "song.vlk");
  EXPECT_TRUE(json.stats_arguments.json);
  // The byte 0xff is never valid in UTF-8. The name must come through byte for byte, since a file
  // name converted to text and back could point to a different file.
  const CommandLine plain = Parse({"stats", "bad\xff.vlk"});
  ASSERT_EQ(plain.action, Action::kStats);
  EXPECT_EQ(plain.stats_arguments.chart, "bad\xff.vlk");
  EXPECT_FALSE(plain.stats_arguments.json);
  EXPECT_EQ(Parse({"stats", "-h"}).action, Action::kHelp);
}

TEST(OverviewArguments, RefuseWhatCannotBeDoneWithOneLineAndTheUsage) {
  // The numeric cases sit just outside the limits: 0 and 10001 for columns from 1 to 10000, 9 for
  // a scale from 1 to 8. Each option also belongs to its own command, so --json is unknown to
  // render and --columns to stats.
  const struct {
    std::vector<std::string> arguments;
    const char* what;
  } cases[] = {
      {{"render", "a.vlk"}, "脚譜ﾌｧｲﾙと書き出し先を指定してください"},
      {{"render", "a.vlk", "b.png", "c"}, "余分な引数 c があります"},
      {{"render", "a.vlk", "b.png", "--from", "0"}, "--from 0 は 1 以上の小節番号ではありません"},
      {{"render", "a.vlk", "b.png", "--to", "x"}, "--to x は 1 以上の小節番号ではありません"},
      {{"render", "a.vlk", "b.png", "--from", "5", "--to", "4"}, "--from 5 が --to 4 より後です"},
      {{"render", "a.vlk", "b.png", "--columns", "0"}, "--columns 0 は 1 から 10000 までの整数"},
      {{"render", "a.vlk", "b.png", "--columns", "10001"}, "--columns 10001 は"},
      {{"render", "a.vlk", "b.png", "--scale", "9"}, "--scale 9 は 1 から 8 までの整数"},
      {{"render", "a.vlk", "b.png", "--scale", "1.5"}, "--scale 1.5 は"},
      {{"render", "a.vlk", "b.png", "--scale"}, "ｵﾌﾟｼｮﾝ --scale の値がありません"},
      {{"render", "a.vlk", "b.png", "--json"}, "不明なｵﾌﾟｼｮﾝ --json"},
      {{"stats"}, "脚譜ﾌｧｲﾙを指定してください"},
      {{"stats", "a.vlk", "b.vlk"}, "余分な引数 b.vlk があります"},
      {{"stats", "a.vlk", "--columns", "2"}, "不明なｵﾌﾟｼｮﾝ --columns"},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    ASSERT_EQ(command.action, Action::kUsageError) << c.what;
    const std::string error = command.error.toStdString();
    EXPECT_TRUE(error.starts_with("quillforge: ")) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    // The first entry is still the command word here, because Parse adds the program name to its
    // own copy of the list. Only the start of the usage is compared, up to the command.
    const char* usage = c.arguments[0] == "render" ? "(使い方: quillforge render "
                                                   : "(使い方: quillforge stats ";
    EXPECT_NE(error.find(usage), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quillforge
