// A bitmap: a 32-bit picture in memory with its own canvas.
#pragma once

#include <QImage>
#include <QString>

#include "platform/canvas.h"

namespace quillforge::platform {

// A picture from the program's resources; throws std::runtime_error when it is missing.
QImage LoadPicture(const QString& path);

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  const QImage& image() const { return image_; }
  Canvas& canvas() { return canvas_; }

  // A new, black picture of this size; the canvas keeps its brush and font.
  void SetSize(int width, int height);
  // See LoadPicture.
  void LoadFromResource(const QString& path);

 private:
  QImage image_;
  Canvas canvas_{&image_};
};

}  // namespace quillforge::platform
