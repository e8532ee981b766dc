// The sync command's arguments through QCommandLineParser.
#include "cli/sync_arguments.h"

#include "cli/option_parsing.h"

namespace quillforge {

const QString kSyncUsage = QStringLiteral("使い方: quillforge sync 曲ﾌｧｲﾙ [--json]");

namespace {

ParsedSync Error(const QString& what) {
  ParsedSync parsed;
  parsed.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kSyncUsage);
  return parsed;
}

}  // namespace

ParsedSync ParseSyncArguments(const std::vector<std::string>& arguments,
                              const QStringList& decoded) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption json(QStringLiteral("json"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  parser.addOptions({json, help});
  QStringList rest = decoded;
  rest.removeAt(1);
  if (!parser.parse(rest)) return Error(ParseErrorText(parser));
  ParsedSync parsed;
  if (parser.isSet(help)) {
    parsed.help = true;
    return parsed;
  }
  const QStringList files = parser.positionalArguments();
  if (files.isEmpty()) return Error(QStringLiteral("曲ﾌｧｲﾙを指定してください"));
  if (files.size() > 1) return Error(QStringLiteral("余分な引数 %1 があります").arg(files[1]));
  parsed.arguments = SyncArguments{RawArgument(arguments, decoded, files[0]), parser.isSet(json)};
  return parsed;
}

}  // namespace quillforge
