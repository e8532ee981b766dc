// The preview command's arguments through QCommandLineParser, each value checked as it is read.
#include "cli/preview_arguments.h"


#include "cli/option_parsing.h"
#include "formats/decimal_text.h"
#include "formats/song_settings.h"
#include "sound/play_plan.h"
#include "sound/play_speed.h"

namespace quillforge {

// Turns the words after the subcommand into one of three results: filled arguments, a help flag,
// or a one-line error for the first fault met. The raw arguments and their decoded twins travel
// together: options are parsed from the decoded text, while file names go back through
// RawArgument. BPM and offset are checked for form first and for range second, so each kind of
// fault has its own message.
const QString kPreviewUsage = QStringLiteral(
    "使い方: quillforge preview 脚譜ﾌｧｲﾙ 書き出し先.wav [--from 小節] [--to 小節] "
    "[--music 曲ﾌｧｲﾙ] [--bpm BPM] [--offset 秒] [--speed 50|60|70|80|90|100]");

namespace {

// Leaves arguments empty and help false, so a caller can tell a fault from the other two results.
ParsedPreview Error(const QString& what) {
  ParsedPreview parsed;
  parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kPreviewUsage);
  return parsed;
}

}  // namespace

ParsedPreview ParsePreviewArguments(const std::vector<std::string>& arguments,
                                    const QStringList& decoded) {
  QCommandLineParser parser;
  // Makes -from mean --from; Qt's default would split it into the short options f, r, o and m.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("n"));
  const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("n"));
  const QCommandLineOption music(QStringLiteral("music"), QString(), QStringLiteral("file"));
  const QCommandLineOption bpm(QStringLiteral("bpm"), QString(), QStringLiteral("n"));
  const QCommandLineOption offset(QStringLiteral("offset"), QString(), QStringLiteral("s"));
  const QCommandLineOption speed(QStringLiteral("speed"), QString(), QStringLiteral("percent"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({from, to, music, bpm, offset, speed, help});
  QStringList rest = decoded;
  // The parser skips the first entry as the program's name, so the subcommand behind it has to go
  // or it would count as a file.
  rest.removeAt(1);
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  // Tested before the files are counted, so that --help works without them.
  if (parser.isSet(help)) {
    ParsedPreview parsed;
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() < 2) return Error(QStringLiteral("脚譜ﾌｧｲﾙと書き出し先を指定してください"));
  if (files.size() > 2) return Error(QStringLiteral("余分な引数 %1 があります").arg(files[2]));

  PreviewArguments result;
  result.chart = RawArgument(arguments, decoded, files[0]);
  result.out = RawArgument(arguments, decoded, files[1]);
  if (auto fault = ReadMeasureRange(parser, from, to, result.from, result.to)) return Error(*fault);
  // A lone bound cannot be judged yet: RunPreviewCommand fills in the other one from the chart and
  // then checks the pair.
  if (result.from && result.to) {
    if (auto fault = MeasureRangeFault(*result.from, *result.to)) {
      return Error(QString::fromStdString(*fault));
    }
  }
  if (parser.isSet(music)) result.music = RawArgument(arguments, decoded, parser.value(music));
  if (parser.isSet(bpm)) {
    result.bpm = ParseDecimal(parser.value(bpm).toStdString());
    if (!result.bpm)
      return Error(QStringLiteral("--bpm %1 は数ではありません").arg(parser.value(bpm)));
    if (auto fault = BpmFault(*result.bpm)) return Error(QString::fromStdString(*fault));
  }
  if (parser.isSet(offset)) {
    result.offset = ParseDecimal(parser.value(offset).toStdString());
    if (!result.offset) {
      return Error(QStringLiteral("--offset %1 は数ではありません").arg(parser.value(offset)));
    }
    if (auto fault = OffsetFault(*result.offset)) return Error(QString::fromStdString(*fault));
  }
  if (parser.isSet(speed)) {
    // Digits alone, as the window's steps say them: no sign, no "%", no fraction.
    const QString text = parser.value(speed);
    bool digits = !text.isEmpty();
    for (const QChar c : text) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool number = false;
    // The conversion can fail even on digits alone: "99999999999" overflows an int. It would also
    // take "+80" as 80, which the digit test refuses.
    const int percent = text.toInt(&number);
    if (!digits || !number || !IsPlaySpeed(percent)) {
      return Error(QStringLiteral("--speed %1 は 50 から 100 までの 10 刻みの数ではありません")
                       .arg(text));
    }
    result.speed_percent = percent;
  }
  ParsedPreview parsed;
  parsed.arguments = std::move(result);
  return parsed;
}

}  // namespace quillforge
