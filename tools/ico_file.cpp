// ICO layout: directory, one entry, then a bottom-up BMP with a doubled height for the mask.
#include "tools/ico_file.h"

#include <QDataStream>
#include <QIODevice>
#include <cstdio>
#include <cstdlib>

#include "tools/standard_palette.h"

namespace quillforge::picturegen {

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;
constexpr int kInfoHeaderSize = 40;
constexpr int kBitsPerPixel = 4;

int RowBytes(int width, int bits) {
  return ((width * bits + 31) / 32) * 4;
}

int PaletteIndex(QRgb pixel) {
  if (qAlpha(pixel) == 0) return 0;
  for (int i = 0; i < kStandardColourCount; ++i) {
    if (kStandardPalette[i] == (pixel | 0xff000000)) return i;
  }
  std::fprintf(stderr, "icon colour %08x is not a standard colour\n", pixel);
  std::abort();
}

}  // namespace

QByteArray EncodeIco(const QImage& icon) {
  const int w = icon.width();
  const int h = icon.height();
  const int colour_row = RowBytes(w, kBitsPerPixel);
  const int mask_row = RowBytes(w, 1);
  const int palette_size = kStandardColourCount * 4;
  const int image_size = kInfoHeaderSize + palette_size + (colour_row + mask_row) * h;

  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(1);
  out << quint8(w) << quint8(h) << quint8(kStandardColourCount) << quint8(0);
  out << quint16(1) << quint16(kBitsPerPixel) << quint32(image_size)
      << quint32(kDirectorySize + kEntrySize);

  out << quint32(kInfoHeaderSize) << qint32(w) << qint32(h * 2) << quint16(1)
      << quint16(kBitsPerPixel) << quint32(0) << quint32((colour_row + mask_row) * h) << qint32(0)
      << qint32(0) << quint32(0) << quint32(0);
  for (const QRgb c : kStandardPalette) {
    out << quint8(qBlue(c)) << quint8(qGreen(c)) << quint8(qRed(c)) << quint8(0);
  }
  // Rows go bottom-up; two pixels per byte, the left one in the high nibble.
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(colour_row, '\0');
    for (int x = 0; x < w; ++x) {
      const int index = PaletteIndex(icon.pixel(x, y));
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
    out.writeRawData(row.constData(), row.size());
  }
  // A set mask bit marks a transparent pixel; the leftmost pixel is the byte's high bit.
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row(mask_row, '\0');
    for (int x = 0; x < w; ++x) {
      if (qAlpha(icon.pixel(x, y)) == 0) {
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    out.writeRawData(row.constData(), row.size());
  }
  return bytes;
}

}  // namespace quillforge::picturegen
