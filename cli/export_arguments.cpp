// The export command's arguments through QCommandLineParser, each value checked as it is read.
#include "cli/export_arguments.h"

#include <QStringList>

#include "cli/option_parsing.h"
#include "formats/decimal_text.h"
#include "formats/song_field_table.h"
#include "formats/song_settings.h"

namespace quillforge {

namespace {

// "[--title ﾀｲﾄﾙ] ... [--sample-length 秒]": each song field by its option and what it takes.
QString SongFieldsUsage() {
  // Built from the same table that ParseExportArguments makes its options from, so a row added
  // there appears in the usage and is parsed without a change here.
  QStringList options;
  for (const SongFieldRow& row : SongFieldRows()) {
    const std::optional<NumberEntry>& entry = row.entry.value;
    // Only a number entered in seconds shows 秒; text fields and other numbers show the row's
    // label.
    const QString takes = entry && entry->seconds ? QStringLiteral("秒") : QString::fromUtf8(row.label.value);
    options << QStringLiteral("[--%1 %2]").arg(QString::fromUtf8(row.key.value), takes);
  }
  return options.join(' ');
}

}  // namespace

// The extern in the header gives this const external linkage. It is filled during static
// initialization, so SongFieldRows() must not depend on another file's global that may not be set
// up yet.
const QString kExportUsage =
    QStringLiteral("使い方: quillforge export 脚譜ﾌｧｲﾙ 書き出し先(.sm/.ssc/.dwi) %1 "
                   "[--difficulty 難易度] [--meter ﾚﾍﾞﾙ] [--replace]")
        .arg(SongFieldsUsage());

namespace {

// Leaves arguments empty and help false, so a non-empty error marks the failure. The two-argument
// arg() fills both places in one pass, so a "%2" the user typed stays plain text.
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
  // Used when no argument matches below: the decoded value turned back into UTF-8.
  std::string raw = value.toStdString();
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    const QString& each = decoded[static_cast<qsizetype>(i)];
    for (const QString& dashes : {QStringLiteral("--"), QStringLiteral("-")}) {
      const QString name = dashes + option;
      // The value is compared as well as the name. For "--title A --title B" Qt's value is B, so
      // only the second pair matches and its raw bytes are taken.
      if (each == name && i + 1 < arguments.size() &&
          decoded[static_cast<qsizetype>(i + 1)] == value) {
        raw = arguments[i + 1];
      } else if (each == name + "=" + value) {
        // Cuts at the first '=', which ends the option's name, so "--title=a=b" gives "a=b".
        raw = arguments[i].substr(arguments[i].find('=') + 1);
      }
    }
  }
  return raw;
}

}  // namespace

// Gives nothing both for a field that was not given and for one that holds a number; GivenNumber
// mirrors this for text fields.
std::optional<std::string> ExportArguments::GivenText(SongField field) const {
  const FieldMember& member = RowOf(field).member.value;
  if (!Given(field) || member.text == nullptr) return std::nullopt;
  return song.*member.text;
}

std::optional<double> ExportArguments::GivenNumber(SongField field) const {
  const FieldMember& member = RowOf(field).member.value;
  if (!Given(field) || member.number == nullptr) return std::nullopt;
  return song.*member.number;
}

ParsedExport ParseExportArguments(const std::vector<std::string>& arguments,
                                  const QStringList& decoded) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  std::vector<QCommandLineOption> fields;
  for (const SongFieldRow& row : SongFieldRows()) {
    // Added in table order and later indexed by the field's enum value, so the rows must stand in
    // the enum's order. The value name is what makes Qt expect a value after the option.
    fields.emplace_back(QString::fromUtf8(row.key.value), QString(), QStringLiteral("value"));
  }
  const QCommandLineOption difficulty(QStringLiteral("difficulty"), QString(), QStringLiteral("d"));
  const QCommandLineOption meter(QStringLiteral("meter"), QString(), QStringLiteral("n"));
  const QCommandLineOption replace(QStringLiteral("replace"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  for (const QCommandLineOption& field : fields) parser.addOption(field);
  parser.addOptions({difficulty, meter, replace, help});
  // The program's name, then everything after "export".
  QStringList rest = decoded;
  // Without this "export" would count as the first positional argument. The caller must pass at
  // least the program's name and the command.
  rest.removeAt(1);
  // parse() only reports a failure, where process() would print and exit by itself.
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  // Comes before the file checks so that "export --help" works with no files, but after parsing,
  // so an unknown option still wins over help.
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

  for (const SongFieldRow& row : SongFieldRows()) {
    const QCommandLineOption& option = fields[static_cast<std::size_t>(row.field.value)];
    // A field left out keeps given false, which tells RunExportCommand to keep the proposed value
    // for it.
    if (!parser.isSet(option)) continue;
    result.given[static_cast<std::size_t>(row.field.value)] = true;
    const FieldMember& member = row.member.value;
    const QString value = parser.value(option);
    if (member.text != nullptr) {
      // Text keeps the bytes the system passed, while numbers below are read from the decoded
      // value.
      result.song.*member.text = RawOptionValue(arguments, decoded, QString::fromUtf8(row.key.value), value);
    } else {
      const std::optional<double> number = ParseDecimal(value.toStdString());
      if (!number) {
        return Error(QStringLiteral("--%1 %2 は数ではありません").arg(QString::fromUtf8(row.key.value), value));
      }
      // Checked as the file will hold it, so that what passes here reads back as passing.
      result.song.*member.number = RoundedAsWritten(result.format, row.field.value, *number);
    }
    // The check sees the whole song as filled so far: fields of earlier rows hold their given
    // values, those of later rows still their defaults. The first fault ends the parsing.
    if (auto fault = row.check.value(result.song)) return Error(FromUtf8(*fault));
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
    // A known difficulty can still be refused for the target, so this needs the format already
    // found from the output file's extension.
    if (auto fault = DifficultyFault(result.format, *result.difficulty)) {
      return Error(FromUtf8(*fault));
    }
  }
  if (parser.isSet(meter)) {
    // Stays unset when --meter is absent, so the command can tell "not given" from a number and
    // keep the proposed meter.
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
