// Draws every picture and stores it losslessly: PNG for pictures, ICO beside the icon's PNG,
// and the icon at each desktop size in its own folder.
#include "tools/picture_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "geometry/layout.h"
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

bool WriteIconSizes(const QDir& dir) {
  const QString folder = QFileInfo(dir.filePath(IconThemeFile(kIconSizes.front()))).path();
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
    return false;
  }
  for (const int size : kIconSizes) {
    if (!SavePng(DrawIcon(size), dir.filePath(IconThemeFile(size)))) return false;
  }
  return true;
}

}  // namespace

QString IconThemeFile(int size) {
  return QStringLiteral("icons/%1x%1.png").arg(size);
}

bool WriteAssets(const QString& folder) {
  const QDir dir(folder);
  const QImage icon = DrawIcon(layout::icon::kSize);
  return SavePng(ToPalette(DrawBackground(), kPaletteSize), dir.filePath(kBackgroundFile)) &&
         SavePng(ToPalette(DrawCredits(), kPaletteSize), dir.filePath(kCreditsFile)) &&
         SavePng(DrawArrowStrip(), dir.filePath(kArrowsFile)) &&
         SavePng(icon, dir.filePath(kIconPngFile)) &&
         SaveBytes(EncodeIco(icon), dir.filePath(kIconIcoFile)) && WriteIconSizes(dir);
}

bool WritePreview(const QString& file) {
  return SavePng(DrawPreview(ToPalette(DrawBackground(), kPaletteSize), DrawArrowStrip()), file);
}

}  // namespace quillforge::picturegen
