// Median cut over the picture's colour histogram: split the box with the widest channel range at
// its pixel-weighted median until there are enough boxes, then take each box's mean.
#include "tools/palette_quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace quillforge::picturegen {

namespace {

// ToPalette counts the distinct colours, MedianCut groups them into boxes, Mean turns each box
// into a palette entry and Nearest assigns every pixel's colour to an entry. The cutting works on
// distinct colours, with pixel counts as weights.
struct Entry {
  std::array<int, 3> rgb;
  long count;
};

using Box = std::vector<Entry>;

// The box must not be empty, because lo and hi are dereferenced. On equal ranges the earlier
// channel wins, red first.
int WidestChannel(const Box& box, int* range) {
  int best = 0;
  *range = -1;
  for (int c = 0; c < 3; ++c) {
    const auto [lo, hi] =
        std::minmax_element(box.begin(), box.end(),
                            [c](const Entry& a, const Entry& b) { return a.rgb[c] < b.rgb[c]; });
    const int r = hi->rgb[c] - lo->rgb[c];
    if (r > *range) {
      *range = r;
      best = c;
    }
  }
  return best;
}

std::vector<Box> MedianCut(Box all, int max_colours) {
  std::vector<Box> boxes{std::move(all)};
  while (static_cast<int>(boxes.size()) < max_colours) {
    int chosen = -1;
    int chosen_range = 0;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      if (boxes[i].size() < 2) continue;
      int range = 0;
      WidestChannel(boxes[i], &range);
      if (range > chosen_range) {
        chosen = i;
        chosen_range = range;
      }
    }
    // No box holds two different colours any more, so the palette stays smaller than max_colours.
    if (chosen < 0) break;
    Box& box = boxes[chosen];
    int range = 0;
    const int channel = WidestChannel(box, &range);
    std::sort(box.begin(), box.end(), [channel](const Entry& a, const Entry& b) {
      // Equal channel values fall back to comparing the whole colour, so the order is fully
      // determined.
      return a.rgb[channel] != b.rgb[channel] ? a.rgb[channel] < b.rgb[channel] : a.rgb < b.rgb;
    });
    long total = 0;
    for (const Entry& e : box) total += e.count;
    long running = 0;
    std::size_t split = 1;
    // The split stays between 1 and size - 1, so neither half is empty. With counts 5, 1, 1, 1 the
    // total is 8; after the first colour 5 * 2 >= 8, so the cut falls there.
    for (; split < box.size() - 1; ++split) {
      running += box[split - 1].count;
      if (running * 2 >= total) break;
    }
    Box upper(box.begin() + static_cast<long>(split), box.end());
    box.resize(split);
    // push_back may move the boxes in memory, so the reference box must not be used after it.
    boxes.push_back(std::move(upper));
  }
  return boxes;
}

// Weighted by pixels: a channel of 10 in three pixels and 20 in one gives 12.5, rounded to 13.
QRgb Mean(const Box& box) {
  std::array<double, 3> sum{0, 0, 0};
  double total = 0;
  for (const Entry& e : box) {
    for (int c = 0; c < 3; ++c) sum[c] += static_cast<double>(e.rgb[c]) * e.count;
    total += e.count;
  }
  return qRgb(static_cast<int>(std::lround(sum[0] / total)),
              static_cast<int>(std::lround(sum[1] / total)),
              static_cast<int>(std::lround(sum[2] / total)));
}

int Nearest(QRgb c, const QList<QRgb>& palette) {
  int best = 0;
  int best_distance = 1 << 30;
  for (int i = 0; i < palette.size(); ++i) {
    const int dr = qRed(c) - qRed(palette[i]);
    const int dg = qGreen(c) - qGreen(palette[i]);
    const int db = qBlue(c) - qBlue(palette[i]);
    const int d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

QImage ToPalette(const QImage& picture, int max_colours) {
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, long> histogram;
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) ++histogram[rgb.pixel(x, y) | 0xff000000u];
  }
  Box all;
  for (const auto& [colour, count] : histogram) {
    all.push_back({{qRed(colour), qGreen(colour), qBlue(colour)}, count});
  }
  QList<QRgb> palette;
  for (const Box& box : MedianCut(std::move(all), max_colours)) palette.push_back(Mean(box));

  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(palette);
  // Remembers each colour's entry, so the palette is searched once per distinct colour.
  std::map<QRgb, int> lookup;
  for (int y = 0; y < rgb.height(); ++y) {
    uchar* line = indexed.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb c = rgb.pixel(x, y) | 0xff000000u;
      auto it = lookup.find(c);
      if (it == lookup.end()) it = lookup.emplace(c, Nearest(c, palette)).first;
      // The index has to fit in one byte, so max_colours must not exceed 256.
      line[x] = static_cast<uchar>(it->second);
    }
  }
  return indexed;
}

}  // namespace quillforge::picturegen
