// The preview through the window's own steps: open the chart, plan, mix, write the WAV.
#include "cli/preview_command.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "document/chart_document.h"
#include "document/chart_song.h"
#include "document/settings_song_store.h"
#include "sound/mixer.h"
#include "sound/music_file.h"
#include "sound/play_plan.h"
#include "sound/wav_writer.h"

namespace quillforge {

PreviewSong SongOfChart(const std::string& chart_path, const Chart& chart) {
  SettingsSongStore store;
  const SongRead read =
      ReadChartSong(chart_path, &store, {.imported = std::nullopt, .chart = &chart});
  // The window shows a refused simfile and plays on; asked for one file, the command fails.
  if (read.fault) throw SimfileError(*read.fault);
  const ChartSong& song = read.song;
  PreviewSong preview{song.values.music, {}};
  preview.timing.offset = song.values.offset;
  preview.timing.bpms = {TempoChange{0, song.values.bpm}};
  for (const BeatValue& change : song.bpm_changes) {
    preview.timing.bpms.push_back({change.beat, change.value});
  }
  for (const BeatValue& stop : song.stops) preview.timing.stops.push_back({stop.beat, stop.value});
  return preview;
}

int RunPreviewCommand(const PreviewArguments& arguments, std::FILE* errors) {
  try {
    ChartDocument document;
    document.Open(arguments.chart);
    PreviewSong song = SongOfChart(arguments.chart, document.chart());
    if (arguments.music) song.music = *arguments.music;
    if (arguments.offset) song.timing.offset = *arguments.offset;
    if (arguments.bpm) {
      if (song.timing.bpms.empty()) song.timing.bpms.push_back({});
      song.timing.bpms.front().bpm = *arguments.bpm;
    }
    // The measure on screen after an open is the last line's.
    const Chart& chart = document.chart();
    const std::int32_t shown = chart.measure.measure_no;
    const std::int32_t to = arguments.to.value_or(std::max(arguments.from.value_or(shown), shown));
    const std::int32_t from = arguments.from.value_or(to);
    std::optional<DecodedMusic> music;
    if (!song.music.empty()) music = DecodeMusicFile(song.music);
    if (music && music->ends_early) {
      std::fputs(("quillforge: " + *music->ends_early + "\n").c_str(), errors);
    }
    const PlayPlan plan =
        MakePlayPlan(chart, from, to, MakePlayable(song.timing).timing, song.music.empty());
    WriteWavFile(arguments.out, MixPlan(plan, music ? &*music : nullptr), kOutputChannels,
                 kOutputRate);
    return 0;
  } catch (const std::exception& error) {
    std::fputs(("quillforge: " + std::string(error.what()) + "\n").c_str(), errors);
    return 1;
  }
}

}  // namespace quillforge
