// The command line through QCommandLineParser, with the program's own Japanese texts.
#include "cli/command_line.h"

#include <QStringList>

#include "cli/option_parsing.h"

namespace quillforge {
namespace {

// The usage of opening a file. UsageError falls back to it when its caller passes no other usage,
// and HelpText prints it as its first line.
inline const QString kUsage = QStringLiteral(
    "使い方: quillforge [--help] [--version] [ﾌｧｲﾙ [--difficulty 難易度 | --chart 番号]]");

// Passed explicitly by ParseKeysArguments, so a mistake after "keys" is answered with the usage of
// "keys" and not with that of opening a file.
inline const QString kKeysUsage = QStringLiteral("使い方: quillforge keys");

// A command's parse: its help, its arguments into the command line, or its error.
template <typename Parsed, typename Arguments>
CommandLine FromParsed(Parsed parsed, CommandLine::Action action,
                       Arguments CommandLine::*arguments) {
  CommandLine command;
  // Help is looked at first, so it wins even if the parse also produced arguments or an error.
  // With neither help nor arguments the parse counts as failed, and its error text is passed on.
  if (parsed.help) {
    command.action = CommandLine::Action::kHelp;
  } else if (parsed.arguments) {
    command.action = action;
    // The member pointer says which field of CommandLine receives the arguments: for "render" it
    // is render_arguments. The branch above has established that the optional holds a value, which
    // is then moved out of the local copy.
    command.*arguments = std::move(*parsed.arguments);
  } else {
    command.action = CommandLine::Action::kUsageError;
    command.error = parsed.error;
  }
  return command;
}

// Builds the result for a refused command line: the reason, then the usage in brackets. Both texts
// go into one arg() call, which fills the two places in a single pass, so a "%2" typed by the user
// inside the reason stays as it is.
CommandLine UsageError(const QString& what, const QString& usage = kUsage) {
  CommandLine command;
  command.action = CommandLine::Action::kUsageError;
  command.error = QStringLiteral("quillforge: %1 (%2)").arg(what, usage);
  return command;
}

// "keys" takes --help and nothing else.
CommandLine ParseKeysArguments(QStringList decoded) {
  QCommandLineParser parser;
  // A single dash followed by a word is one long option: "-help" means "--help", not the four
  // short options h, e, l and p.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOption(help);
  // Takes out the word "keys", which would otherwise count as a positional argument and be refused
  // below. The program name must stay at index 0, because the parser skips the first entry. The
  // caller has checked that index 1 exists, and the list is a copy, so the caller's own is
  // unchanged.
  decoded.removeAt(1);
  // parse() reports failure through its result, where process() would print a message and end the
  // program itself. An unknown option fails here, before help is looked at, so "keys --help --foo"
  // is a usage error.
  if (!parser.parse(decoded)) return UsageError(ParseErrorText(parser), kKeysUsage);
  CommandLine command;
  if (parser.isSet(help)) {
    command.action = CommandLine::Action::kHelp;
    return command;
  }
  // Reached without --help, so "keys --help extra" still shows the help. With several extra
  // arguments the message names the first.
  if (!parser.positionalArguments().isEmpty()) {
    return UsageError(
        QStringLiteral("余分な引数 %1 があります").arg(parser.positionalArguments().front()),
        kKeysUsage);
  }
  command.action = CommandLine::Action::kKeys;
  return command;
}

}  // namespace

// Works on two lists side by side: the arguments as raw bytes and the same arguments decoded for
// Qt, with equal indexes. A command word counts only as the very first argument, so "quillforge
// ./export" opens a file named export, and "quillforge --help export" goes to the general parser
// at the end and shows the help.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  QStringList decoded;
  for (const std::string& argument : arguments) decoded << QString::fromLocal8Bit(argument);
  // QCommandLineParser expects at least the program name. An empty argument list therefore becomes
  // a plain start without a file.
  if (decoded.isEmpty()) decoded << QStringLiteral("quillforge");

