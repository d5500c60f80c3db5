#include <gtest/gtest.h>

#include <set>

#include "tests/engine/assets_test_support.h"
#include "tools/ArtManifest.h"
#include "tools/ArtPainter.h"
#include "tools/BitmapFont.h"
#include "tools/Generation.h"
#include "tools/SvgRasterizer.h"

namespace {

using assets_test::TempFolder;
using placeholders::ArtPainter;
using placeholders::BitmapFont;
using placeholders::PictureSpec;

// Holds capitals only, because lower case shares the capitals' glyphs, as the end of the first
// test checks.
constexpr const char* FontCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,!?-+:/'()#%=<>*_$&";

TEST(BitmapFont, EveryCharacterHasItsOwnGlyph) {
  std::set<std::vector<uint8_t>> seen;
  for (const char* c = FontCharacters; *c; ++c) {
    // The rows are copied into a vector so the set compares their contents; comparing the returned
    // pointers would miss two table entries with the same bits.
    const uint8_t* rows = BitmapFont::glyphRows(*c);
    std::vector<uint8_t> glyph(rows, rows + BitmapFont::GlyphHeight);
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph of '" << *c << "' repeats another";
    // One bit stands for one column, so a row must stay below 1 << GlyphWidth. A higher bit would
    // be a pixel outside the glyph cell.
    for (uint8_t row : glyph) EXPECT_LT(row, 1 << BitmapFont::GlyphWidth) << *c;
  }
  // These compare addresses, not bytes: 'q' must lead to the very rows of 'Q', and a character
  // without a glyph to those of '?'.
  EXPECT_EQ(BitmapFont::glyphRows('q'), BitmapFont::glyphRows('Q'));
  EXPECT_EQ(BitmapFont::glyphRows('~'), BitmapFont::glyphRows('?'));
}

TEST(BitmapFont, FitScaleIsTheLargestThatFits) {
  struct Case {
    const char* text;
    int boxWidth, boxHeight;
  };
  // The cases make different sides the limit. "A" in 5 by 7 is an exact fit at scale 1, while "X"
  // in 1000 by 20 is held back by height: 7 * 2 = 14 fits, 7 * 3 = 21 does not.
  for (Case c : {Case{"START", 200, 100}, {"GO", 50, 200}, {"A", 5, 7}, {"LONG LABEL", 120, 30},
                 {"X", 1000, 20}}) {
    SCOPED_TRACE(c.text);
    int s = BitmapFont::fitScale(c.text, c.boxWidth, c.boxHeight);
    EXPECT_LE(BitmapFont::textWidth(c.text, s), c.boxWidth);
    EXPECT_LE(BitmapFont::GlyphHeight * s, c.boxHeight);
    // Fitting alone would also pass for a scale that is too small, so the next scale up has to
    // overflow at least one side.
    bool nextFits = BitmapFont::textWidth(c.text, s + 1) <= c.boxWidth &&
                    BitmapFont::GlyphHeight * (s + 1) <= c.boxHeight;
    EXPECT_FALSE(nextFits);
  }
  // The scale never drops below 1, even when the text overflows: 17 characters cannot fit in 10
  // pixels, and the result is still 1 rather than 0.
  EXPECT_EQ(BitmapFont::fitScale("TOO WIDE FOR THIS", 10, 10), 1);
}

TEST(BitmapFont, DrawsTheGlyphPixelsAtScale) {
  // At scale 2 the 5 by 7 glyph covers 10 by 14 pixels. Drawn from (2, 3) it spans x 2 to 11 and y
  // 3 to 16, so row 17 is the first one below it.
  eng::Image image(20, 20);
  BitmapFont::drawText(image, "L", 2, 3, 2, {255, 0, 0, 255});
  // "L": left column full height, bottom row full width.
  for (int y = 0; y < 14; ++y) EXPECT_EQ(image.pixel(2, 3 + y).a, 255) << y;
  for (int x = 0; x < 10; ++x) EXPECT_EQ(image.pixel(2 + x, 16).a, 255) << x;
  EXPECT_EQ(image.pixel(4, 3).a, 0);  // second column, top row is empty
  EXPECT_EQ(image.pixel(2, 17).a, 0);  // nothing below the glyph
}

// Builds a spec with an opaque green fill and a red outline. The label and the outline width stay
// at their defaults, so a test sets only what it is about.
PictureSpec picture(const std::string& shape, int w, int h) {
  PictureSpec s;
  s.name = shape + ".png";
  s.shape = shape;
  s.width = w;
  s.height = h;
  s.fill = {10, 200, 30, 255};
  s.outline = {200, 10, 10, 255};
  return s;
}

TEST(ArtPainter, ShapesFillTheCentreAndLeaveCornersByShape) {
  struct Case {
    const char* shape;
    bool topCorners, bottomCorners;
  };
  for (Case c : {Case{"rect", true, true}, {"round", false, false}, {"circle", false, false},
                 {"ellipse", false, false}, {"star", false, false}, {"triangle", false, true},
                 {"diamond", false, false}}) {
    SCOPED_TRACE(c.shape);
    ASSERT_TRUE(ArtPainter::knowsShape(c.shape));
    eng::Image image = ArtPainter::paint(picture(c.shape, 90, 70));
    ASSERT_EQ(image.width, 90);
    ASSERT_EQ(image.height, 70);
    // The sample lies three rows below the middle row, 35, and must be exactly the fill colour, so
    // neither the outline nor a blended edge may reach it.
    EXPECT_EQ(image.pixel(45, 38), (eng::Color4B{10, 200, 30, 255}));
    EXPECT_EQ(image.pixel(0, 0).a, c.topCorners ? 255 : 0);
    EXPECT_EQ(image.pixel(89, 0).a, c.topCorners ? 255 : 0);
    // The bottom corners need only some alpha, so a corner pixel the triangle covers in part still
    // passes. The top corners must be exactly 255 or 0.
    EXPECT_EQ(image.pixel(0, 69).a > 0, c.bottomCorners);
    EXPECT_EQ(image.pixel(89, 69).a > 0, c.bottomCorners);
  }
  EXPECT_FALSE(ArtPainter::knowsShape("hexagon"));
}

TEST(ArtPainter, OutlineRunsAlongTheEdge) {
  eng::Image rect = ArtPainter::paint(picture("rect", 60, 40));
  EXPECT_EQ(rect.pixel(30, 0), (eng::Color4B{200, 10, 10, 255}));
  EXPECT_EQ(rect.pixel(0, 20), (eng::Color4B{200, 10, 10, 255}));
  eng::Image circle = ArtPainter::paint(picture("circle", 60, 60));
  // Sampled one row in from the top, since the curve may cover row 0 only in part and blend the
  // colour there.
  EXPECT_EQ(circle.pixel(30, 1), (eng::Color4B{200, 10, 10, 255}));
  PictureSpec thick = picture("rect", 60, 40);
  thick.outlineWidth = 10;
  // The outline grows inwards from the edge: with a width of 10 it takes rows 0 to 9, so row 8
  // must still be red.
  EXPECT_EQ(ArtPainter::paint(thick).pixel(30, 8), (eng::Color4B{200, 10, 10, 255}));
}

// Bounding box of the pixels of one colour.
struct Box {
  // The box starts inside out, so the first matching pixel sets all four sides. If nothing
  // matches, maxX stays -1, which is how the callers notice that the colour is absent.
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};
// Only exact matches count; a pixel blended with its neighbour does not widen the box.
Box boxOf(const eng::Image& image, eng::Color4B color) {
  Box b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.pixel(x, y) == color) {
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
  return b;
}

TEST(ArtPainter, LabelIsCentredAndInsideThePicture) {
  for (const char* label : {"START", "GO", "A LONGER LABEL", "TWO\nLINES"}) {
    SCOPED_TRACE(label);
    PictureSpec s = picture("round", 200, 100);
    s.label = label;
    s.hasLabelColor = true;
    // Blue occurs in neither the fill nor the outline as a full colour, so the box found below
    // belongs to the text alone.
    s.labelColor = {0, 0, 255, 255};
    eng::Image image = ArtPainter::paint(s);
    Box b = boxOf(image, {0, 0, 255, 255});
    ASSERT_GE(b.maxX, 0) << "no label drawn";
    EXPECT_GT(b.minX, 0);
    EXPECT_LT(b.maxX, 199);
    EXPECT_GT(b.minY, 0);
    EXPECT_LT(b.maxY, 99);
    // In columns 0 to 199 a centred box has minX + maxX = 199, for example 50 and 149. Moving the
    // text by one pixel changes the sum by 2, so the tolerance of 6 allows a shift of 3 pixels.
    EXPECT_NEAR(b.minX + b.maxX, 199, 2 * 3) << "not centred across";
    EXPECT_NEAR(b.minY + b.maxY, 99, 2 * 3) << "not centred down";
  }
}

TEST(ArtPainter, DefaultLabelColourContrastsWithTheFill) {
  EXPECT_EQ(ArtPainter::contrastingColor({250, 240, 200, 255}).r, 25);
  EXPECT_EQ(ArtPainter::contrastingColor({20, 30, 120, 255}).r, 255);
  // No label colour is set, so the painter has to choose one. The outline is red, which leaves the
  // label as the source of any pure white.
  PictureSpec s = picture("rect", 100, 50);
  s.fill = {20, 30, 120, 255};
  s.label = "HI";
  Box b = boxOf(ArtPainter::paint(s), {255, 255, 255, 255});
  EXPECT_GE(b.maxX, 0) << "white label expected on a dark fill";
}

TEST(ArtManifest, ReadsEntriesAndReportsBadFields) {
  // Five entries go in. "plain.png" shows that an empty object is valid, "../escape.png" that a
  // name may not leave the folder, and "odd.png" that bad fields do not cost an entry its place.
  const std::string text = R"({
    "begin3.png": {"size": [120, 60], "shape": "star", "fill": [1, 2, 3, 4], "outline": [5, 6, 7],
                   "label": "START", "labelColor": [9, 9, 9]},
    "plain.png": {},
    "odd.png": {"size": "big", "shape": "blob", "fill": [300, 0, 0], "label": 5},
    "../escape.png": {"size": [1, 1]},
    "notanobject.png": 7
  })";
  placeholders::Problems problems;
  std::vector<PictureSpec> specs = placeholders::parseArtManifest(text, "x.art.json", problems);
  ASSERT_EQ(specs.size(), 3u);
  const PictureSpec* begin = nullptr;
  const PictureSpec* odd = nullptr;
  // Entries are looked up by name, so the test does not depend on the parser's order. The pointers
  // stay valid because specs is not changed afterwards.
  for (const PictureSpec& s : specs) {
    if (s.name == "begin3.png") begin = &s;
    if (s.name == "odd.png") odd = &s;
  }
  ASSERT_TRUE(begin && odd);
  EXPECT_EQ(begin->width, 120);
  EXPECT_EQ(begin->height, 60);
  EXPECT_EQ(begin->shape, "star");
  EXPECT_EQ(begin->fill, (eng::Color4B{1, 2, 3, 4}));
  // The outline was given as three numbers, so its alpha is filled in as 255; the fill above gave
  // four and keeps its 4.
  EXPECT_EQ(begin->outline, (eng::Color4B{5, 6, 7, 255}));
  EXPECT_EQ(begin->label, "START");
  EXPECT_TRUE(begin->hasLabelColor);
  // Bad fields keep their defaults.
  PictureSpec defaults;
  EXPECT_EQ(odd->width, defaults.width);
  EXPECT_EQ(odd->shape, defaults.shape);
  EXPECT_EQ(odd->fill, defaults.fill);
  EXPECT_EQ(odd->label, "");
  // Four bad fields of odd.png and the two skipped entries; each names the file and the entry.
  ASSERT_EQ(problems.size(), 6u);
  // rfind with position 0 can match only at the start, which makes this a starts-with test.
  for (const std::string& p : problems) EXPECT_EQ(p.rfind("x.art.json", 0), 0u) << p;
}

