// Running "quillforge preview": what the window would play for some measures, as a WAV file,
// with no display and no sound device.
#pragma once

#include <cstdio>
#include <string>

#include "cli/preview_arguments.h"
#include "model/chart.h"
#include "document/chart_song.h"

namespace quillforge {

// The chart's own song, as the window plays it (the simfile beside the chart, with the timing of
// its chart that holds these steps where that one has timing of its own; the song form's values
// ahead of it), for the values not given on the command line; without either the defaults: no
// music, 120 BPM, offset 0. A refused simfile throws SimfileError.
ChartSong SongOfChart(const std::string& chart_path, const Chart& chart);

// Opens the chart as the window would, takes the song from SongOfChart with the given values on
// top (--bpm replaces the first tempo, later changes stay), refuses the simfile's numbers that no
// play can use, checks the measures, OUT and the play's length, and only then decodes the music
// when there is one, mixes measures from..to after the lead-in through the window's code, and
// writes the 48 kHz 16-bit stereo WAV. --to defaults to the last line's measure (the measure on
// screen after an open), --from to --to; a --from alone plays from there to the last line's
// measure, or that one measure when it lies beyond. Returns the exit status after writing
// "quillforge: <message>" to errors where there is one: 0; 1 when reading, decoding, planning or
// writing fails; 2, with the usage line, for a range of measures no play holds and an OUT that
// is a file the play reads (the chart, the simfile beside it, the music). A music file that ends
// early is said too, and the play has what it holds (status 0).
int RunPreviewCommand(const PreviewArguments& arguments, std::FILE* errors);

}  // namespace quillforge
