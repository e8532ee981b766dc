// The arrow images: one-bit masks, white outlines with black rims, pointing the right way.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/layout.h"
#include "tests/pictures/picture_probe.h"

namespace quillforge::picture_test {
namespace {

namespace img = layout::arrow_image;
constexpr int kSize = layout::kArrowSize;

QImage ArrowImage(int index) {
  return LoadAsset("arrows.png").copy(index * kSize, 0, kSize, kSize);
}

bool Opaque(const QImage& image, int x, int y) {
  return qAlpha(image.pixel(x, y)) == 255;
}

// The transparent pixels reachable from the image's border: everything around the arrow.
std::vector<bool> Outside(const QImage& image) {
  std::vector<bool> outside(kSize * kSize, false);
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < kSize; ++i) {
    todo.insert(todo.end(), {{i, 0}, {i, kSize - 1}, {0, i}, {kSize - 1, i}});
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
    if (outside[y * kSize + x] || Opaque(image, x, y)) continue;
    outside[y * kSize + x] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  return outside;
}

TEST(ArrowStrip, IsFourImagesWithAOneBitMaskInBlackAndWhite) {
  const QImage strip = LoadAsset("arrows.png");
  ASSERT_EQ(strip.width(), img::kStripWidth);
  ASSERT_EQ(strip.height(), kSize);
  for (int y = 0; y < strip.height(); ++y) {
    for (int x = 0; x < strip.width(); ++x) {
      const QRgb c = strip.pixel(x, y);
      ASSERT_TRUE(qAlpha(c) == 0 || qAlpha(c) == 255) << x << "," << y;
      if (qAlpha(c) == 255) {
        ASSERT_TRUE(c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255)) << x << "," << y;
      }
    }
  }
}

TEST(ArrowStrip, OpaquePixelsFillExactlyTheInkBox) {
  for (int index = 0; index < layout::kArrowCount; ++index) {
    const auto ink =
        InkBox(ArrowImage(index), {0, 0, kSize, kSize}, [](QRgb c) { return qAlpha(c) == 255; });
    ASSERT_TRUE(ink);
    EXPECT_TRUE(SameRect(*ink, img::kInkBox)) << "arrow " << index << ": " << Describe(*ink);
  }
}

// The rim is black wherever the arrow meets the transparent surround and no more than two pixels
// deep; within it the outline is white; the arrow's inside is transparent again.
TEST(ArrowStrip, WhiteOutlineWithBlackRimAndHollowInside) {
  for (int index = 0; index < layout::kArrowCount; ++index) {
    const QImage image = ArrowImage(index);
    const std::vector<bool> outside = Outside(image);
    const auto is_outside = [&](int x, int y) {
      return x < 0 || y < 0 || x >= kSize || y >= kSize || outside[y * kSize + x];
    };
    int white = 0;
    int hollow = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (!Opaque(image, x, y)) {
          if (!outside[y * kSize + x]) ++hollow;
          continue;
        }
        const bool black = image.pixel(x, y) == qRgb(0, 0, 0);
        const bool touches_outside = is_outside(x + 1, y) || is_outside(x - 1, y) ||
                                     is_outside(x, y + 1) || is_outside(x, y - 1);
        if (touches_outside) {
          EXPECT_TRUE(black) << "arrow " << index << " at " << x << "," << y;
        }
        if (black) {
          bool near_outside = false;
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) near_outside |= is_outside(x + dx, y + dy);
          }
          EXPECT_TRUE(near_outside) << "arrow " << index << " rim too deep at " << x << "," << y;
        } else {
          ++white;
        }
      }
    }
    EXPECT_GT(white, 150) << "arrow " << index;
    EXPECT_GT(hollow, 40) << "arrow " << index;
  }
}

// The head is wider than the shaft, so the arrow spans more across in the third it points to than
// in the opposite third: image 0 points left, 1 down, 2 up, 3 right.
TEST(ArrowStrip, EachImagePointsItsWay) {
  struct Heading {
    bool horizontal;   // the arrow lies along x
    bool towards_low;  // the head is at the low end (left or top)
  };
  const Heading headings[layout::kArrowCount] = {
      {true, true}, {false, false}, {false, true}, {true, false}};
  for (int index = 0; index < layout::kArrowCount; ++index) {
    const QImage image = ArrowImage(index);
    int widest_low = 0;
    int widest_high = 0;
    for (int along = 0; along < kSize; ++along) {
      int first = kSize;
      int last = -1;
      for (int across = 0; across < kSize; ++across) {
        const bool opaque = headings[index].horizontal ? Opaque(image, along, across)
                                                       : Opaque(image, across, along);
        if (opaque) {
          first = std::min(first, across);
          last = std::max(last, across);
        }
      }
      if (along < kSize / 3) widest_low = std::max(widest_low, last - first + 1);
      if (along >= kSize - kSize / 3) widest_high = std::max(widest_high, last - first + 1);
    }
    if (headings[index].towards_low) {
      EXPECT_GT(widest_low, widest_high + 4) << "arrow " << index;
    } else {
      EXPECT_GT(widest_high, widest_low + 4) << "arrow " << index;
    }
  }
}

}  // namespace
}  // namespace quillforge::picture_test
