// Inside the formats library: what each format's writer gives the shared writer.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/format_table.h"
#include "formats/song_measures.h"
#include "formats/song_settings.h"

namespace quillforge::format_writers {

// "#NAME:value;" and the line end.
void AppendTag(std::string& out, std::string_view name, std::string_view value,
               std::string_view line_end);

// The groove radar: 11 values for each of two players, all zero; readers work them out.
std::string ZeroRadarValues();

// The note rows of .sm and .ssc: one row of four columns a line, measures apart by "," lines;
// the last row's line end included.
void AppendNoteRows(std::string& out, const std::vector<SongMeasure>& measures,
                    std::string_view line_end);

std::vector<HeaderTag> SmHeaderTags(const SongSettings& song);
std::vector<HeaderTag> SscHeaderTags(const SongSettings& song);
std::vector<HeaderTag> DwiHeaderTags(const SongSettings& song);

void AppendSmChart(std::string& out, const SongSettings& song,
                   const std::vector<SongMeasure>& measures, std::string_view line_end);
void AppendSscChart(std::string& out, const SongSettings& song,
                    const std::vector<SongMeasure>& measures, std::string_view line_end);
void AppendDwiChart(std::string& out, const SongSettings& song,
                    const std::vector<SongMeasure>& measures, std::string_view line_end);

}  // namespace quillforge::format_writers
