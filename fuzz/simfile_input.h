// How the simfile fuzz targets read their input: the first byte picks the format, the rest is
// the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/simfile_format.h"

namespace quillforge {

struct SimfileInput {
  SimfileFormat format;
  std::string_view text;
};

inline std::optional<SimfileInput> SimfileInputOf(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return std::nullopt;
  constexpr SimfileFormat kFormats[] = {SimfileFormat::kSm, SimfileFormat::kSsc,
                                        SimfileFormat::kDwi};
  return SimfileInput{kFormats[data[0] % 3],
                      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}

}  // namespace quillforge
