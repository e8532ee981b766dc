// Bitmaps are kept in one pixel format, so that every copy between them is a memory copy.
#include "platform/bitmap.h"

#include <stdexcept>

namespace quillforge::platform {

void Bitmap::SetSize(int width, int height) {
  image_ = QImage(width, height, QImage::Format_RGB32);
  image_.fill(Qt::black);
}

QImage LoadPicture(const QString& path) {
  QImage picture(path);
  if (picture.isNull()) throw std::runtime_error("Missing picture " + path.toStdString());
  return picture;
}

void Bitmap::LoadFromResource(const QString& path) {
  image_ = LoadPicture(path).convertToFormat(QImage::Format_RGB32);
}

}  // namespace quillforge::platform
