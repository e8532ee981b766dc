// The export command's arguments and its refusals, and the editor's own arguments beside
// them.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace quillforge {
namespace {

using Action = CommandLine::Action;

// Argument lists are parsed into export arguments or a refusal, and the help text and the manual
// are then checked for the same options. Parse puts the program's name in front, so each list in
// these tests starts with the first real argument, and an empty one stands for the program run
// bare. Nothing is exported here: the chart and target files named need not exist.
CommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "quillforge");
  return ParseCommandLine(arguments);
}

TEST(ExportArguments, TakesTheChartTheTargetAndEveryOption) {
  // The target's extension is read without regard to case, and "-0.25" after --offset is its value
  // although it starts with a dash.
  const CommandLine command = Parse(
      {"export", "song.vlk", "out/Song.SSC", "--title", "桜", "--artist", "Me", "--music", "s.ogg",
       "--bpm", "128.5", "--offset", "-0.25", "--sample-start", "30.5", "--sample-length", "15",
       "--difficulty", "maniac", "--meter", "12"});
  ASSERT_EQ(command.action, Action::kExport) << command.error.toStdString();
  const ExportArguments& a = command.export_arguments;
  EXPECT_EQ(a.chart, "song.vlk");
  EXPECT_EQ(a.out, "out/Song.SSC");
  EXPECT_EQ(a.format, SimfileFormat::kSsc);
  EXPECT_EQ(a.GivenText(SongField::kTitle), "桜");
  EXPECT_EQ(a.GivenText(SongField::kArtist), "Me");
  EXPECT_EQ(a.GivenText(SongField::kMusic), "s.ogg");
  EXPECT_EQ(a.GivenNumber(SongField::kBpm), 128.5);
  EXPECT_EQ(a.GivenNumber(SongField::kOffset), -0.25);
  EXPECT_EQ(a.GivenNumber(SongField::kSampleStart), 30.5);
  EXPECT_EQ(a.GivenNumber(SongField::kSampleLength), 15);
  // "maniac" is the .dwi name for Hard; it is accepted for an .ssc target too.
  EXPECT_EQ(a.difficulty, Difficulty::kHard);
  EXPECT_EQ(a.meter, 12);
}

TEST(ExportArguments, LeavesWhatIsNotGivenOpenAndTakesOptionsAnywhere) {
  // Options may stand before, between and after the two files, with one dash or two, and with the
  // value after "=" or as the next argument.
  const CommandLine command = Parse({"export", "--bpm=90", "a.vlk", "-title", "", "b.dwi"});
  ASSERT_EQ(command.action, Action::kExport) << command.error.toStdString();
  const ExportArguments& a = command.export_arguments;
  EXPECT_EQ(a.format, SimfileFormat::kDwi);
  // An empty title counts as given, which is why kTitle is missing from the fields checked below.
  EXPECT_EQ(a.GivenText(SongField::kTitle), "");
  EXPECT_EQ(a.GivenNumber(SongField::kBpm), 90);
  for (const SongField field : {SongField::kArtist, SongField::kMusic, SongField::kOffset,
                                SongField::kSampleStart, SongField::kSampleLength}) {
    EXPECT_FALSE(a.Given(field));
  }
  // These two are not song fields, so Given does not cover them; each tests false while unset.
  EXPECT_FALSE(a.difficulty || a.meter);
  // A file whose name begins with "-" comes after "--".
  EXPECT_EQ(Parse({"export", "--", "-a.vlk", "-b.sm"}).export_arguments.chart, "-a.vlk");
}

TEST(ExportArguments, RoundNumbersAsTheTargetsFormatWritesThem) {
  // An .sm target keeps six decimals: 0.0000006 rounds up to 0.000001, and 0.00012345678 down to
  // 0.000123.
  const ExportArguments sm =
      Parse({"export", "a.vlk", "b.sm", "--bpm", "0.0000006", "--offset", "0.00012345678"})
          .export_arguments;
  EXPECT_EQ(sm.GivenNumber(SongField::kBpm), 0.000001);
  EXPECT_EQ(sm.GivenNumber(SongField::kOffset), 0.000123);
  // A .dwi target keeps whole milliseconds: -0.0125004 s is -12.5004 ms, just past the half, and
  // becomes -13 ms.
  const ExportArguments dwi =
      Parse({"export", "a.vlk", "b.dwi", "--offset", "-0.0125004"}).export_arguments;
  EXPECT_EQ(dwi.GivenNumber(SongField::kOffset), -0.013);
}

