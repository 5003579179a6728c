/*
 * Draws single lines, circles and strings on a fresh canvas and checks which pixels end up set.
 * Two views of the result serve this: SetPixels collects the coordinates of the whole canvas, for
 * exact sets, counts and bounds, while PixelRows gives a small window as rows of '#' and '.', for
 * shapes. The text tests set justification and style before OutTextXY, then also read the box
 * recorded in Texts(). The last test leaves the canvas aside and compares the glyph tables
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plot/canvas.h"
#include "plot/font8x8.h"
#include "plot/plot_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Scans the canvas through Pixel, so the result depends neither on the order of drawing nor on how
// often a pixel was drawn; two drawings can be compared with ==.
Points SetPixels(const Canvas& canvas) {
  Points points;
  for (int y = 0; y < Canvas::Height; ++y) {
    for (int x = 0; x < Canvas::Width; ++x) {
      if (canvas.Pixel(x, y)) points.insert({x, y});
    }
  }
  return points;
}

TEST(CanvasLine, ShallowLineTakesTheNearestPixelOfEachColumn) {
  Canvas canvas;
  // The slope is 2/5, so the exact rows at x = 11 to 14 are 10.4, 10.8, 11.2 and 11.6, which round
  // to 10, 11, 11 and 12.
  canvas.Line(10, 10, 15, 12);
  EXPECT_EQ(SetPixels(canvas), (Points{{10, 10}, {11, 10}, {12, 11}, {13, 11}, {14, 12}, {15, 12}}));
}

TEST(CanvasLine, TiesGoTowardTheNearerEndSoBothDirectionsAgree) {
  // Half-way columns (x = 1 and 3) lie exactly between two rows.
  Canvas forward, backward;
  // At x = 1 the exact row is 9.5 and goes to 10, the row of the end (0, 10); at x = 3 it is 8.5
  // and goes to 8, the row of the end (4, 8). Rounding ties always up or always down would break
  // this symmetry.
  forward.Line(0, 10, 4, 8);
  backward.Line(4, 8, 0, 10);
  EXPECT_EQ(SetPixels(forward), (Points{{0, 10}, {1, 10}, {2, 9}, {3, 8}, {4, 8}}));
  EXPECT_EQ(SetPixels(backward), SetPixels(forward));
}

TEST(CanvasLine, EveryDirectionRunsConnectedFromEndToEnd) {
  struct Case { int x1, y1, x2, y2; };
  // A single point, flat and upright lines, shallow and steep slopes, and exact diagonals, some
  // drawn leftwards or upwards.
  const Case cases[] = {{5, 5, 5, 5},     {0, 0, 9, 0},     {3, 0, 3, 9},       {20, 20, 10, 17},
                        {20, 20, 23, 40}, {50, 50, 40, 70}, {100, 90, 130, 60}, {7, 7, 0, 0}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.Line(c.x1, c.y1, c.x2, c.y2);
    Points points = SetPixels(canvas);
    // A line has one pixel for each step along its longer axis, both ends included: (20, 20) to
    // (23, 40) takes max(3, 20) = 20 steps, so 21 pixels.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
    EXPECT_EQ(static_cast<int>(points.size()), steps + 1) << c.x1 << "," << c.y1;
    EXPECT_TRUE(points.count({c.x1, c.y1}) && points.count({c.x2, c.y2}));
    for (auto [x, y] : points) {
      // A line of one point, such as (5, 5) to itself, has no neighbour to find and is exempt.
      bool alone = points.size() > 1;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          if ((dx || dy) && points.count({x + dx, y + dy})) alone = false;
        }
      }
      EXPECT_FALSE(alone) << "gap at " << x << "," << y;
    }
  }
}

TEST(CanvasCircle, RadiusTwoIsASmallRoundRing) {
  Canvas canvas;
  canvas.Circle(20, 30, 2);
  // The window starts at 20 - 3 and 30 - 3, one pixel beyond the ring on each side, so the blank
  // border shows that the radius is not exceeded.
  EXPECT_EQ(PixelRows(canvas, 17, 27, 7, 7),
            ".......\n"
            "..###..\n"
            ".#...#.\n"
            ".#...#.\n"
            ".#...#.\n"
            "..###..\n"
            ".......\n");
}

TEST(CanvasCircle, LargerCircleKeepsItsRadius) {
  Canvas canvas;
  canvas.Circle(100, 100, 10);
  for (auto [x, y] : SetPixels(canvas)) {
    double distance = std::hypot(x - 100, y - 100);
    EXPECT_NEAR(distance, 10.0, 0.75) << x << "," << y;
  }
  // The loop above would pass on an empty canvas; the four extreme points show that the circle was
  // drawn and reaches its full radius.
  EXPECT_TRUE(canvas.Pixel(110, 100) && canvas.Pixel(90, 100) && canvas.Pixel(100, 90) && canvas.Pixel(100, 110));
}

TEST(CanvasClipping, ViewportOffsetsAndClips) {
  Canvas canvas;
  // The corners are inclusive, giving 10 x 10 pixels, and later coordinates count from the upper
  // left one: (0, 0) lands on (100, 50).
  canvas.SetViewport(100, 50, 109, 59, true);
  canvas.Line(-5, 0, 20, 0);   // runs past both ends of the viewport
  canvas.Rectangle(0, 0, 9, 9);
  Points points = SetPixels(canvas);
  for (auto [x, y] : points) {
    EXPECT_TRUE(x >= 100 && x <= 109 && y >= 50 && y <= 59) << x << "," << y;
  }
  EXPECT_TRUE(canvas.Pixel(100, 50) && canvas.Pixel(109, 59));
  // Four sides of 10 less the 4 shared corners make 36. The clipped line lies on the top side and
  // adds none.
  EXPECT_EQ(points.size(), 36u);  // the rectangle's border
}

TEST(CanvasClipping, OffTheScreenIsIgnoredWithoutClipping) {
  Canvas canvas;
  canvas.SetViewport(0, 0, 639, 199, false);
  // The line leaves by the right edge, near row 198, and the circle about the origin has three
  // quarters of its ring at negative coordinates.
  canvas.Line(630, 195, 660, 205);
  canvas.Circle(0, 0, 3);
  for (auto [x, y] : SetPixels(canvas)) EXPECT_TRUE(x >= 0 && x < 640 && y >= 0 && y < 200);
  EXPECT_FALSE(canvas.Pixel(640, 199));
}

TEST(CanvasText, GlyphIsDrawnAtTheTopLeftCorner) {
  Canvas canvas;
  canvas.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  canvas.OutTextXY(30, 40, "A");
  EXPECT_EQ(PixelRows(canvas, 30, 40, 8, 8),
            "..###...\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#...#..\n"
            "........\n");
  // 3 + 5 pixels in the two bars and 2 in each of the other five rows. Counting the whole canvas
  // shows that nothing fell outside the window.
  EXPECT_EQ(SetPixels(canvas).size(), 18u);
  EXPECT_EQ(canvas.PixelKind(32, 40), Canvas::Text);
}

TEST(CanvasText, JustificationPlacesTheBox) {
  struct Case {
    HorizontalJustify horizontal;
    VerticalJustify vertical;
    int left, top;
  };
  // "AB" is 16 x 8 pixels; a centred box has its middle (8th, 4th) pixel on the point.
  const Case cases[] = {{HorizontalJustify::Left, VerticalJustify::Top, 100, 50},
                        {HorizontalJustify::Centre, VerticalJustify::Centre, 93, 47},
                        {HorizontalJustify::Right, VerticalJustify::Bottom, 85, 43},
                        {HorizontalJustify::Left, VerticalJustify::Bottom, 100, 43},
                        {HorizontalJustify::Right, VerticalJustify::Top, 85, 50}};
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.SetTextJustify(c.horizontal, c.vertical);
    // With Right or Bottom the point is the last pixel of the box: 100 - (16 - 1) = 85 and 50 - (8
    // - 1) = 43. Centring halves that distance in whole numbers: 100 - 15 / 2 = 93 and 50 - 7 / 2
    // = 47.
    canvas.OutTextXY(100, 50, "AB");
    // Has to be an ASSERT, since the next lines index the first entry.
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].left, c.left);
    EXPECT_EQ(canvas.Texts()[0].top, c.top);
    // The A's apex starts one pixel in from the box: column 2 of its row 0.
    EXPECT_TRUE(canvas.Pixel(c.left + 2, c.top)) << c.left << "," << c.top;
    EXPECT_FALSE(canvas.Pixel(c.left + 1, c.top));
  }
}

TEST(CanvasText, CentredCapitalsStraddleThePoint) {
  Canvas canvas;
  canvas.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  canvas.OutTextXY(40, 60, "I");
  // The I's stem is column 3 and its rows 0 to 6: centred on (40, 60).
  for (int y = 57; y <= 63; ++y) EXPECT_TRUE(canvas.Pixel(40, y)) << y;
  EXPECT_FALSE(canvas.Pixel(40, 56));
  EXPECT_FALSE(canvas.Pixel(40, 64));
}

TEST(CanvasText, VerticalTextReadsUpwardsWithItsTopToTheLeft) {
  Canvas canvas;
  canvas.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  canvas.SetTextStyle(0, TextDirection::Vertical, 1);
  // Column c, row r of letter i (from 0) lands on x = 10 + r, y = 35 - (8 * i + c). For the T, i =
  // 1, so its columns 1 to 5 give y = 26 to 22.
  canvas.OutTextXY(10, 20, "LT");
  // The box is 8 wide and 16 high; L, the first letter, is at the bottom.
  // L's stem (glyph column 1, rows 0 to 6) becomes the row y = 35 - 1 = 34
  // from x = 10 to 16; its foot (row 6) the column x = 16.
  for (int x = 10; x <= 16; ++x) EXPECT_TRUE(canvas.Pixel(x, 34)) << x;
  for (int y = 30; y <= 34; ++y) EXPECT_TRUE(canvas.Pixel(16, y)) << y;
  EXPECT_FALSE(canvas.Pixel(17, 34));
  // T's bar (row 0, columns 1 to 5) is the column x = 10, y = 26 down to 22.
  for (int y = 22; y <= 26; ++y) EXPECT_TRUE(canvas.Pixel(10, y)) << y;
  EXPECT_EQ(canvas.Texts()[0].direction, TextDirection::Vertical);
  for (auto [x, y] : SetPixels(canvas)) EXPECT_TRUE(x >= 10 && x < 18 && y >= 20 && y < 36);
}

TEST(CanvasText, VerticalTextCentresItsLengthOnThePoint) {
  Canvas canvas;
  canvas.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  canvas.SetTextStyle(0, TextDirection::Vertical, 1);
  // 21 letters of 8 pixels are 168 long. Turned upright, that length is the height of the box and
  // the width stays 8, so it covers rows 17 to 184 and its left side falls exactly on column 0.
  canvas.OutTextXY(3, 100, std::string(21, 'X'));
  ASSERT_EQ(canvas.Texts().size(), 1u);
  EXPECT_EQ(canvas.Texts()[0].left, 0);        // 3 - (8 - 1) / 2
  EXPECT_EQ(canvas.Texts()[0].top, 100 - 83);  // 100 - (168 - 1) / 2
}

TEST(CanvasText, CharactersOutsideTheFontShowAsABox) {
  Canvas canvas;
  // No justification is set here, so the expected rows also rely on a new canvas placing text by
  // its top left corner.
  canvas.OutTextXY(0, 0, std::string(1, '\x01'));
  EXPECT_EQ(PixelRows(canvas, 0, 0, 8, 8),
            "........\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            "........\n");
}

TEST(Font, EveryPrintableCharacterButTheBlankHasAGlyphOfItsOwn) {
  std::set<std::vector<std::uint8_t>> seen;
  // 33 to 126 are the printable ASCII characters after the blank, '!' to '~'.
  for (int c = 33; c <= 126; ++c) {
    const std::uint8_t* rows = GlyphRows(static_cast<unsigned char>(c));
    // Copied into a vector so that glyphs compare by their bytes and not by their addresses.
    std::vector<std::uint8_t> glyph(rows, rows + GlyphSize);
    EXPECT_NE(glyph, std::vector<std::uint8_t>(GlyphSize, 0)) << static_cast<char>(c);
    EXPECT_TRUE(seen.insert(glyph).second) << "same glyph twice: " << static_cast<char>(c);
  }
  const std::uint8_t* blank = GlyphRows(' ');
  EXPECT_EQ(std::vector<std::uint8_t>(blank, blank + GlyphSize), std::vector<std::uint8_t>(GlyphSize, 0));
}

}  // namespace