  // This branch and those for "preview" and "import" decide in the same order as FromParsed: help,
  // then arguments, then the error.
  if (arguments.size() >= 2 && arguments[1] == "export") {
    ParsedExport parsed = ParseExportArguments(arguments, decoded);
    CommandLine command;
    if (parsed.help) {
      command.action = CommandLine::Action::kHelp;
    } else if (parsed.arguments) {
      command.action = CommandLine::Action::kExport;
      command.export_arguments = std::move(*parsed.arguments);
    } else {
      command.action = CommandLine::Action::kUsageError;
      command.error = parsed.error;
    }
    return command;
  }
  if (arguments.size() >= 2 && arguments[1] == "preview") {
    ParsedPreview parsed = ParsePreviewArguments(arguments, decoded);
    CommandLine command;
    if (parsed.help) {
      command.action = CommandLine::Action::kHelp;
    } else if (parsed.arguments) {
      command.action = CommandLine::Action::kPreview;
      command.preview_arguments = std::move(*parsed.arguments);
    } else {
      command.action = CommandLine::Action::kUsageError;
      command.error = parsed.error;
    }
    return command;
  }

  if (arguments.size() >= 2 && arguments[1] == "import") {
    ParsedImport parsed = ParseImportArguments(arguments, decoded);
    CommandLine command;
    if (parsed.help) {
      command.action = CommandLine::Action::kHelp;
    } else if (parsed.arguments) {
      command.action = CommandLine::Action::kImport;
      command.import_arguments = std::move(*parsed.arguments);
    } else {
      command.action = CommandLine::Action::kUsageError;
      command.error = parsed.error;
    }
    return command;
  }

  // From here on FromParsed turns the parse into the result; the member pointer must belong to the
  // same command as the action beside it.
  if (arguments.size() >= 2 && arguments[1] == "render") {
    return FromParsed(ParseRenderArguments(arguments, decoded), CommandLine::Action::kRender,
                      &CommandLine::render_arguments);
  }
  if (arguments.size() >= 2 && arguments[1] == "stats") {
    return FromParsed(ParseStatsArguments(arguments, decoded), CommandLine::Action::kStats,
                      &CommandLine::stats_arguments);
  }
  if (arguments.size() >= 2 && arguments[1] == "sync") {
    return FromParsed(ParseSyncArguments(arguments, decoded), CommandLine::Action::kSync,
                      &CommandLine::sync_arguments);
  }
  // The raw arguments are not handed over, since "keys" takes no file name whose exact bytes would
  // matter.
  if (arguments.size() >= 2 && arguments[1] == "keys") return ParseKeysArguments(decoded);

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  // The third argument, the value name, is what makes the option take a value. The descriptions
  // stay empty because the help is written out by hand in HelpText and not generated by the
  // parser.
  const QCommandLineOption difficulty(QStringLiteral("difficulty"), QString(), QStringLiteral("d"));
  const QCommandLineOption chart(QStringLiteral("chart"), QString(), QStringLiteral("n"));
  parser.addOptions({help, version, difficulty, chart});
  if (!parser.parse(decoded)) return UsageError(ParseErrorText(parser));

  CommandLine command;
  // Help comes before version and before the checks on files and options, so "--help a.sm b.sm"
  // shows the help and reports no error.
  if (parser.isSet(help)) {
    command.action = CommandLine::Action::kHelp;
    return command;
  }
  if (parser.isSet(version)) {
    command.action = CommandLine::Action::kVersion;
    return command;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return UsageError(QStringLiteral("開けるﾌｧｲﾙは1つだけです"));
  if (files.size() == 1) {
    // The name exactly as the system passed it, even where it is not valid in the locale.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      // The parser returns decoded text, so the file is found again by comparing it with the
      // decoded list, and the raw bytes at the same index are taken. A byte that is invalid in the
      // locale decodes to a replacement character, and encoding that again would name a different
      // file.
      if (decoded[static_cast<qsizetype>(i)] == files.front()) command.file = arguments[i];
    }
    // Without a match above, the decoded name is encoded back to the locale.
    if (command.file.empty()) command.file = files.front().toLocal8Bit().toStdString();
  }
  if (parser.isSet(difficulty) || parser.isSet(chart)) {
    // The format is judged from the name, before the values are looked at: with a file of another
    // kind, "--chart 0" is answered with the message about the file.
    if (!FormatOfFileName(command.file)) {
      return UsageError(
          QStringLiteral("--difficulty と --chart は .sm, .ssc, .dwi のﾌｧｲﾙを開くときだけです"));
    }
    // After this check at most one of pick.difficulty and pick.number gets set.
    if (parser.isSet(difficulty) && parser.isSet(chart)) {
      return UsageError(QStringLiteral("--difficulty と --chart はどちらか一つです"));
    }
    // Stored as typed, in UTF-8, and not checked here against the known difficulties.
    if (parser.isSet(difficulty)) command.pick.difficulty = parser.value(difficulty).toStdString();
    if (parser.isSet(chart)) {
      command.pick.number = ChartNumberArgument(parser.value(chart));
      if (!command.pick.number) {
        return UsageError(
            QStringLiteral("--chart %1 は 1 以上の整数ではありません").arg(parser.value(chart)));
      }
    }
  }
  // No action is assigned on this path, so the caller gets CommandLine's default one, with an
  // empty file if none was named.
  return command;
}

