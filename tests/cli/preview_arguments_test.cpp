// The preview command's arguments and its refusals.
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace quillforge {
namespace {

using Action = CommandLine::Action;

// Checks how the preview command's arguments are parsed, without starting the program or making
// any sound. One test reads accepted values from the parsed struct, the other goes through
// refusals and looks at their message. The helper adds the program name, so each list starts with
// the command word. Tempo, offset, music and range stay unset when not given, while speed always
// has a value, 100 unless chosen.
CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "quillforge");
  return ParseCommandLine(arguments);
}

TEST(PreviewArguments, TakesTheChartTheWavAndEveryOptionLeavingTheRestOpen) {
  // The value -0.25 starts with a dash but follows --offset, so it must be taken as its value and
  // not as another option. Leading zeros are allowed, so 007 is measure 7.
  const CommandLine command = Parse({"preview", "song.vlk", "out.wav", "--from", "3", "--to", "007",
                                     "--music", "s.ogg", "--bpm", "128.5", "--offset", "-0.25",
                                     "--speed", "70"});
  ASSERT_EQ(command.action, Action::kPreview) << command.error.toStdString();
  const PreviewArguments& a = command.preview_arguments;
  EXPECT_EQ(a.chart, "song.vlk");
  EXPECT_EQ(a.out, "out.wav");
  EXPECT_EQ(a.from, 3);
  EXPECT_EQ(a.to, 7);
  EXPECT_EQ(a.music, "s.ogg");
  // Exact comparison works because 128.5 and -0.25 have exact binary forms; a value such as 0.1
  // would depend on rounding.
  EXPECT_EQ(a.bpm, 128.5);
  EXPECT_EQ(a.offset, -0.25);
  EXPECT_EQ(a.speed_percent, 70);

  const CommandLine bare = Parse({"preview", "a.vlk", "b.wav"});
  ASSERT_EQ(bare.action, Action::kPreview);
  EXPECT_FALSE(bare.preview_arguments.from || bare.preview_arguments.to ||
               bare.preview_arguments.music || bare.preview_arguments.bpm ||
               bare.preview_arguments.offset);
  EXPECT_EQ(bare.preview_arguments.speed_percent, 100);
  // Every accepted step except 70, which appears as 0070: leading zeros are digits too, and
  // std::stoi reads them in base 10, giving 70.
  for (const char* speed : {"50", "60", "80", "90", "100", "0070"}) {
    EXPECT_EQ(Parse({"preview", "a.vlk", "b.wav", "--speed", speed}).preview_arguments.speed_percent,
              std::stoi(speed))
        << speed;
  }
  EXPECT_EQ(Parse({"preview", "--help"}).action, Action::kHelp);
  // A chart named "preview" opens in the editor as ./preview.
  EXPECT_EQ(Parse({"./preview"}).action, Action::kEdit);
}

TEST(PreviewArguments, RefuseWhatCannotBePreviewedWithOneLineAndTheUsage) {
  // A range of 1 to 10001 holds 10001 measures, one over the limit. For --speed, a sign, a percent
  // sign or a decimal point is refused even when the number would fit, and 99999999999, too large
  // for a 32-bit integer, gets the same refusal instead of wrapping round. An empty value differs
  // from a missing one: it is quoted as nothing, which leaves two spaces in the message.
  const struct {
    std::vector<std::string> arguments;
    const char* what;
  } cases[] = {
      {{"preview", "a.vlk"}, "脚譜ﾌｧｲﾙと書き出し先を指定してください"},
      {{"preview", "a.vlk", "b.wav", "c"}, "余分な引数 c があります"},
      {{"preview", "a.vlk", "b.wav", "--from", "0"}, "--from 0 は 1 以上の小節番号ではありません"},
      {{"preview", "a.vlk", "b.wav", "--to", "x"}, "--to x は 1 以上の小節番号ではありません"},
      {{"preview", "a.vlk", "b.wav", "--from", "5", "--to", "4"}, "--from 5 が --to 4 より後です"},
      {{"preview", "a.vlk", "b.wav", "--from", "1", "--to", "10001"}, "10000 小節までです"},
      {{"preview", "a.vlk", "b.wav", "--bpm", "fast"}, "--bpm fast は数ではありません"},
      {{"preview", "a.vlk", "b.wav", "--bpm", "0"}, "BPM"},
      {{"preview", "a.vlk", "b.wav", "--offset"}, "ｵﾌﾟｼｮﾝ --offset の値がありません"},
      {{"preview", "a.vlk", "b.wav", "--meter", "3"}, "不明なｵﾌﾟｼｮﾝ --meter"},
      // Only the window's steps: 50 to 100 by 10, as digits alone.
      {{"preview", "a.vlk", "b.wav", "--speed", "40"}, "--speed 40 は 50 から 100 までの 10 刻み"},
      {{"preview", "a.vlk", "b.wav", "--speed", "75"}, "--speed 75 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "110"}, "--speed 110 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "0"}, "--speed 0 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "-50"}, "--speed -50 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "+70"}, "--speed +70 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "70%"}, "--speed 70% は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "0.5"}, "--speed 0.5 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", "99999999999"}, "--speed 99999999999 は"},
      {{"preview", "a.vlk", "b.wav", "--speed", ""}, "--speed  は"},
      {{"preview", "a.vlk", "b.wav", "--speed"}, "ｵﾌﾟｼｮﾝ --speed の値がありません"},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    // Ends the whole test at the first list that is not refused, because the text checks below
    // need an error message.
    ASSERT_EQ(command.action, Action::kUsageError) << c.what;
    const std::string error = command.error.toStdString();
    EXPECT_TRUE(error.starts_with("quillforge: ")) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    // The complete usage text must be there, in the same line as the reason, so a terminal shows
    // both together.
    EXPECT_NE(error.find(kPreviewUsage.toStdString()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace quillforge
