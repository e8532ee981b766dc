// Where libsndfile reads a song from, through its virtual I/O: bytes in memory, or an open file
// read as libsndfile asks (never whole), so that its header is checked before its samples are read.
#pragma once

#include <sndfile.h>

#include <string_view>

namespace quillforge {

struct BytesSource {
  std::string_view bytes;
  sf_count_t position = 0;
};

struct DescriptorSource {
  int fd = -1;
  sf_count_t size = 0;
  sf_count_t position = 0;
  // Set when the system refused a read (an I/O error, say): what came before it stands.
  int read_error = 0;
};

// libsndfile's callbacks for each source; the user pointer is the source.
SF_VIRTUAL_IO& BytesSourceIo();
SF_VIRTUAL_IO& DescriptorSourceIo();

}  // namespace quillforge