TEST(ExportArguments, RefuseWhatCannotBeExportedWithOneLineAndTheUsage) {
  // Only the middle of each message is listed; the program's name and the usage are added in the
  // loop. Ranges apply to the number after rounding: a BPM of 0.0000004 becomes 0, 99999.9999999
  // becomes 100000, and a .dwi offset of -3600.0006 becomes -3600.001, so all three are refused.
  const struct {
    std::vector<std::string> arguments;
    const char* what;
  } cases[] = {
      {{"export"}, "脚譜ﾌｧｲﾙと書き出し先を指定してください"},
      {{"export", "a.vlk"}, "脚譜ﾌｧｲﾙと書き出し先を指定してください"},
      {{"export", "a.vlk", "b.sm", "c"}, "余分な引数 c があります"},
      {{"export", "a.vlk", "b.txt"}, "書き出し先 b.txt の拡張子は .sm, .ssc, .dwi のいずれかです"},
      {{"export", "a.vlk", "b.sm", "--tempo", "1"}, "不明なｵﾌﾟｼｮﾝ --tempo"},
      {{"export", "a.vlk", "b.sm", "--meter"}, "ｵﾌﾟｼｮﾝ --meter の値がありません"},
      {{"export", "a.vlk", "b.sm", "--title", "a:b"}, "ﾀｲﾄﾙに使えない文字「:」があります"},
      {{"export", "a.vlk", "b.sm", "--artist", "x//y"}, "ｱｰﾃｨｽﾄに使えない文字列「//」があります"},
      {{"export", "a.vlk", "b.sm", "--music", "a\nb"}, "曲ﾌｧｲﾙに改行は使えません"},
      {{"export", "a.vlk", "b.sm", "--bpm", "1,5"}, "--bpm 1,5 は数ではありません"},
      // The bytes as given, not as decoded: no U+FFFD in their place.
      {{"export", "a.vlk", "b.sm", "--title", "a\xFF"}, "ﾀｲﾄﾙに UTF-8 でないﾊﾞｲﾄ (0xFF) があります"},
      {{"export", "a.vlk", "b.sm", "--artist=\x82\xA0"},
       "ｱｰﾃｨｽﾄに UTF-8 でないﾊﾞｲﾄ (0x82) があります"},
      {{"export", "a.vlk", "b.sm", "-music", "\xE2\x80\xA8"}, "曲ﾌｧｲﾙに改行は使えません"},
      {{"export", "a.vlk", "b.sm", "--bpm", "-1"},
       "BPM は 0 より大きく 100000 より小さい数でなければなりません"},
      {{"export", "a.vlk", "b.sm", "--bpm", "0.0000004"},
       "BPM は 0 より大きく 100000 より小さい数でなければなりません"},
      {{"export", "a.vlk", "b.dwi", "--bpm", "99999.9999999"},
       "BPM は 0 より大きく 100000 より小さい数でなければなりません"},
      {{"export", "a.vlk", "b.dwi", "--offset", "-3600.0006"},
       "ｵﾌｾｯﾄは -3600 秒から 3600 秒まででなければなりません"},
      {{"export", "a.vlk", "b.sm", "--offset", "x"}, "--offset x は数ではありません"},
      {{"export", "a.vlk", "b.sm", "--offset", "4000"},
       "ｵﾌｾｯﾄは -3600 秒から 3600 秒まででなければなりません"},
      {{"export", "a.vlk", "b.sm", "--sample-start", "x"}, "--sample-start x は数ではありません"},
      {{"export", "a.vlk", "b.dwi", "--sample-length", "0.0004"},  // 0 ms
       "試聴の長さは 0 秒より長く 3600 秒まででなければなりません"},
      {{"export", "a.vlk", "b.sm", "--difficulty", "Novice"},
       "難易度 Novice はありません (Beginner, Easy, Medium, Hard, Challenge, Edit)"},
      {{"export", "a.vlk", "b.dwi", "--difficulty", "edit"},
       "難易度 Edit は DWI に書き出せません (.sm か .ssc に書き出してください)"},
      {{"export", "a.vlk", "b.sm", "--meter", "1.5"}, "--meter 1.5 は整数ではありません"},
      {{"export", "a.vlk", "b.sm", "--meter", "0"}, "ﾚﾍﾞﾙは 1 から 99 まででなければなりません"},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    EXPECT_EQ(command.action, Action::kUsageError) << c.what;
    // Equality also proves that one problem is reported at a time. Both texts go in through a
    // single arg call, which fills %1 and %2 together, so a percent sign in the first is never
    // taken for a place to fill.
    EXPECT_EQ(command.error,
              QStringLiteral("quillforge: %1 (%2)").arg(QString::fromUtf8(c.what), kExportUsage));
    EXPECT_FALSE(command.error.contains('\n'));
  }
}

