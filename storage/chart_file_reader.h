// Reading a chart file back: strict about every line, tolerant only of harmless line-end forms.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/measure_line.h"
#include "storage/text_file_reader.h"

namespace quillforge {

// The file cannot be read, is too large, or holds something that is not a chart line. The
// message is for the user: it names the file and, for a bad line, its number and the fault.
class ChartFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Splits the text into chart lines and checks each. Lines end in CR LF or LF, mixed as they
// come; the last may lack its end; empty lines are skipped; a UTF-8 byte-order mark at the very
// start is skipped. Each line is kept exactly as it stands. path only names the file in messages.
ChartLines ParseChartFileText(std::string_view text, const std::string& path);

// Reads the whole regular file at path, up to kLargestChartFile, and parses it; nothing is
// returned unless every line is good. Messages name the file by its full path.
ChartLines ReadChartFile(const std::string& path);

}  // namespace quillforge
