// The export command: what it writes and says in-process, and the program's exit codes without
// any display.
#include "cli/export_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <filesystem>
#include <set>

#include "formats/simfile_writer.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace quillforge {
namespace {

using testing::TempFolder;

// Runs the command in-process; returns the exit status and what went to standard error.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // Changes the first occurrence only. The text must contain it: otherwise find returns npos and
  // replace throws.
  text.replace(text.find(from), from.size(), to);
  return text;
}

// Hands the command a temporary file in place of standard error and reads it back, replacing
// whatever errors held before.
int RunInProcess(const ExportArguments& arguments, std::string& errors) {
  std::FILE* stream = std::tmpfile();
  const int status = RunExportCommand(arguments, stream);
  // The command leaves the position at the end of what it wrote, so ftell gives the length; this
  // must come before the rewind.
  errors.assign(static_cast<std::size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  if (!errors.empty() && std::fread(errors.data(), 1, errors.size(), stream) != errors.size()) {
    // A short read leaves a marker that matches no expected message, so the comparison fails
    // visibly.
    errors = "(unreadable)";
  }
  std::fclose(stream);
  return status;
}

TEST(ExportCommand, WritesANewFileFromTheChartWithDefaultsAndGivenValues) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("My Song.vlk"), "#001:4000\r\n#003:1000\r\n");
  ExportArguments arguments;
  arguments.chart = folder.PathOf("My Song.vlk");
  arguments.out = folder.PathOf("out.sm");
  arguments.song.bpm = 140;
  // The flag belongs with the value: given has an entry for each song field, indexed by the enum's
  // number, and the parser is not there to set it.
  arguments.given[static_cast<std::size_t>(SongField::kBpm)] = true;
  std::string errors;
  EXPECT_EQ(RunInProcess(arguments, errors), 0);
  EXPECT_EQ(errors, "");
  SongSettings expected;  // Medium, meter 1, offset 0; the chart's name for the title
  expected.title = "My Song";
  expected.bpm = 140;
  // The expected text comes from the writer itself, so this checks which settings and measures
  // reach it, not the format's spelling. Measure 2 is absent from the chart and is left to the
  // same conversion on both sides.
  EXPECT_EQ(TempFolder::Read(arguments.out),
            SimfileText(SimfileFormat::kSm, expected,
                        SongMeasuresFromChartLines({"#001:4000", "#003:1000"})));
}

TEST(ExportCommand, TakesWhatIsNotGivenFromTheTargetFile) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  const std::string target = folder.PathOf("t.dwi");
  const std::string old = "#TITLE:Kept;\r\n#BPM:175;\r\n#GAP:250;\r\n#SINGLE:MANIAC:9:0;\r\n";
  TempFolder::Write(target, old);
  ExportArguments arguments;
  arguments.chart = folder.PathOf("c.vlk");
  arguments.out = target;
  // Set by hand, because it is the argument parser that derives the format from the extension.
  arguments.format = SimfileFormat::kDwi;
  // Hard is MANIAC in a .dwi file, so this picks the existing chart, whose meter 9 then carries
  // over.
  arguments.difficulty = Difficulty::kHard;
  std::string errors;
  EXPECT_EQ(RunInProcess(arguments, errors), 0) << errors;
  // Title, BPM, gap and the chart's meter stay; only the chart is new.
  EXPECT_EQ(TempFolder::Read(target),
            "#TITLE:Kept;\r\n#BPM:175;\r\n#GAP:250;\r\n#SINGLE:MANIAC:9:\r\n80000000\r\n;\r\n");
}

