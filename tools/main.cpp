// quillforge_picturegen <assets-folder> [<preview-file>]: draws the editor's pictures and icon.
#include <QString>
#include <cstdio>

#include "tools/picture_files.h"

// Exits with 2 on a wrong argument count and 1 when writing fails; the preview is attempted only
// after the assets have been written.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s <assets-folder> [<preview-file>]\n", argv[0]);
    return 2;
  }
  using namespace quillforge::picturegen;
  if (!WriteAssets(QString::fromLocal8Bit(argv[1]))) return 1;
  if (argc == 3 && !WritePreview(QString::fromLocal8Bit(argv[2]))) return 1;
  return 0;
}
