// Draws every picture and stores it losslessly: PNG for pictures, ICO beside the icon's PNG.
#include "tools/picture_files.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "tools/ico_file.h"
#include "tools/palette_quantiser.h"
#include "tools/pictures.h"

namespace quillforge::picturegen {

namespace {

// The background and credits pictures are stored with 256-entry palettes, as 8-bit pictures.
constexpr int kPaletteSize = 256;

bool SavePng(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

bool SaveBytes(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

bool WriteAssets(const QString& folder) {
  const QDir dir(folder);
  const QImage icon = DrawIcon();
  return SavePng(ToPalette(DrawBackground(), kPaletteSize), dir.filePath(kBackgroundFile)) &&
         SavePng(ToPalette(DrawCredits(), kPaletteSize), dir.filePath(kCreditsFile)) &&
         SavePng(DrawArrowStrip(), dir.filePath(kArrowsFile)) &&
         SavePng(icon, dir.filePath(kIconPngFile)) &&
         SaveBytes(EncodeIco(icon), dir.filePath(kIconIcoFile));
}

bool WritePreview(const QString& file) {
  return SavePng(DrawPreview(ToPalette(DrawBackground(), kPaletteSize), DrawArrowStrip()), file);
}

}  // namespace quillforge::picturegen