TEST(ArtManifest, BrokenJsonIsOneProblemWithLineAndColumn) {
  placeholders::Problems problems;
  auto specs = placeholders::parseArtManifest("{\n  \"a.png\": {\"size\": [1,\n", "b.art.json", problems);
  EXPECT_TRUE(specs.empty());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("b.art.json:3:1:", 0), 0u) << problems[0];
}

TEST(ArtGeneration, RealPicturesWinAndStaleOnesGo) {
  TempFolder pack("artpack"), out("artout");
  pack.write("art/a.art.json", R"({"one.png": {"label": "1"}, "two.png": {}, "three.png": {}})");
  pack.write("art/b.art.json", R"({"four.png": {}, "one.png": {"label": "again"}})");
  // The content is not a decodable picture, yet the entry counts as coming from the pack: its
  // presence under art/real decides, not its pixels.
  pack.write("art/real/two.png", "a real picture lives here");
  out.write("gone.png", "left over from an earlier build");
  out.write("three.png", "an older placeholder");
  // b is passed before a on purpose, to show that the order of the arguments does not decide which
  // manifest describes one.png.
  placeholders::GenerationReport report = placeholders::generateArt(
      out.path(), pack.path(), {pack.file("art/b.art.json"), pack.file("art/a.art.json")});
  EXPECT_FALSE(report.failed);
  // Written are one, three and four; two.png is left to the pack, and gone.png, which no manifest
  // names, is removed.
  EXPECT_EQ(report.written, 3);
  EXPECT_EQ(report.fromPack, 1);
  EXPECT_EQ(report.removed, 1);
  std::vector<std::string> files = out.fileNames();
  // A directory is listed in no fixed order, so the names are sorted before comparing.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"four.png", "one.png", "three.png"}));
  // The manifests are taken in name order, so a.art.json describes one.png.
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("b.art.json"), std::string::npos);
  // The old three.png was plain text and could not be loaded, so a picture of the default width
  // proves it was overwritten.
  std::optional<eng::Image> three = eng::Image::load(out.file("three.png"));
  ASSERT_TRUE(three);
  EXPECT_EQ(three->width, PictureSpec().width);
}

