// The figures counted by the overview, printed in Japanese or as JSON through Qt's JSON writer.
#include "cli/stats_command.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cmath>
#include <exception>

#include "cli/overview_input.h"

namespace quillforge {
namespace {

// Opens a chart, has its figures counted, and prints them as labelled lines or as one JSON object.
// A figure that depends on the song's timing travels as an optional: the text form replaces a
// missing or non-finite value with a phrase, the JSON form with null. A refused song is therefore
// no failure, only a message on the error stream beside the figures that are still known.
QJsonValue Number(const std::optional<double>& value) {
  // JSON has no infinity: a rate beyond any number is as good as unknown.
  if (!value || !std::isfinite(*value)) return QJsonValue(QJsonValue::Null);
  return QJsonValue(*value);
}

std::string Line(const char* name, const QString& value) {
  return std::string(name) + ": " + value.toStdString() + "\n";
}

// Two decimals and the unit, so 7.5 seconds reads "7.50 秒". The unknown phrase stands alone,
// without a unit.
QString Decimal(const std::optional<double>& value, const QString& unit, const QString& unknown) {
  if (!value || !std::isfinite(*value)) return unknown;
  return QString::number(*value, 'f', 2) + unit;
}

}  // namespace

// An empty breakdown prints "なし", while the unknown phrase is kept for the length and the two
// rates.
std::string FiguresText(const ChartFigures& figures) {
  const QString unknown = QString::fromUtf8(kUnknownTimingText);
  return Line("小節数", QString::number(figures.measures)) +
         Line("ｽﾃｯﾌﾟ数", QString::number(figures.counts.steps)) +
         Line("ｽﾃｯﾌﾟのある行", QString::number(figures.counts.rows)) +
         Line("同時踏み", QString::number(figures.counts.jumps)) +
         Line("手 (3 つ以上)", QString::number(figures.counts.hands)) +
         Line("長さ", Decimal(figures.seconds, QStringLiteral(" 秒"), unknown)) +
         Line("最大密度", Decimal(figures.peak_nps, QStringLiteral(" ｽﾃｯﾌﾟ/秒"), unknown)) +
         Line("密度の中央値", Decimal(figures.median_nps, QStringLiteral(" ｽﾃｯﾌﾟ/秒"), unknown)) +
         Line("ｽﾄﾘｰﾑ", figures.breakdown.empty() ? QStringLiteral("なし")
                                                : QString::fromStdString(figures.breakdown)) +
         Line("ｽﾄﾘｰﾑの小節数", QString::number(figures.stream_measures));
}

// QJsonObject keeps its keys sorted, so the output order is not the order of these assignments.
// The casts choose QJsonValue's 64-bit integer constructor, and the compact form puts the whole
// object on one line.
std::string FiguresJson(const ChartFigures& figures) {
  QJsonObject object;
  object[QStringLiteral("measures")] = static_cast<qint64>(figures.measures);
  object[QStringLiteral("steps")] = static_cast<qint64>(figures.counts.steps);
  object[QStringLiteral("rows")] = static_cast<qint64>(figures.counts.rows);
  object[QStringLiteral("jumps")] = static_cast<qint64>(figures.counts.jumps);
  object[QStringLiteral("hands")] = static_cast<qint64>(figures.counts.hands);
  object[QStringLiteral("seconds")] = Number(figures.seconds);
  object[QStringLiteral("peak_nps")] = Number(figures.peak_nps);
  object[QStringLiteral("median_nps")] = Number(figures.median_nps);
  object[QStringLiteral("breakdown")] = QString::fromStdString(figures.breakdown);
  object[QStringLiteral("stream_measures")] = static_cast<qint64>(figures.stream_measures);
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

int RunStatsCommand(const StatsArguments& arguments, std::FILE* out, std::FILE* errors) {
  try {
    const OverviewInput input = ReadOverviewInput(arguments.chart);
    // The pointer is null without a timing; it points into input, which has to outlive the call.
    const ChartFigures figures = FiguresOf(input.chart, input.timing ? &*input.timing : nullptr);
    // Goes to errors and not to out, so that out holds nothing but the figures and --json output
    // can still be parsed.
    if (input.song_fault) {
      std::fputs(("quillforge: " + *input.song_fault +
                  ": 曲の時間がわからないので長さと密度は不明です\n").c_str(),
                 errors);
    }
    // The whole text is built before any of it is printed, so an exception up to here leaves out
    // empty.
    const std::string text = arguments.json ? FiguresJson(figures) : FiguresText(figures);
    std::fputs(text.c_str(), out);
    return 0;
  } catch (const std::exception& error) {
    std::fputs(("quillforge: " + std::string(error.what()) + "\n").c_str(), errors);
    return 1;
  }
}

}  // namespace quillforge
