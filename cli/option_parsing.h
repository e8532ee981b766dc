// What every command shares in reading its arguments through QCommandLineParser: Qt's parse
// errors in the command line's words, and each argument as the system passed it.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillforge {

// Qt's parse error as the user is told it: a missing value names its option, an unknown option
// is named with the dashes it was given with.
QString ParseErrorText(const QCommandLineParser& parser);

// The argument after the program and the command's name exactly as the system passed it, found
// by what Qt decoded from it; bytes Qt cannot decode stay as they were.
std::string RawArgument(const std::vector<std::string>& arguments, const QStringList& decoded,
                        const QString& wanted);

// The arguments of a command that reads one file and may answer in JSON (stats, sync): the file
// as the system passed it and --json; or -h/--help; or the error, with the usage line, when the
// file is missing (missing_file says so) or more than one is given.
struct OneFileArguments {
  std::optional<std::string> file;
  bool json = false;
  bool help = false;
  QString error;
};
OneFileArguments ParseOneFileArguments(const std::vector<std::string>& arguments,
                                       const QStringList& decoded, const QString& usage,
                                       const QString& missing_file);

// --from and --to as given: measure numbers 1 or more, --from not after --to. The message when
// they are not; each left unset when it is not given.
std::optional<QString> ReadMeasureRange(const QCommandLineParser& parser,
                                        const QCommandLineOption& from,
                                        const QCommandLineOption& to,
                                        std::optional<std::int32_t>& first,
                                        std::optional<std::int32_t>& last);

}  // namespace quillforge