TEST(SvgRasterizer, FitsTheViewBoxIntoThePictureWithStraightAlpha) {
  const char* svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
    <rect x="0" y="0" width="5" height="10" fill="#ff0000"/>
    <rect x="5" y="0" width="5" height="10" fill="#0000ff" fill-opacity="0.5"/></svg>)";
  std::string error;
  // The 10 by 10 view box is scaled by 4, so the left rectangle covers x 0 to 19 and the right one
  // x 20 to 39; the samples at 5 and 35 lie well inside each.
  std::optional<eng::Image> image = placeholders::rasterizeSvg(svg, 40, 40, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 40);
  EXPECT_EQ(image->pixel(5, 20), (eng::Color4B{255, 0, 0, 255}));
  const eng::Color4B half = image->pixel(35, 20);
  // With premultiplied alpha, blue would come out near 128 as well; straight alpha keeps it at 255
  // and puts the half opacity in a alone.
  EXPECT_EQ(half.b, 255) << "the colour is not premultiplied";
  EXPECT_NEAR(half.a, 128, 1);
}

TEST(SvgRasterizer, ABrokenDrawingNamesItsLine) {
  std::string error;
  EXPECT_FALSE(placeholders::rasterizeSvg("<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n</svg>", 8, 8, error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(SvgRasterizer, TemplatesTakeTheirParametersAndNameTheMissingOnes) {
  std::string missing;
  // A known parameter is replaced wherever it occurs, here twice, while an unknown one stays in
  // the text as written and its name is handed back in missing.
  EXPECT_EQ(placeholders::fillSvgTemplate("<a fill=\"{{body}}\" s=\"{{leaf}}\" t=\"{{body}}\"/>",
                                          {{"body", "#f00"}}, missing),
            "<a fill=\"#f00\" s=\"{{leaf}}\" t=\"#f00\"/>");
  EXPECT_EQ(missing, "leaf");
}

// A picture with a drawing is drawn from it; a broken drawing is a warning naming the file and
// line, and the painter stands in, so nothing ships magenta.
TEST(ArtGeneration, DrawingsWinOverThePainterAndABrokenOneFallsBack) {
  TempFolder pack("svgpack"), out("svgout");
  // The four entries take different routes: apple names its drawing and a parameter for it, pear
  // and plum are matched to a drawing by their stem, and kiwi has none.
  pack.write("art/a.art.json", R"({"apple.png": {"size": [20, 20], "svg": "fruit.svg",
                                     "params": {"skin": "#00ff00"}},
                                   "pear.png": {"size": [20, 20]}, "plum.png": {"size": [20, 20]},
                                   "kiwi.png": {"size": [20, 20], "fill": [1, 2, 3]}})");
  pack.write("art/svg/fruit.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2 2"><rect width="2" height="2" fill="{{skin}}"/></svg>)");
  pack.write("art/svg/pear.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2 2"><rect width="2" height="2" fill="#0000ff"/></svg>)");
  pack.write("art/svg/plum.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g>\n</svg>");
  placeholders::GenerationReport report =
      placeholders::generateArt(out.path(), pack.path(), {pack.file("art/a.art.json")});
  EXPECT_FALSE(report.failed);
  EXPECT_EQ(report.written, 4);
  // Only apple and pear count as drawn. plum is still written, but its drawing fails to parse, so
  // it is listed as painted beside kiwi.
  EXPECT_EQ(report.drawn, 2);
  std::sort(report.painted.begin(), report.painted.end());
  EXPECT_EQ(report.painted, (std::vector<std::string>{"kiwi.png", "plum.png"}));
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("plum.svg"), std::string::npos) << report.warnings[0];
  EXPECT_NE(report.warnings[0].find("line 3"), std::string::npos) << report.warnings[0];
  EXPECT_EQ(eng::Image::load(out.file("apple.png"))->pixel(10, 10), (eng::Color4B{0, 255, 0, 255}));
  EXPECT_EQ(eng::Image::load(out.file("pear.png"))->pixel(10, 10), (eng::Color4B{0, 0, 255, 255}));
  EXPECT_EQ(eng::Image::load(out.file("plum.png"))->width, 20) << "painted at its size";
}

}  // namespace
