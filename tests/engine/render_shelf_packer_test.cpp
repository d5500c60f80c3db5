// Atlas placement: no overlaps, inside the page, refusal when full, reuse after reset.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ShelfPacker.h"

namespace {

using eng::detail::ShelfPacker;

// Collects the spots that insert grants as Placed boxes and tests each new box against the earlier
// ones. The comparisons are strict, so boxes that only touch do not overlap. A second packer gets
// a fixed order of requests, is reset and must then take a full page.
struct Placed {
  int x, y, w, h;
  bool overlaps(const Placed& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

TEST(ShelfPacker, PlacesMixedSizesInsideThePageWithoutOverlap) {
  ShelfPacker packer(256, 256);
  std::vector<Placed> placed;
  for (int i = 0; i < 200; ++i) {
    // Widths run from 5 to 44 and heights from 5 to 34; a refused size is passed over and the loop
    // goes on.
    const int w = 5 + (i * 13) % 40, h = 5 + (i * 29) % 30;
    const auto spot = packer.insert(w, h);
    if (!spot) continue;
    const Placed p{spot->x, spot->y, w, h};
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + w, 256);
    EXPECT_LE(p.y + h, 256);
    for (const Placed& other : placed) ASSERT_FALSE(p.overlaps(other)) << i;
    placed.push_back(p);
  }
  // Dense enough that a page holds a useful number of icons.
  int area = 0;
  for (const Placed& p : placed) area += p.w * p.h;
  EXPECT_GT(area, 256 * 256 / 2);
}

TEST(ShelfPacker, RefusesWhatDoesNotFitAndStartsOverAfterReset) {
  ShelfPacker packer(100, 100);
  struct Case {
    int w, h;
    bool fits;
  };
  // The order matters: 100x60 leaves 40 rows, so 41 is refused, two 50x40 fill them, and then not
  // even 1x1 fits.
  constexpr Case cases[] = {{0, 10, false},  {10, -1, false}, {101, 10, false}, {100, 60, true},
                            {100, 41, false}, {50, 40, true},  {50, 40, true},   {1, 1, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(packer.insert(c.w, c.h).has_value(), c.fits) << c.w << "x" << c.h;
  }
  packer.reset();
  const auto again = packer.insert(100, 100);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->x, 0);
  EXPECT_EQ(again->y, 0);
}

}  // namespace
