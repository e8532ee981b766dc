// Journal bytes made or taken apart by hand: a header of any version, the records' boundaries.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/journal_record.h"

namespace quillforge::testing {

// A header as the format writes it, with this version number and a correct checksum.
inline std::string JournalHeaderOfVersion(std::uint32_t version) {
  std::string header = "QFJOURNL";
  for (int shift = 0; shift < 32; shift += 8) header.push_back(static_cast<char>(version >> shift));
  const uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(header.data()), static_cast<uInt>(header.size()));
  for (int shift = 0; shift < 32; shift += 8) header.push_back(static_cast<char>(crc >> shift));
  return header;
}

// Where each record of a whole journal begins: after the header, and after each record's size,
// body and checksum.
inline std::vector<std::size_t> RecordStarts(const std::string& journal) {
  std::string header;
  AppendJournalHeader(header);
  std::vector<std::size_t> starts;
  for (std::size_t at = header.size(); at + 4 <= journal.size();) {
    starts.push_back(at);
    std::uint32_t size = 0;
    for (int i = 3; i >= 0; --i) {
      size = (size << 8) | static_cast<unsigned char>(journal[at + static_cast<std::size_t>(i)]);
    }
    at += 4 + std::size_t{size} + 4;
  }
  return starts;
}

}  // namespace quillforge::testing
