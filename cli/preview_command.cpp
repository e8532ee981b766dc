// The preview through the window's own steps: open the chart, plan, mix, write the WAV.
#include "cli/preview_command.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "document/chart_document.h"
#include "document/chart_song.h"
#include "document/settings_song_store.h"
#include "formats/simfile_writer.h"
#include "formats/song_settings.h"
#include "formats/tag_reader.h"
#include "sound/mixer.h"
#include "sound/music_file.h"
#include "sound/play_plan.h"
#include "sound/wav_writer.h"

namespace quillforge {

ChartSong SongOfChart(const std::string& chart_path, const Chart& chart) {
  SettingsSongStore store;
  const SongRead read =
      ReadChartSong(chart_path, &store, {.imported = std::nullopt, .chart = &chart});
  // The window shows a refused simfile and plays on; asked for one file, the command fails.
  if (read.fault) throw SimfileError(*read.fault);
  return read.song;
}

namespace {

// A preview asked for wrongly: a range of measures no play holds, an OUT that the play reads.
// Said with the usage line, status 2, as an argument the parser refuses.
class PreviewArgumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Absolute(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return absolute.empty() ? path : absolute.string();
}

// OUT may not be a file the play reads, however it is named (a link, a path of its own).
void RefuseOutThatIsRead(const std::string& out,
                         const std::vector<std::pair<std::string, std::string>>& read) {
  for (const auto& [kind, path] : read) {
    std::error_code error;
    if (!path.empty() && std::filesystem::equivalent(out, path, error)) {
      throw PreviewArgumentError("書き出し先 " + Absolute(out) + " は再生が読む" + kind + " " +
                                 Absolute(path) + " です");
    }
  }
}

// The simfile's tag of the field, as its format names it.
std::string TagOf(const std::string& simfile, SongField field) {
  return "#" + std::string(SongTagName(FormatOfFileName(simfile).value_or(SimfileFormat::kSm),
                                       field));
}

// Numbers no play can use (an offset of 1e17 seconds, a BPM of 1e300). The command line and the
// song form never give them, so they come from the simfile beside the chart: the message names
// it, the tag and the reason. A BPM below zero is an .ssc's, which plays as the window says.
void RefuseUnplayableNumbers(const std::string& chart_path, const ChartSong& song) {
  const auto refuse = [&](bool offset, const std::string& reason) {
    const std::string simfile = SimfileBeside(chart_path).value_or(chart_path);
    throw SimfileError("ﾌｧｲﾙ " + Absolute(simfile) + " の " +
                       TagOf(simfile, offset ? SongField::kOffset : SongField::kBpm) + ": " +
                       reason);
  };
  if (auto fault = OffsetFault(song.values.offset)) refuse(true, *fault);
  if (auto fault = BpmFault(song.values.bpm)) refuse(false, *fault);
  for (const BeatValue& change : song.bpm_changes) {
    if (auto fault = BpmFault(change.value)) refuse(false, *fault);
  }
}

}  // namespace

int RunPreviewCommand(const PreviewArguments& arguments, std::FILE* errors) {
  const auto fail = [&](const std::string& message, int status) {
    std::fputs(("quillforge: " + message + "\n").c_str(), errors);
    return status;
  };
  try {
    ChartDocument document;
    document.Open(arguments.chart);
    ChartSong song = SongOfChart(arguments.chart, document.chart());
    if (arguments.music) song.values.music = *arguments.music;
    if (arguments.offset) song.values.offset = *arguments.offset;
    if (arguments.bpm) song.values.bpm = *arguments.bpm;
    RefuseUnplayableNumbers(arguments.chart, song);
    const std::string& music_file = song.values.music;
    // The measure on screen after an open is the last line's.
    const Chart& chart = document.chart();
    const std::int32_t shown = chart.measure.measure_no;
    const std::int32_t to = arguments.to.value_or(std::max(arguments.from.value_or(shown), shown));
    const std::int32_t from = arguments.from.value_or(to);
    if (auto fault = MeasureRangeFault(from, to)) throw PreviewArgumentError(*fault);
    RefuseOutThatIsRead(arguments.out, {{"脚譜ﾌｧｲﾙ", arguments.chart},
                                        {"譜面ﾌｧｲﾙ", SimfileBeside(arguments.chart).value_or("")},
                                        {"曲ﾌｧｲﾙ", music_file}});
    // The plan first: a play too long is said before the music is decoded.
    const PlayableTiming playable = TimingOf(song);
    const PlayPlan plan = MakePlayPlan(
        [&document](std::int32_t measure_no) { return document.StepsOfMeasure(measure_no); }, from,
        to, playable.timing, music_file.empty(), arguments.speed_percent);
    // Told as the window tells it, and played all the same.
    if (playable.dropped) fail(std::string(kUnplayedTimingText), 0);
    std::optional<DecodedMusic> music;
    if (!music_file.empty()) music = DecodeMusicFile(music_file);
    if (music && music->ends_early) fail(*music->ends_early, 0);
    // The file is written in order, so a slower play is stretched as it is written; a writer
    // that starts again from frame 0 gets the mix from its start again.
    std::optional<PlanMix> mix;
    WriteWavFile(arguments.out, plan.length, kOutputChannels, kOutputRate,
                 [&](std::int64_t first, std::span<std::int16_t> out) {
                   if (first == 0) mix.emplace(plan, music ? &*music : nullptr);
                   mix->Next(out);
                 });
    return 0;
  } catch (const PreviewArgumentError& error) {
    return fail(std::string(error.what()) + " (" + kPreviewUsage.toStdString() + ")", 2);
  } catch (const std::exception& error) {
    return fail(error.what(), 1);
  }
}

}  // namespace quillforge
