// The command line through QCommandLineParser, with the program's own Japanese texts.
#include "cli/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

namespace quillforge {
namespace {

inline const QString kUsage = QStringLiteral("使い方: quillforge [--help] [--version] [ﾌｧｲﾙ]");

CommandLine UsageError(const QString& what) {
  CommandLine command;
  command.action = CommandLine::Action::kUsageError;
  command.error = QStringLiteral("quillforge: %1 (%2)").arg(what, kUsage);
  return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  QStringList decoded;
  for (const std::string& argument : arguments) decoded << QString::fromLocal8Bit(argument);
  if (decoded.isEmpty()) decoded << QStringLiteral("quillforge");

  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  if (!parser.parse(decoded)) {
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty()) return UsageError(parser.errorText());
    const QString dashes = unknown.front().size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
    return UsageError(QStringLiteral("不明なｵﾌﾟｼｮﾝ %1%2").arg(dashes, unknown.front()));
  }

  CommandLine command;
  if (parser.isSet(help)) {
    command.action = CommandLine::Action::kHelp;
    return command;
  }
  if (parser.isSet(version)) {
    command.action = CommandLine::Action::kVersion;
    return command;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() > 1) return UsageError(QStringLiteral("開けるﾌｧｲﾙは1つだけです"));
  if (files.size() == 1) {
    // The name exactly as the system passed it, even where it is not valid in the locale.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      if (decoded[static_cast<qsizetype>(i)] == files.front()) command.file = arguments[i];
    }
    if (command.file.empty()) command.file = files.front().toLocal8Bit().toStdString();
  }
  return command;
}

QString HelpText() {
  return kUsage + QStringLiteral(
                      "\n"
                      "\n"
                      "ｽﾃｯﾌﾟ譜面のｴﾃﾞｨﾀ. ﾌｧｲﾙを指定すると, その脚譜を開いて始めます.\n"
                      "\n"
                      "  -h, --help     この説明を表示して終了します\n"
                      "  -v, --version  ﾊﾞｰｼﾞｮﾝを表示して終了します\n");
}

QString VersionText() {
  return QStringLiteral("quillforge " QUILLFORGE_VERSION "\n");
}

}  // namespace quillforge
