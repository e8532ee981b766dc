// The command's file through the storage's safe writer.
#include "document/output_file.h"

#include "storage/atomic_file_writer.h"

namespace quillforge {

void WriteCommandOutput(const std::string& path, std::string_view bytes) {
  WriteOutputFile(path, bytes);
}

}  // namespace quillforge