// One usage line for each form of the command line, then the explanations. Nothing ties this text
// to the parsers: an option, a default or a range that changes there has to be changed here by
// hand.
QString HelpText() {
  return kUsage + QStringLiteral("\n") + kExportUsage + QStringLiteral("\n") + kImportUsage +
         QStringLiteral("\n") + kPreviewUsage + QStringLiteral("\n") + kRenderUsage +
         QStringLiteral("\n") + kStatsUsage + QStringLiteral("\n") + kSyncUsage +
         QStringLiteral("\n") + kKeysUsage +
         QStringLiteral(
             "\n"
             "\n"
             "ｽﾃｯﾌﾟ譜面のｴﾃﾞｨﾀ. ﾌｧｲﾙを指定すると, その脚譜を開いて始めます.\n"
             "\n"
             "  -h, --help     この説明を表示して終了します\n"
             "  -v, --version  ﾊﾞｰｼﾞｮﾝを表示して終了します\n"
             "\n"
             "export は脚譜を StepMania (.sm), StepMania 5 (.ssc), DWI (.dwi) の\n"
             "譜面として書き出します. 形式は書き出し先の拡張子で決まります.\n"
             "書き出し先が既にあれば, 同じ難易度の dance-single の譜面だけを置き換え\n"
             "(なければ最後の譜面の後に加え), 変わった曲の情報の値だけを書き換えます.\n"
             "それ以外は 1 ﾊﾞｲﾄも変えません. 指定しない値は書き出し先ﾌｧｲﾙから取り,\n"
             "ﾌｧｲﾙがなければ次の既定値を使います.\n"
             "\n"
             "  --title ﾀｲﾄﾙ          曲名 (既定: 脚譜ﾌｧｲﾙの名前から拡張子を除いたもの)\n"
             "  --artist ｱｰﾃｨｽﾄ       ｱｰﾃｨｽﾄ名 (既定: なし)\n"
             "  --music 曲ﾌｧｲﾙ        曲のﾌｧｲﾙ名 (既定: なし)\n"
             "  --bpm BPM             ﾃﾝﾎﾟ (既定: 120)\n"
             "  --offset 秒           .sm の #OFFSET. 最初の拍が曲の 0.5 秒後なら -0.5 (既定: 0)\n"
             "  --sample-start 秒     曲選択で試聴する部分の開始 (既定: 0)\n"
             "  --sample-length 秒    曲選択で試聴する部分の長さ (既定: 12)\n"
             "  --difficulty 難易度   Beginner, Easy, Medium, Hard, Challenge, Edit (既定: Medium)\n"
             "                        DWI では BEGINNER, BASIC, ANOTHER, MANIAC, SMANIAC (Edit なし)\n"
             "  --meter ﾚﾍﾞﾙ          難易度の数字, 1 から 99 (既定: 1)\n"
             "  --replace             置き換える譜面にﾎｰﾙﾄﾞや地雷など, このｴﾃﾞｨﾀで書けない\n"
             "                        ものがあっても置き換えます (ないと書き出しません)\n"
             "\n"
             "preview は脚譜の小節を, ｳｨﾝﾄﾞｳで再生するとおりに 48 kHz 16 ﾋﾞｯﾄ ｽﾃﾚｵの\n"
             "WAV ﾌｧｲﾙに書き出します. 前の 1 小節 (助走) から始まります. 指定しない曲の値は\n"
             "ｳｨﾝﾄﾞｳと同じく脚譜の曲 (曲のﾌｫｰﾑの値, 脚譜の横の譜面ﾌｧｲﾙ) から取ります.\n"
             "\n"
             "  --from 小節           最初の小節の番号 (既定: --to と同じ)\n"
             "  --to 小節             最後の小節の番号 (既定: 最後の行の小節)\n"
             "  --music 曲ﾌｧｲﾙ        曲のﾌｧｲﾙ (曲がなければ拍ごとにﾒﾄﾛﾉｰﾑ)\n"
             "  --bpm BPM             最初のﾃﾝﾎﾟ. 後のﾃﾝﾎﾟの変化はそのまま\n"
             "  --offset 秒           .sm の #OFFSET\n"
             "  --speed 割合          速さ (%): 50, 60, 70, 80, 90, 100. 音程はそのまま (既定: 100)\n"
             "\n"
             "ﾌｧｲﾙに .sm, .ssc, .dwi を指定すると, その dance-single の譜面を開きます.\n"
             "譜面が複数あれば --difficulty か --chart で選びます (ｳｨﾝﾄﾞｳでは一覧から).\n"
             "import はその譜面を脚譜ﾌｧｲﾙに書き出します. 脚譜が持てないもの (ﾎｰﾙﾄﾞ,\n"
             "ﾏｲﾝ, 16分の行にない音符など) は変換して標準ｴﾗｰ出力に報告します.\n"
             "\n"
             "  --difficulty 難易度   開く譜面の難易度 (DWI の名前や古い名前も可)\n"
             "  --chart 番号          開く譜面の番号 (一覧の 1 から)\n"
             "  --strict              変わるものがあれば書き出さずに終了します (import)\n"
             "\n"
             "render は脚譜の全体 (ｳｨﾝﾄﾞｳの「譜面の全体」と同じ絵) を PNG に書き出します.\n"
             "上に曲の時間に沿った密度 (1 小節ごとの 1 秒あたりのｽﾃｯﾌﾟ数), その下に\n"
             "小節を上から下へ, 左から右への列に並べます.\n"
             "\n"
             "  --columns 列数        列の数 (既定: 絵がほぼ正方形になる数. 1 列に 16 小節以上)\n"
             "  --from 小節           最初の小節 (既定: 1)\n"
             "  --to 小節             最後の小節 (既定: 最後の行の小節)\n"
             "  --scale 倍率          1 から 8 (既定: 1)\n"
             "\n"
             "stats は脚譜の数字を表示します: 小節数, ｽﾃｯﾌﾟ数, ｽﾃｯﾌﾟのある行, 同時踏み\n"
             "(2 つ), 手 (3 つ以上), 曲の時間での長さ, 1 小節ごとの密度の最大と中央値,\n"
             "ｽﾄﾘｰﾑ (16 行すべてにｽﾃｯﾌﾟのある小節の連続. 間の小節数を括弧で).\n"
             "\n"
             "  --json                1 つの JSON ｵﾌﾞｼﾞｪｸﾄで表示します (わからない値は null)\n"
             "\n"
             "sync は曲ﾌｧｲﾙのﾃﾝﾎﾟと最初の拍を探し, 1 行に 1 つずつ表示します. 最初が最適,\n"
             "続いてその倍, 半分, 同じ BPM で半拍後です (offset は .sm の #OFFSET). ﾃﾝﾎﾟが\n"
             "変わる曲では最も長く一定の部分のﾃﾝﾎﾟです. ﾃﾝﾎﾟがなければ終了ｽﾃｰﾀｽ 1 です.\n"
             "\n"
             "  --json                bpm, offset, kind (best, double, half, half-beat-later) の\n"
             "                        ｵﾌﾞｼﾞｪｸﾄの JSON 配列で表示します\n"
             "\n"
             "keys は今有効なｷｰ割り当てを, 1 行に 1 つの動作ずつ keys.ini の [keys] の形で\n"
             "表示します ($XDG_CONFIG_HOME/quillforge/keys.ini, なければ\n"
             "~/.config/quillforge/keys.ini を読みます).\n");
}

// The version, the copyright and the licence, laid out as GNU programs print them.
QString VersionText() {
  // QUILLFORGE_VERSION is joined to its neighbours as adjacent string literals at compile time, so
  // the macro must expand to a quoted string, not a bare number.
  return QStringLiteral(
      "quillforge " QUILLFORGE_VERSION
      "\n"
      "Copyright (C) 2026 The Quillforge developers\n"
      "ﾗｲｾﾝｽ GPLv3+: GNU GPL ﾊﾞｰｼﾞｮﾝ 3 またはそれ以降 <https://gnu.org/licenses/gpl.html>\n"
      "これはﾌﾘｰｿﾌﾄｳｪｱです: 自由に変更および再配布できます.\n"
      "法律で認められる範囲で, 一切の保証はありません.\n");
}

}  // namespace quillforge
