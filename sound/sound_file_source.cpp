// The two sources' callbacks: seek within the size, read from the position on, never write.
#include "sound/sound_file_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "storage/file_io.h"

namespace quillforge {
namespace {

template <class Source>
sf_count_t Length(void* user) {
  const auto* source = static_cast<Source*>(user);
  if constexpr (std::is_same_v<Source, BytesSource>) {
    return static_cast<sf_count_t>(source->bytes.size());
  } else {
    return source->size;
  }
}

// An unknown whence counts from the start, as SEEK_SET does. A refused seek returns -1 and leaves
// the position where it was.
template <class Source>
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* source = static_cast<Source*>(user);
  const sf_count_t size = Length<Source>(user);
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = source->position;
  if (whence == SEEK_END) base = size;
  // Keeps the position within 0 to size, which ReadBytes relies on, and compares before adding so
  // that a huge offset cannot overflow. With size 100 and position 40, SEEK_CUR takes offsets from
  // -40 to 60; 61 is refused.
  if (offset < -base || offset > size - base) return -1;
  source->position = base + offset;
  return source->position;
}

template <class Source>
sf_count_t Tell(void* user) {
  return static_cast<Source*>(user)->position;
}

// The sources are only read, so every write reports zero items taken.
sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}

sf_count_t ReadBytes(void* destination, sf_count_t count, void* user) {
  auto* source = static_cast<BytesSource*>(user);
  const auto size = static_cast<sf_count_t>(source->bytes.size());
  // Cuts the read at the end of the bytes: with 100 bytes and position 90, a count of 20 copies
  // 10. At the end, or for a negative count, n is 0.
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - source->position);
  std::memcpy(destination, source->bytes.data() + source->position, static_cast<std::size_t>(n));
  source->position += n;
  return n;
}

sf_count_t ReadDescriptor(void* destination, sf_count_t count, void* user) {
  auto* source = static_cast<DescriptorSource*>(user);
  auto* out = static_cast<char*>(destination);
  sf_count_t filled = 0;
  // pread may return less than asked before the end, so the loop goes on until the count is
  // filled, the file ends or a read fails.
  while (filled < count) {
    const ssize_t got = RetryInterrupted([&] {
      // pread takes its place from source->position and leaves the descriptor's own file offset
      // alone.
      return pread(source->fd, out + filled, static_cast<std::size_t>(count - filled),
                   static_cast<off_t>(source->position));
    });
    // The return value only counts bytes, so an error would look like the end of the file; errno
    // is kept here for whoever owns the source.
    if (got < 0) source->read_error = errno;
    if (got <= 0) break;
    filled += got;
    source->position += got;
  }
  return filled;
}

}  // namespace

SF_VIRTUAL_IO& BytesSourceIo() {
  static SF_VIRTUAL_IO io{Length<BytesSource>, Seek<BytesSource>, ReadBytes, Write,
                          Tell<BytesSource>};
  return io;
}

SF_VIRTUAL_IO& DescriptorSourceIo() {
  static SF_VIRTUAL_IO io{Length<DescriptorSource>, Seek<DescriptorSource>, ReadDescriptor, Write,
                          Tell<DescriptorSource>};
  return io;
}

}  // namespace quillforge