TEST(ExportCommand, SaysWhatFailedAndLeavesTheTargetAlone) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  TempFolder::Write(folder.PathOf("bad.vlk"), "#001:4000\r\nhello\r\n");
  TempFolder::Write(folder.PathOf("t.sm"), "#TITLE:x\r\n#ARTIST:y;\r\n");
  // No title is given, so the chart's name becomes the title and brings the forbidden semicolon
  // with it.
  TempFolder::Write(folder.PathOf("semi;colon.vlk"), "#001:4000\r\n");
  // The number is one above the limit and stands on the second of three lines, so the message must
  // name the right line.
  TempFolder::Write(folder.PathOf("long.vlk"), "#001:4000\r\n#1000001:4000\r\n#002:4000\r\n");
  std::filesystem::create_directory(folder.PathOf("folder.sm"));
  // Opening a FIFO waits for its other end, so a command that did not look at the file's type
  // first would hang here instead of failing.
  ASSERT_EQ(mkfifo(folder.PathOf("fifo.sm").c_str(), 0666), 0);
  // The link points to itself, so following it can never end.
  std::filesystem::create_symlink(folder.PathOf("loop.sm"), folder.PathOf("loop.sm"));
  const struct {
    std::string chart;
    std::string out;
    std::string message;
  } cases[] = {
      {folder.PathOf("none.vlk"), folder.PathOf("n.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("none.vlk") + " を開けません (ﾌｧｲﾙがありません)"},
      {folder.PathOf("bad.vlk"), folder.PathOf("n.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("bad.vlk") + " の 2 行目: 行が # で始まっていません"},
      {folder.PathOf("c.vlk"), folder.PathOf("t.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("t.sm") + " の 1 行目: ﾀｸﾞ #TITLE が ; で終わっていません"},
      {folder.PathOf("semi;colon.vlk"), folder.PathOf("n.sm"), "ﾀｲﾄﾙに使えない文字「;」があります"},
      {folder.PathOf("c.vlk"), folder.PathOf("no/such/folder.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("no/such/folder.sm") + " に書き出せません (ﾌｫﾙﾀﾞがありません)"},
      {folder.PathOf("c.vlk"), folder.PathOf("folder.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("folder.sm") + " を開けません (ﾌｫﾙﾀﾞです)"},
      {folder.PathOf("c.vlk"), folder.PathOf("fifo.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("fifo.sm") + " を開けません (通常のﾌｧｲﾙではありません)"},
      {folder.PathOf("c.vlk"), "/dev/null",
       "ﾌｧｲﾙ /dev/null を開けません (通常のﾌｧｲﾙではありません)"},
      {folder.PathOf("c.vlk"), folder.PathOf("loop.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("loop.sm") + " を開けません (ｼﾝﾎﾞﾘｯｸﾘﾝｸが循環しています)"},
      {folder.PathOf("long.vlk"), folder.PathOf("n.sm"),
       "ﾌｧｲﾙ " + folder.PathOf("long.vlk") +
           " の 2 行目: 小節番号 1000001 は大きすぎます (書き出せるのは 1000000 小節まで)"},
  };
  for (const auto& c : cases) {
    ExportArguments arguments;
    arguments.chart = c.chart;
    arguments.out = c.out;
    std::string errors;
    // Failures while exporting exit with 1; 2 is kept for usage errors.
    EXPECT_EQ(RunInProcess(arguments, errors), 1);
    EXPECT_EQ(errors, "quillforge: " + c.message + "\n");
  }
  EXPECT_EQ(TempFolder::Read(folder.PathOf("t.sm")), "#TITLE:x\r\n#ARTIST:y;\r\n");
  // The exact set of names shows that neither n.sm, the target of several cases, nor a temporary
  // file was left behind.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"c.vlk", "bad.vlk", "t.sm", "semi;colon.vlk",
                                                   "long.vlk", "folder.sm", "fifo.sm", "loop.sm"}));
}

TEST(ExportCommand, AFullDiskNamesTheTargetAndTheReason) {
  TempFolder folder;
  std::string chart;
  // The chart comes to 46893 bytes. An .sm file spells each measure out in at least four rows of
  // four columns, 64000 characters for 4000 measures, so the export must outgrow a limit of the
  // chart's own size.
  for (int measure = 1; measure <= 4000; ++measure) {
    chart += "#" + std::to_string(measure) + ":1000\r\n";
  }
  TempFolder::Write(folder.PathOf("c.vlk"), chart);
  ExportArguments arguments;
  arguments.chart = folder.PathOf("c.vlk");
  arguments.out = folder.PathOf("out.sm");
  std::string errors;
  {
    // The limit stands in for a full disk by making a write fail partway. The chart is written
    // before it, and the block ends it before the checks.
    testing::FileSizeLimit limit(static_cast<rlim_t>(chart.size()));
    EXPECT_EQ(RunInProcess(arguments, errors), 1);
  }
  EXPECT_EQ(errors,
            "quillforge: ﾌｧｲﾙ " + arguments.out + " に書き出せません (ﾌｧｲﾙが大きすぎます)\n");
  // No cut-off out.sm and no temporary file may remain.
  EXPECT_EQ(folder.Names(), std::set<std::string>{"c.vlk"});
}

TEST(ExportCommand, RefusesToReplaceWhatItWouldLoseUnlessToldAndSaysWhichChartStays) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  const std::string target = folder.PathOf("t.sm");
  const std::string old =
      "#TITLE:T;\r\n#BPMS:0=120;\r\n"
      "#NOTES:\r\n     dance-single:\r\n     Ann:\r\n     Hard:\r\n     9:\r\n     :\r\n"
      "2000\r\nM000\r\n3000\r\nM000\r\n,\r\n1000\r\n;\r\n";
  const std::string fine =
      "#TITLE:T;\r\n#BPMS:0=120;\r\n"
      "#NOTES:\r\n     dance-single:\r\n     Ann:\r\n     Hard:\r\n     9:\r\n     :\r\n"
      "1000\r\n0000\r\n0000\r\n0000\r\n;\r\n"
      "#NOTES:\r\n     dance-single:\r\n     Bob:\r\n     Heavy:\r\n     8:\r\n     :\r\n"
      "0000\r\n;\r\n";
  const struct {
    std::string file;
    bool replace;
    int status;
    std::string errors;
  } cases[] = {
      {old, false, 1,
       "quillforge: ﾌｧｲﾙ " + target +
           " の 3 行目の譜面 (Hard) を置き換えると失われるもの: ﾎｰﾙﾄﾞ 1 個, 地雷 2 個。"
           "置き換えるには --replace を付けてください\n"},
      {old, true, 0, ""},
      // The row of three columns is no note the decoder reads: the whole chart would be lost.
      {Replaced(old, "1000\r\n;", "100\r\n;"), false, 1, "は読めない音符を含みます"},
      {fine, false, 0,
       "quillforge: ﾌｧｲﾙ " + target +
           " の 14 行目の譜面 (Heavy) も同じ難易度ですが、そのまま残ります (置き換えるのは 3 "
           "行目の譜面)\n"},
  };
  for (const auto& c : cases) {
    // Written anew for each case, since the one before may have replaced the chart.
    TempFolder::Write(target, c.file);
    ExportArguments arguments;
    arguments.chart = folder.PathOf("c.vlk");
    arguments.out = target;
    arguments.difficulty = Difficulty::kHard;
    arguments.replace = c.replace;
    std::string errors;
    EXPECT_EQ(RunInProcess(arguments, errors), c.status) << errors;
    if (c.status == 1) {
      // A search is enough here because one case lists only part of its message.
      EXPECT_NE(errors.find(c.errors), std::string::npos) << errors;
      EXPECT_EQ(TempFolder::Read(target), c.file);  // nothing written
    } else {
      // Compared whole, since a search for an empty text would succeed whatever was printed. The
      // note about the second chart must leave the status at 0.
      EXPECT_EQ(errors, c.errors);
      // The replaced chart keeps its author and its difficulty.
      EXPECT_NE(TempFolder::Read(target).find("     Ann:\r\n     Hard:\r\n"), std::string::npos);
    }
  }
}

// The program itself, with no display of any kind: 0, 1 or 2 and what it prints.
TEST(ExportProgram, NeedsNoDisplayAndExitsWithZeroOneOrTwo) {
  TempFolder folder;
  TempFolder::Write(folder.PathOf("c.vlk"), "#001:4000\r\n");
  TempFolder::Write(folder.PathOf("long.vlk"), "#1000001:4000\r\n");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The platform choice goes as well as both display variables, or a test run set to an offscreen
  // platform would hide a need for a display.
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("DISPLAY");
  const struct {
    QStringList arguments;
    int exit_code;
    std::string in_errors;
  } cases[] = {
      {{"export", QString::fromStdString(folder.PathOf("c.vlk")),
        QString::fromStdString(folder.PathOf("c.ssc"))},
       0,
       ""},
      {{"export", QString::fromStdString(folder.PathOf("none.vlk")),
        QString::fromStdString(folder.PathOf("c.ssc"))},
       1,
       "を開けません"},
      {{"export", "c.vlk"}, 2, "使い方: quillforge export"},
      // Relative names, from the working folder, are named absolute.
      {{"export", "c.vlk", "missing/out.sm"},
       1,
       ("quillforge: ﾌｧｲﾙ " + folder.PathOf("missing/out.sm") +
        " に書き出せません (ﾌｫﾙﾀﾞがありません)\n")},
      {{"export", "long.vlk", "out.sm"},
       1,
       ("quillforge: ﾌｧｲﾙ " + folder.PathOf("long.vlk") +
        " の 1 行目: 小節番号 1000001 は大きすぎます (書き出せるのは 1000000 小節まで)\n")},
  };
  for (const auto& c : cases) {
    QProcess program;
    // The relative names in the cases resolve against this folder, and the messages must show them
    // with its full path.
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.setProcessEnvironment(environment);
    program.start(QUILLFORGE_EXECUTABLE, c.arguments);
    // A program that hangs ends the test after 20 seconds, as there would be no exit code to
    // check.
    ASSERT_TRUE(program.waitForFinished(20000));
    // After a crash the exit code means nothing, so the way the program ended is checked too.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exit_code);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(errors.contains(QString::fromStdString(c.in_errors))) << errors.toStdString();
    // This also covers the successful case, whose empty text is contained in any output: no
    // newline may appear. Every failure is exactly one line.
    EXPECT_EQ(errors.count('\n'), c.exit_code == 0 ? 0 : 1) << errors.toStdString();
  }
  // The first case wrote this file and the second failed with the same target, so it must have
  // outlived that failure.
  EXPECT_TRUE(std::filesystem::exists(folder.PathOf("c.ssc")));
}

}  // namespace
}  // namespace quillforge
