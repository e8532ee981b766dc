// The import command's arguments through QCommandLineParser.
#include "cli/import_arguments.h"


#include "cli/option_parsing.h"
#include "formats/decimal_text.h"

namespace quillforge {

const QString kImportUsage = QStringLiteral(
    "使い方: quillforge import 譜面ﾌｧｲﾙ(.sm/.ssc/.dwi) 脚譜ﾌｧｲﾙ [--difficulty 難易度 | "
    "--chart 番号] [--strict]");

namespace {

// Fills only the error, so arguments stays empty and the caller has nothing to run.
ParsedImport Error(const QString& what) {
  ParsedImport parsed;
  parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kImportUsage);
  return parsed;
}

}  // namespace

// "3" gives 3, while "0" and "-2" are refused by the range test, because charts are counted from 1
// on the command line.
std::optional<int> ChartNumberArgument(const QString& text) {
  const std::optional<int> number = ParseWholeNumber(text.toStdString());
  if (!number || *number < 1) return std::nullopt;
  return number;
}

ParsedImport ParseImportArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption difficulty(QStringLiteral("difficulty"), QString(), QStringLiteral("d"));
  const QCommandLineOption chart(QStringLiteral("chart"), QString(), QStringLiteral("n"));
  const QCommandLineOption strict(QStringLiteral("strict"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({difficulty, chart, strict, help});
  QStringList rest = decoded;
  // Drops the command's name, turning {program, import, a.sm, b} into {program, a.sm, b}, so that
  // positionalArguments() holds just the files.
  rest.removeAt(1);
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  // Help is answered before the files are counted, so it needs none.
  if (parser.isSet(help)) {
    ParsedImport parsed;
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() < 2) return Error(QStringLiteral("譜面ﾌｧｲﾙと脚譜ﾌｧｲﾙを指定してください"));
  if (files.size() > 2) return Error(QStringLiteral("余分な引数 %1 があります").arg(files[2]));
  ImportArguments result;
  result.simfile = RawArgument(arguments, decoded, files[0]);
  result.out = RawArgument(arguments, decoded, files[1]);
  // Only the simfile's extension is checked here; the output name is taken as it is.
  if (!FormatOfFileName(result.simfile)) {
    return Error(
        QStringLiteral("譜面ﾌｧｲﾙ %1 の拡張子は .sm, .ssc, .dwi のいずれかです").arg(files[0]));
  }
  // Each option alone selects a chart, so both together could name two different ones.
  if (parser.isSet(difficulty) && parser.isSet(chart)) {
    return Error(QStringLiteral("--difficulty と --chart はどちらか一つです"));
  }
  // Kept as text and not checked here: whether it names a chart depends on the simfile, which is
  // first read in RunImportCommand, where PickChart gets this pick.
  if (parser.isSet(difficulty)) result.pick.difficulty = parser.value(difficulty).toStdString();
  if (parser.isSet(chart)) {
    // An unset number after --chart was given means a bad value, so it must be an error here;
    // passed on, it would look as if the option had been left out.
    result.pick.number = ChartNumberArgument(parser.value(chart));
    if (!result.pick.number) {
      return Error(
          QStringLiteral("--chart %1 は 1 以上の整数ではありません").arg(parser.value(chart)));
    }
  }
  result.strict = parser.isSet(strict);
  ParsedImport parsed;
  parsed.arguments = std::move(result);
  return parsed;
}

}  // namespace quillforge
