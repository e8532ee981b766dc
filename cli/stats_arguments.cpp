// The stats command's arguments through QCommandLineParser.
#include "cli/stats_arguments.h"

#include "cli/option_parsing.h"

namespace quillforge {

// Maps the shared one-file parser's result onto the stats command's own types, supplying only the
// usage line and the message for a missing file.
const QString kStatsUsage = QStringLiteral("使い方: quillforge stats 脚譜ﾌｧｲﾙ [--json]");

ParsedStats ParseStatsArguments(const std::vector<std::string>& arguments,
                              const QStringList& decoded) {
  const OneFileArguments one = ParseOneFileArguments(
      arguments, decoded, kStatsUsage, QStringLiteral("脚譜ﾌｧｲﾙを指定してください"));
  ParsedStats parsed;
  parsed.help = one.help;
  parsed.error = one.error;
  // Without a file, arguments stays empty and help or error tells why.
  if (one.file) parsed.arguments = StatsArguments{*one.file, one.json};
  return parsed;
}

}  // namespace quillforge
