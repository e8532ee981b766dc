// The render command's arguments through QCommandLineParser, each value checked as it is read.
#include "cli/render_arguments.h"

#include "cli/option_parsing.h"
#include "formats/decimal_text.h"

namespace quillforge {

// Turns the words after the subcommand into filled arguments, a help flag, or a one-line error for
// the first fault met. Only what the words themselves can show is checked here, such as the number
// of files and the limits of columns and scale. Whether the measures exist and the picture fits is
// left to RunRenderCommand, which has the chart open.
const QString kRenderUsage = QStringLiteral(
    "使い方: quillforge render 脚譜ﾌｧｲﾙ 書き出し先.png [--columns 列数] [--from 小節] "
    "[--to 小節] [--scale 倍率]");

namespace {

ParsedRender Error(const QString& what) {
  ParsedRender parsed;
  parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kRenderUsage);
  return parsed;
}

// A whole number from 1 to most; nothing for anything else.
std::optional<int> WholeNumberUpTo(const QString& text, int most) {
  const std::optional<int> number = ParseWholeNumber(text.toStdString());
  // Zero must not pass: RunRenderCommand divides by the column count and multiplies both sides of
  // the picture by the scale. With most at 8, "8" is returned and "9" gives nothing.
  if (!number || *number < 1 || *number > most) return std::nullopt;
  return number;
}

}  // namespace

ParsedRender ParseRenderArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption columns(QStringLiteral("columns"), QString(), QStringLiteral("n"));
  const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("n"));
  const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("n"));
  const QCommandLineOption scale(QStringLiteral("scale"), QString(), QStringLiteral("n"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({columns, from, to, scale, help});
  QStringList rest = decoded;
  // Without this the subcommand would be the first positional argument and push the two file names
  // along by one.
  rest.removeAt(1);
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  if (parser.isSet(help)) {
    ParsedRender parsed;
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() < 2) return Error(QStringLiteral("脚譜ﾌｧｲﾙと書き出し先を指定してください"));
  if (files.size() > 2) return Error(QStringLiteral("余分な引数 %1 があります").arg(files[2]));

  RenderArguments result;
  result.chart = RawArgument(arguments, decoded, files[0]);
  result.out = RawArgument(arguments, decoded, files[1]);
  if (auto fault = ReadMeasureRange(parser, from, to, result.from, result.to)) return Error(*fault);
  if (parser.isSet(columns)) {
    result.columns = WholeNumberUpTo(parser.value(columns), kMostRenderColumns);
    if (!result.columns) {
      return Error(QStringLiteral("--columns %1 は 1 から %2 までの整数ではありません")
                       .arg(parser.value(columns))
                       .arg(kMostRenderColumns));
    }
  }
  if (parser.isSet(scale)) {
    // Read into a local because the field is a plain int that keeps its 1 when the option is
    // absent. An absent --columns stays empty instead, and RunRenderCommand then picks the number.
    const std::optional<int> number = WholeNumberUpTo(parser.value(scale), kLargestRenderScale);
    if (!number) {
      return Error(QStringLiteral("--scale %1 は 1 から %2 までの整数ではありません")
                       .arg(parser.value(scale))
                       .arg(kLargestRenderScale));
    }
    result.scale = *number;
  }
  ParsedRender parsed;
  parsed.arguments = std::move(result);
  return parsed;
}

}  // namespace quillforge
