// The tempos printed with C's own formatting of numbers, or as JSON through Qt's JSON writer.
#include "cli/sync_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <exception>

#include "sound/music_file.h"
#include "sync/tempo_texts.h"

namespace quillforge {

// Runs the tempo detection on one music file and prints what it finds. RunSyncCommand decodes the
// file, passes the music to DetectTempo and hands the result to one of two formatters, lines or
// JSON, which keep the order of the candidates as they get it. Results go to out and messages to
// errors, so a script can read out without filtering it.
std::string TempoLines(const TempoResult& result) {
  std::string text;
  for (const TempoCandidate& candidate : result.candidates) {
    char line[96];
    std::snprintf(line, sizeof line, "%.3f BPM, offset %s s\n", candidate.bpm,
                  OffsetText(candidate.offset).c_str());
    text += line;
  }
  return text;
}

namespace {

// Six decimals, as .sm keeps them.
double SixDecimals(double value) {
  // Rounds to the nearest millionth, halves away from zero: 139.99999996 becomes 140, and
  // -0.1234567 becomes -0.123457.
  return std::round(value * 1e6) / 1e6;
}

}  // namespace

std::string TempoJson(const TempoResult& result) {
  QJsonArray array;
  for (const TempoCandidate& candidate : result.candidates) {
    QJsonObject object;
    object[QStringLiteral("bpm")] = SixDecimals(candidate.bpm);
    object[QStringLiteral("offset")] = SixDecimals(candidate.offset);
    object[QStringLiteral("kind")] = QString::fromUtf8(KindName(candidate.kind));
    array.append(object);
  }
  // The compact form ends without a line break, so one is added.
  return QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

int RunSyncCommand(const SyncArguments& arguments, std::FILE* out, std::FILE* errors) {
  try {
    const DecodedMusic music = DecodeMusicFile(arguments.music);
    // Only a notice: the music that was decoded still goes through the detection, and the status
    // does not change.
    if (music.ends_early) std::fputs(("quillforge: " + *music.ends_early + "\n").c_str(), errors);
    const TempoResult result = DetectTempo(music).value();
    if (result.candidates.empty()) {
      std::fputs(("quillforge: " + NoTempoText(arguments.music) + "\n").c_str(), errors);
      return 1;
    }
    if (result.tempo_changes) {
      std::fputs(("quillforge: " + TempoChangesText(result) + "\n").c_str(), errors);
    }
    const std::string text = arguments.json ? TempoJson(result) : TempoLines(result);
    std::fputs(text.c_str(), out);
    return 0;
  } catch (const std::exception& error) {
    std::fputs(("quillforge: " + std::string(error.what()) + "\n").c_str(), errors);
    return 1;
  }
}

}  // namespace quillforge
