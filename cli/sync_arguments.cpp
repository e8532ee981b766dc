// The sync command's arguments through QCommandLineParser.
#include "cli/sync_arguments.h"

#include "cli/option_parsing.h"

namespace quillforge {

// Maps the shared one-file parser's result onto the sync command's own types, with this command's
// usage line and its message for a missing music file.
const QString kSyncUsage = QStringLiteral("使い方: quillforge sync 曲ﾌｧｲﾙ [--json]");

ParsedSync ParseSyncArguments(const std::vector<std::string>& arguments,
                              const QStringList& decoded) {
  const OneFileArguments one = ParseOneFileArguments(
      arguments, decoded, kSyncUsage, QStringLiteral("曲ﾌｧｲﾙを指定してください"));
  ParsedSync parsed;
  parsed.help = one.help;
  parsed.error = one.error;
  // Filled only when a file was given, so test arguments before using it.
  if (one.file) parsed.arguments = SyncArguments{*one.file, one.json};
  return parsed;
}

}  // namespace quillforge