TEST(CommandLine, KeepsTheEditorsOwnArguments) {
  EXPECT_EQ(Parse({}).action, Action::kEdit);
  EXPECT_EQ(Parse({"song.vlk"}).file, "song.vlk");
  EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
  // Help wins over the missing files, which would make "export" alone a usage error.
  EXPECT_EQ(Parse({"export", "--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"-v"}).action, Action::kVersion);
  // The editor opens one file at most.
  EXPECT_EQ(Parse({"a", "b"}).action, Action::kUsageError);
  // A chart file named "export" opens after "--" or with its folder.
  EXPECT_EQ(Parse({"--", "export"}).action, Action::kEdit);
  // The word is a command only as a bare argument: "--" or a folder in front makes it a file name.
  EXPECT_EQ(Parse({"--", "export"}).file, "export");
  EXPECT_EQ(Parse({"./export"}).file, "./export");
}

TEST(HelpText, ShowsEveryWayToRunAndTheExportAndImportOptions) {
  const QString help = HelpText();
  // The four usage lines must open the help in this order, each on its own line. The three shared
  // constants keep help and refusals alike.
  EXPECT_TRUE(help.startsWith(
      "使い方: quillforge [--help] [--version] [ﾌｧｲﾙ [--difficulty 難易度 | --chart 番号]]\n" +
      kExportUsage + "\n" + kImportUsage + "\n" + kPreviewUsage + "\n"));
  // BASIC and SMANIAC are .dwi names for difficulties; the others are options, found anywhere in
  // the text.
  for (const char* option : {"--title", "--artist", "--music", "--bpm", "--offset",
                             "--sample-start", "--sample-length", "--difficulty", "--meter",
                             "BASIC", "SMANIAC", "--chart", "--strict", "--speed"}) {
    EXPECT_TRUE(help.contains(option)) << option;
  }
}

TEST(Manual, SaysWhatHelpSaysOfTheOffsetAndListsEveryExportOption) {
  std::ifstream file(QUILLFORGE_MANUAL);
  // Stops here when the manual cannot be opened, or every search below would fail on an empty
  // text.
  ASSERT_TRUE(file) << QUILLFORGE_MANUAL;
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string manual((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // --help: a first beat 0.5 s into the song is -0.5.
  ASSERT_TRUE(HelpText().contains("最初の拍が曲の 0.5 秒後なら -0.5"));
  // The manual is searched as roff source, where a hyphen is written "\-" and .BR must start a
  // line. The text sought spans that line break, so refilling the paragraph breaks this check even
  // if the words stay.
  EXPECT_NE(manual.find("first beat 0.5 seconds into the music is\n.BR \\-0.5"), std::string::npos);
  for (const char* option : {"title", "artist", "music", "bpm", "offset", "sample\\-start",
                             "sample\\-length", "difficulty", "meter", "replace"}) {
    // The option names above carry their inner hyphens already escaped; only the two leading ones
    // are added here.
    EXPECT_NE(manual.find(std::string("\\-\\-") + option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quillforge
