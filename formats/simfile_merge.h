// An export into a file that is there: every byte outside what the export replaces stays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/simfile_contents.h"
#include "formats/simfile_format.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"

namespace quillforge {

// The line end of what the export adds to a file: LF when the file's lines end in LF and it
// holds no CR at all, else CR LF. What the export adds never changes the answer next time.
std::string_view LineEndOf(std::string_view text);

// The chart a chart being exported was brought in from: its index in the file's charts and its
// difficulty as written there then, which tell whether it is still the same chart.
struct SourceChart {
  std::size_t index = 0;
  std::string difficulty;
};

// The source chart where the file still holds it: a dance-single chart at its index with its
// difficulty as written; nothing when the file changed under it.
const SimfileChart* FindSourceChart(const SimfileContents& contents, const SourceChart& source);

// Which chart of the file an export replaces, worked out before anything is written.
struct MergePlan {
  // The chart replaced; nothing when the export adds its chart.
  const SimfileChart* replaced = nullptr;
  // The other dance-single charts that the games count as the same difficulty: they stay.
  std::vector<const SimfileChart*> same_difficulty;
  // A source chart was asked for and the file no longer has it there.
  bool source_gone = false;
  // The file's song values as the replaced chart plays them: its own BPM and offset where it
  // has them.
  FileSongValues played;
};

// The source chart when it is still there (a dance-single chart of the same difficulty name at
// the same index), else the first dance-single chart that the games count as the difficulty.
MergePlan PlanMerge(const SimfileContents& contents, SimfileFormat format, Difficulty difficulty,
                    const std::optional<SourceChart>& source = std::nullopt);

// The text with the export merged in. The planned chart is replaced where it stands, keeping
// what the editor has no field for (.sm: the steps type and description fields; .ssc: every
// tag of its block but the difficulty, meter, radar values and notes). When the replaced chart's
// notes are already the steps the export would write (see SameSteps), its notes and radar values
// stay byte for byte, and so do its difficulty where it reads as the song's ("Heavy" for Hard) and
// its meter where it reads as the song's; a difficulty or meter that changes has only its value
// replaced, the blanks and line ends around it staying. Without a planned chart, the chart
// follows the file's last chart (or, without charts, ends the file) after a blank line and its
// comment as in a new file. A song tag whose value changes has only its value replaced (for
// .sm/.ssc's #BPMS the first BPM; the later changes stay, as they read); where the replaced
// chart has a BPM or offset tag of its own, that tag takes the change instead. A changed song
// tag the file lacks is added after the last tag before the first chart. Where the file's last
// tag lacks its ";" and something is added after it, the ";" is added. Everything else,
// comments, blank lines and line ends included, stays byte for byte. contents is what
// ReadSimfileContents made of text.
std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures, const MergePlan& plan);
// The same with the plan made for the song's difficulty.
std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures);

}  // namespace quillforge
