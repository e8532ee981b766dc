// The export command's arguments through QCommandLineParser, each value checked as it is read.
#include "cli/export_arguments.h"

#include <QStringList>

#include "cli/option_parsing.h"
#include "formats/decimal_text.h"
#include "formats/song_field_table.h"
#include "formats/song_settings.h"

namespace quillforge {

const QString kExportUsage = QStringLiteral(
    "使い方: quillforge export 脚譜ﾌｧｲﾙ 書き出し先(.sm/.ssc/.dwi) [--title ﾀｲﾄﾙ] "
    "[--artist ｱｰﾃｨｽﾄ] [--music 曲ﾌｧｲﾙ] [--bpm BPM] [--offset 秒] [--sample-start 秒] "
    "[--sample-length 秒] [--difficulty 難易度] [--meter ﾚﾍﾞﾙ] [--replace]");

namespace {

ParsedExport Error(const QString& what) {
  ParsedExport parsed;
  parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kExportUsage);
  return parsed;
}

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

// An option's value exactly as the system passed it ("--title X", "-title X", "--title=X"), so
// that bytes Qt cannot decode reach the check instead of U+FFFD; the last one given wins, as
// in Qt.
std::string RawOptionValue(const std::vector<std::string>& arguments, const QStringList& decoded,
                           const QString& option, const QString& value) {
  std::string raw = value.toStdString();
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const QString& each = decoded[static_cast<qsizetype>(i)];
    for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
      const QString name = dashes + option;
      if (each == name && i + 1 < arguments.size() &&
          decoded[static_cast<qsizetype>(i + 1)] == value) {
        raw = arguments[i + 1];
      } else if (each == name + "=" + value) {
        raw = arguments[i].substr(arguments[i].find('=') + 1);
      }
    }
  }
  return raw;
}

}  // namespace

ParsedExport ParseExportArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("text"));
  const QCommandLineOption artist(QStringLiteral("artist"), QString(), QStringLiteral("text"));
  const QCommandLineOption music(QStringLiteral("music"), QString(), QStringLiteral("file"));
  const QCommandLineOption bpm(QStringLiteral("bpm"), QString(), QStringLiteral("n"));
  const QCommandLineOption offset(QStringLiteral("offset"), QString(), QStringLiteral("s"));
  const QCommandLineOption sample_start(QStringLiteral("sample-start"), QString(),
                                        QStringLiteral("s"));
  const QCommandLineOption sample_length(QStringLiteral("sample-length"), QString(),
                                         QStringLiteral("s"));
  const QCommandLineOption difficulty(QStringLiteral("difficulty"), QString(), QStringLiteral("d"));
  const QCommandLineOption meter(QStringLiteral("meter"), QString(), QStringLiteral("n"));
  const QCommandLineOption replace(QStringLiteral("replace"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({title, artist, music, bpm, offset, sample_start, sample_length, difficulty,
                     meter, replace, help});
  // The program's name, then everything after "export".
  QStringList rest = decoded;
  rest.removeAt(1);
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  if (parser.isSet(help)) {
    ParsedExport parsed;
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() < 2) return Error(QStringLiteral("脚譜ﾌｧｲﾙと書き出し先を指定してください"));
  if (files.size() > 2) return Error(QStringLiteral("余分な引数 %1 があります").arg(files[2]));

  ExportArguments result;
  result.chart = RawArgument(arguments, decoded, files[0]);
  result.out = RawArgument(arguments, decoded, files[1]);
  const std::optional<SimfileFormat> format = FormatOfFileName(result.out);
  if (!format) {
    return Error(
        QStringLiteral("書き出し先 %1 の拡張子は .sm, .ssc, .dwi のいずれかです").arg(files[1]));
  }
  result.format = *format;

  const struct {
    const QCommandLineOption& option;
    std::string_view label;
    std::optional<std::string>& value;
  } texts[] = {{title, kTitleLabel, result.title},
               {artist, kArtistLabel, result.artist},
               {music, kMusicLabel, result.music}};
  for (const auto& text : texts) {
    if (!parser.isSet(text.option)) continue;
    text.value = RawOptionValue(arguments, decoded, text.option.names().front(),
                                parser.value(text.option));
    if (auto fault = TextFault(text.label, *text.value)) return Error(FromUtf8(*fault));
  }
  const struct {
    const QCommandLineOption& option;
    SongField field;
    std::optional<double>& value;
  } numbers[] = {{bpm, SongField::kBpm, result.bpm},
                 {offset, SongField::kOffset, result.offset},
                 {sample_start, SongField::kSampleStart, result.sample_start},
                 {sample_length, SongField::kSampleLength, result.sample_length}};
  for (const auto& number : numbers) {
    if (!parser.isSet(number.option)) continue;
    number.value = ParseDecimal(parser.value(number.option).toStdString());
    if (!number.value) {
      return Error(QStringLiteral("--%1 %2 は数ではありません")
                       .arg(number.option.names().front(), parser.value(number.option)));
    }
    // Checked as the file will hold it, so that what passes here reads back as passing.
    number.value = RoundedAsWritten(result.format, number.field, *number.value);
    SongSettings song;
    song.*RowOf(number.field).member.value.number = *number.value;
    if (auto fault = RowOf(number.field).check.value(song)) return Error(FromUtf8(*fault));
  }
  if (parser.isSet(difficulty)) {
    result.difficulty = DifficultyFromAnyName(parser.value(difficulty).toStdString());
    if (!result.difficulty) {
      QStringList names;
      for (const Difficulty each : kDifficulties) {
        names << FromUtf8(std::string(DifficultyName(each)));
      }
      return Error(QStringLiteral("難易度 %1 はありません (%2)")
                       .arg(parser.value(difficulty), names.join(QStringLiteral(", "))));
    }
    if (auto fault = DifficultyFault(result.format, *result.difficulty)) {
      return Error(FromUtf8(*fault));
    }
  }
  if (parser.isSet(meter)) {
    result.meter = ParseWholeNumber(parser.value(meter).toStdString());
    if (!result.meter) {
      return Error(QStringLiteral("--meter %1 は整数ではありません").arg(parser.value(meter)));
    }
    if (auto fault = MeterFault(*result.meter)) return Error(FromUtf8(*fault));
  }
  result.replace = parser.isSet(replace);
  ParsedExport parsed;
  parsed.arguments = std::move(result);
  return parsed;
}

}  // namespace quillforge
