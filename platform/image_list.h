// An image list: equally sized images, each drawn through its mask.
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

#include "platform/canvas.h"

namespace quillforge::platform {

class ImageList {
 public:
  ImageList(int width, int height) : width_(width), height_(height) {}

  // Takes the images side by side from a strip; a pixel with alpha 0 is outside the image's
  // shape (its mask bit set), any other pixel is opaque.
  void SetStrip(const QImage& strip);
  // Image index with its top-left corner at the point: opaque pixels are copied, the others
  // leave the canvas unchanged. Clipped to the canvas.
  void Draw(Canvas& canvas, int index, QPoint at) const;

 private:
  int width_;
  int height_;
  int count_ = 0;
  // Per image, row by row: the opaque colours (0 elsewhere) and the mask of opaque pixels.
  std::vector<quint32> colors_;
  std::vector<quint32> opaque_;
  // Per image row: the span [first, last) that holds its opaque pixels; empty rows have none.
  struct Span {
    int first;
    int last;
  };
  std::vector<Span> spans_;
  // Per image row, for each run of 16 pixels: one bit per opaque pixel. Filled when the width is
  // a multiple of 16 and the processor stores 16 pixels through such a mask (AVX-512), so that an
  // image inside the canvas is drawn without reading or writing its transparent pixels.
  std::vector<quint16> masks_;
};

}  // namespace quillforge::platform
