// An export into a file that is there: every byte outside what the export replaces stays.
#pragma once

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

// The text with the export merged in. The first dance-single chart of the chosen difficulty is
// replaced where it stands; without one, the chart follows the file's last chart (or, without
// charts, ends the file) after a blank line and its comment as in a new file. A song tag whose
// value changes has only its value replaced (for .sm/.ssc's #BPMS the first BPM; the later
// changes stay, as they read); a changed song tag the file lacks is added after the last tag before
// the first chart. Everything else, comments, blank lines and line ends included, stays byte for
// byte. contents is what ReadSimfileContents made of text.
std::string MergedSimfileText(std::string_view text, const SimfileContents& contents,
                              SimfileFormat format, const SongSettings& song,
                              const std::vector<SongMeasure>& measures);

}  // namespace quillforge
