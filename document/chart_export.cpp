// The export: read the target, check, merge or write new, replace safely.
#include "document/chart_export.h"

#include <filesystem>

#include "formats/decimal_text.h"
#include "formats/simfile_chart_notes.h"
#include "formats/simfile_merge.h"
#include "formats/simfile_writer.h"
#include "formats/song_changes.h"
#include "formats/song_field_table.h"
#include "storage/atomic_file_writer.h"
#include "storage/file_paths.h"
#include "storage/text_file_reader.h"

namespace quillforge {
namespace {

// The target's text, or nothing when no file is there.
std::optional<std::string> ReadTargetText(const std::string& path) {
  return ReadUserFileIfThere<SimfileError>(path, kLargestChartFile);
}

struct LossKind {
  NoteKind kind;
  const char* name;
};
// What the editor's chart cannot hold, as the user calls it. Hold and roll tails belong to
// their heads and are not counted apart.
constexpr LossKind kLossKinds[] = {
    {NoteKind::kHoldHead, "ﾎｰﾙﾄﾞ"}, {NoteKind::kRollHead, "ﾛｰﾙ"},  {NoteKind::kMine, "地雷"},
    {NoteKind::kLift, "ﾘﾌﾄ"},       {NoteKind::kFake, "ﾌｪｲｸ"},     {NoteKind::kKeysound, "ｷｰ音"},
    {NoteKind::kUnknown, "不明な音符"},
};

std::string ChartName(const std::string& path, const SimfileChart& chart) {
  return "ﾌｧｲﾙ " + path + " の " + std::to_string(chart.line) + " 行目の譜面 (" +
         chart.difficulty + ")";
}

std::optional<std::string> LossesOf(std::string_view text, const SimfileContents& contents,
                                    const SimfileChart& chart, SimfileFormat format,
                                    const std::string& path) {
  std::string lost;
  const auto add = [&](std::string_view name, std::int64_t count) {
    if (count == 0) return;
    if (!lost.empty()) lost += ", ";
    lost += std::string(name) + " " + std::to_string(count) + " 個";
  };
  try {
    const NoteCounts counts = CountNotes(DecodeChartNotes(text, contents, chart, format, path));
    for (const LossKind& loss : kLossKinds) add(loss.name, counts.of(loss.kind));
    add("16 分の格子にない音符", counts.off_grid);
  } catch (const SimfileError& error) {
    // Notes the decoder cannot read are lost just the same; the user decides.
    return ChartName(path, chart) + " は読めない音符を含みます (" + error.what() +
           ")。置き換えるとすべて失われます";
  }
  if (lost.empty()) return std::nullopt;
  return ChartName(path, chart) + " を置き換えると失われるもの: " + lost;
}

}  // namespace

std::optional<FileSongValues> ReadExportTarget(const std::string& path, SimfileFormat format,
                                               const std::optional<SourceChart>& source) {
  const std::optional<std::string> text = ReadTargetText(path);
  if (!text) return std::nullopt;
  const SimfileContents contents = ReadSimfileContents(*text, format, AbsolutePath(path));
  FileSongValues values = SongValuesOf(contents, format);
  const std::optional<Difficulty> difficulty =
      source ? DifficultyFromAnyName(source->difficulty) : std::nullopt;
  if (!difficulty) return values;
  const MergePlan plan = PlanMerge(contents, format, *difficulty, source);
  if (plan.source_gone || plan.replaced == nullptr) return values;
  // Not the first chart of its difficulty, maybe: its own meter and timing, not the first's.
  values.meters.erase(*difficulty);
  const std::optional<int> meter = ParseWholeNumber(plan.replaced->meter);
  if (meter && !MeterFault(*meter)) values.meters[*difficulty] = *meter;
  values.played_by[*difficulty] = plan.played;
  return values;
}

void ExportChartLines(const ChartLines& lines, const std::string& path, SimfileFormat format,
                      const SongSettings& song) {
  ExportSongMeasures(SongMeasuresFromChartLines(lines), path, format, song);
}

ExportPlan PlanExport(const std::vector<SongMeasure>& measures, const std::string& path,
                      SimfileFormat format, const SongSettings& song,
                      const std::optional<SourceChart>& source) {
  ExportPlan plan;
  plan.path = path;
  const std::optional<std::string> old_text = ReadTargetText(path);
  if (!old_text) {
    if (auto fault = SongSettingsFault(nullptr, format, song)) throw SongSettingsError(*fault);
    plan.text = SimfileText(format, song, measures);
    return plan;
  }
  const std::string full_path = AbsolutePath(path);
  const SimfileContents contents = ReadSimfileContents(*old_text, format, full_path);
  const MergePlan merge = PlanMerge(contents, format, song.difficulty, source);
  if (auto fault = SongSettingsFault(&merge.played, format, song)) {
    throw SongSettingsError(*fault);
  }
  plan.text = MergedSimfileText(*old_text, contents, format, song, measures, merge);
  if (merge.source_gone) {
    plan.notices.push_back("ﾌｧｲﾙ " + full_path + " には読み込んだ元の譜面がもうありません。" +
                           (merge.replaced != nullptr ? "同じ難易度の譜面を置き換えます"
                                                      : "譜面を追加します"));
  }
  if (merge.replaced != nullptr) {
    for (const SimfileChart* other : merge.same_difficulty) {
      plan.notices.push_back(ChartName(full_path, *other) + " も同じ難易度ですが、そのまま残ります (置き換えるのは " +
                             std::to_string(merge.replaced->line) + " 行目の譜面)");
    }
    plan.losses = LossesOf(*old_text, contents, *merge.replaced, format, full_path);
  }
  return plan;
}

void WriteExport(const ExportPlan& plan) { WriteOutputFile(plan.path, plan.text); }

void ExportSongMeasures(const std::vector<SongMeasure>& measures, const std::string& path,
                        SimfileFormat format, const SongSettings& song) {
  WriteExport(PlanExport(measures, path, format, song));
}

SongSettings ProposedSongSettings(const std::optional<FileSongValues>& file,
                                  const std::string& chart_path, const SongSettings& last_used) {
  SongSettings song = last_used;
  if (!file) {
    song.title =
        chart_path.empty() ? std::string() : std::filesystem::path(chart_path).stem().string();
    // A name that is not UTF-8 cannot be shown as a title, so it is not proposed; any other
    // name stands, and the check says what in it cannot be written.
    if (!IsUtf8(song.title)) song.title.clear();
    return song;
  }
  // Every field the file gives, the BPM and offset as the chart of the difficulty plays.
  const FileSongValues played = file->PlayedBy(song.difficulty);
  for (const SongFieldRow& row : SongFieldRows()) {
    if (!played.known[static_cast<std::size_t>(row.field.value)]) continue;
    const FieldMember& member = row.member.value;
    if (member.text != nullptr) song.*member.text = played.song.*member.text;
    if (member.number != nullptr) song.*member.number = played.song.*member.number;
  }
  if (const auto meter = file->meters.find(song.difficulty); meter != file->meters.end()) {
    song.meter = meter->second;
  }
  return song;
}

}  // namespace quillforge
