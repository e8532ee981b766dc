// What "quillforge sync" asks for: the music file, and whether the tempos come as JSON.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

struct SyncArguments {
  std::string music;  // as the file system names it
  bool json = false;
};

extern const QString kSyncUsage;

// Reads the arguments after "sync", as ParseStatsArguments does after "stats".
struct ParsedSync {
  std::optional<SyncArguments> arguments;
  bool help = false;
  QString error;
};
ParsedSync ParseSyncArguments(const std::vector<std::string>& arguments,
                              const QStringList& decoded);

}  // namespace quillforge
