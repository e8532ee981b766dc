// Qt's parse errors in Japanese, and the raw bytes of a decoded argument.
#include "cli/option_parsing.h"

#include "formats/decimal_text.h"

namespace quillforge {

QString ParseErrorText(const QCommandLineParser& parser) {
  // Qt's own message names the option in quotes: "Missing value after '--bpm'."
  const QString missing = QStringLiteral("Missing value after '");
  // Relies on Qt's English wording. If the text differs, the code falls through and the user sees
  // Qt's own message.
  if (parser.errorText().startsWith(missing)) {
    // What follows the prefix is "--bpm'.", and the part before the next quote is "--bpm".
    const QString option = parser.errorText().mid(missing.size()).section('\'', 0, 0);
    return QStringLiteral("ｵﾌﾟｼｮﾝ %1 の値がありません").arg(option);
  }
  const QStringList unknown = parser.unknownOptionNames();
  if (unknown.isEmpty()) return parser.errorText();
  // The dashes follow from the name's length: "x" is shown as "-x" and "foo" as "--foo". Only the
  // first unknown option is named.
  const QString dashes = unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
  return QStringLiteral("不明なｵﾌﾟｼｮﾝ %1%2").arg(dashes, unknown.front());
}

// Needs decoded to run parallel to arguments, since an index found in one is used in the other.
// The first argument with the wanted text is returned.
std::string RawArgument(const std::vector<std::string>& arguments, const QStringList& decoded,
                        const QString& wanted) {
  constexpr std::size_t kFirstAfterCommand = 2;
  for (std::size_t i = kFirstAfterCommand; i < arguments.size(); ++i) {
    if (decoded[static_cast<qsizetype>(i)] == wanted) return arguments[i];
  }
  // Reached when no argument decodes to the wanted text; it is then encoded in the local 8-bit
  // encoding.
  return wanted.toLocal8Bit().toStdString();
}

// The result is the error message, so nothing returned means success. The numbers go out through
// first and last.
std::optional<QString> ReadMeasureRange(const QCommandLineParser& parser,
                                        const QCommandLineOption& from,
                                        const QCommandLineOption& to,
                                        std::optional<std::int32_t>& first,
                                        std::optional<std::int32_t>& last) {
  // The pairs hold pointers so that the loop writes into the caller's optionals and not into
  // copies.
  for (const auto& [option, value] : {std::pair{&from, &first}, std::pair{&to, &last}}) {
    if (!parser.isSet(*option)) continue;
    const QString text = parser.value(*option);
    const std::optional<int> number = ParseWholeNumber(text.toStdString());
    if (!number || *number < 1) {
      return QStringLiteral("--%1 %2 は 1 以上の小節番号ではありません")
          .arg(option->names().front(), text);
    }
    *value = *number;
  }
  // Compared only when both are set, so an open range passes. Equal ends are allowed: --from 4
  // --to 4 is one measure.
  if (first && last && *first > *last) {
    return QStringLiteral("--from %1 が --to %2 より後です").arg(*first).arg(*last);
  }
  return std::nullopt;
}

OneFileArguments ParseOneFileArguments(const std::vector<std::string>& arguments,
                                       const QStringList& decoded, const QString& usage,
                                       const QString& missing_file) {
  OneFileArguments parsed;
  // Records the message in parsed and returns a copy; file is still empty at each call.
  const auto error = [&](const QString& what) {
    parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, usage);
    return parsed;
  };
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption json(QStringLiteral("json"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({json, help});
  QStringList rest = decoded;
  rest.removeAt(1);
  if (!parser.parse(rest)) return error(ParseErrorText(parser));
  // Precedes the file count, so help needs no file, but a parse error is reported first.
  if (parser.isSet(help)) {
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) return error(missing_file);
  if (files.size() > 1) return error(QStringLiteral("余分な引数 %1 があります").arg(files[1]));
  // Looks the raw bytes up by the decoded name, so a file name Qt cannot decode still opens.
  parsed.file = RawArgument(arguments, decoded, files[0]);
  parsed.json = parser.isSet(json);
  return parsed;
}

}  // namespace quillforge
