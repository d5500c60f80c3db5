/*
 * Checks how pictures are held in memory, written as PNG or JPEG and read back. Most tests save a
 * generated picture into a TempFolder, load it and compare pixels, while the failure tests open a
 * LogCapture first and count the lines a refused load or save leaves behind. A refusal has to show
 * in two ways: a false or empty result, and exactly one log line that names the file or gives the
 * reason. The save tests also look at what is left in the folder, so a stray temporary file fails
 * them.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/Image.h"
#include "tests/engine/assets_test_support.h"

namespace {

using assets_test::LogCapture;
using assets_test::TempFolder;

// Every pixel different, alpha included, so a swapped channel or a flipped row shows.
eng::Image pattern(int w, int h) {
  // The casts to uint8_t wrap on large pictures, which is fine because saving and loading only
  // have to agree on the bytes. Alpha stays between 56 and 255, since the remainder is at most
  // 199, so no pixel is fully transparent. Pixel (1, 0) comes out as {37, 7, 11, 242}.
  eng::Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, {uint8_t(x * 37 + y), uint8_t(y * 53 + 7), uint8_t((x + y) * 11),
                            uint8_t(255 - (x * 13 + y * 29) % 200)});
  return image;
}

TEST(Image, PixelAccessIsTopDownAndIgnoresOutsidePoints) {
  eng::Image image(3, 2, {1, 2, 3, 4});
  image.setPixel(2, 0, {9, 9, 9, 9});
  // Unchecked, x = -1 would index before the buffer, and (3, 1) would start at byte (1 * 3 + 3) *
  // 4 = 24, just past the 24 bytes held.
  image.setPixel(-1, 0, {7, 7, 7, 7});
  image.setPixel(3, 1, {7, 7, 7, 7});
  EXPECT_EQ(image.rgba.size(), 3u * 2u * 4u);
  EXPECT_EQ(image.pixel(2, 0), (eng::Color4B{9, 9, 9, 9}));
  // Rows are packed without padding, four bytes to a pixel, so (2, 0) starts at (0 * 3 + 2) * 4 =
  // 8.
  EXPECT_EQ(image.rgba[8], 9);  // third pixel of the first row
  EXPECT_EQ(image.pixel(0, 1), (eng::Color4B{1, 2, 3, 4}));
  // Reading outside the picture gives transparent black instead of the fill colour or a
  // neighbouring pixel.
  EXPECT_EQ(image.pixel(5, 5), (eng::Color4B{0, 0, 0, 0}));
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
  TempFolder dir("png");
  // The sizes cover a single pixel and odd widths such as 17, whose rows are 68 bytes long, so a
  // mistake in row length or padding would shift the later rows.
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {17, 5}, {64, 33}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    eng::Image image = pattern(w, h);
    std::string path = dir.file("p.png");
    ASSERT_TRUE(image.save(path));
    std::optional<eng::Image> back = eng::Image::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    // Comparing the whole buffers covers pixel order, channel order and alpha at once, with no
    // tolerance because PNG is lossless.
    EXPECT_EQ(back->rgba, image.rgba);
  }
}

TEST(Image, SaveChoosesTheFormatByExtension) {
  TempFolder dir("ext");
  struct Case {
    const char* name;
    bool jpeg;
  };
  // Only the last extension counts and its case does not matter: "c.JPG" is a JPEG, "f.jpg.png" a
  // PNG. An extension that is not a JPEG one, like ".bin", falls back to PNG.
  for (Case c : {Case{"a.jpg", true}, {"b.jpeg", true}, {"c.JPG", true}, {"d.png", false},
                 {"e.bin", false}, {"f.jpg.png", false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pattern(8, 8).save(dir.file(c.name)));
    std::string bytes = assets_test::readBytes(dir.file(c.name));
    // This has to stop the test on a short file, because substr(1, 3) below throws when the string
    // is empty.
    ASSERT_GE(bytes.size(), 4u);
    // The content decides here, not the name: a JPEG starts with the bytes FF D8, a PNG with one
    // non-text byte followed by the letters PNG.
    if (c.jpeg) EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xd8"));
    else EXPECT_EQ(bytes.substr(1, 3), "PNG");
  }
}

TEST(Image, JpegRoundTripStaysCloseAndIsOpaque) {
  TempFolder dir("jpeg");
  // A smooth gradient: JPEG keeps it within a few levels at high quality.
  eng::Image image(40, 24);
  // The largest values are 39 * 6 = 234 and 23 * 10 = 230, so the gradient never wraps and has no
  // sharp edge for JPEG to blur. Alpha is 90 so that the 255 expected after loading cannot be a
  // value that was simply kept.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) image.setPixel(x, y, {uint8_t(x * 6), uint8_t(y * 10), 128, 90});
  std::string path = dir.file("g.jpg");
  ASSERT_TRUE(image.saveJpeg(path, 95));
  std::optional<eng::Image> back = eng::Image::load(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 40);
  ASSERT_EQ(back->height, 24);
  int worst = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      eng::Color4B a = image.pixel(x, y), b = back->pixel(x, y);
      // Keeps the largest error of a single colour channel over the whole picture. Alpha is left
      // out because JPEG does not store it.
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
      EXPECT_EQ(b.a, 255);
    }
  }
  EXPECT_LE(worst, 12);
  // Rows stay in order: the top row is darker in green than the bottom one.
  EXPECT_LT(back->pixel(20, 0).g, back->pixel(20, 23).g);
}

TEST(Image, UnreadableFilesAreMissingWithOneLineNamingThem) {
  TempFolder dir("broken");
  std::string png;
  {
    std::string good = dir.file("good.png");
    ASSERT_TRUE(pattern(32, 32).savePng(good));
    png = assets_test::readBytes(good);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The first two cases are cut from a real PNG: one loses the second half of its bytes, the other
  // keeps only the 8-byte signature. The last begins with genuine JPEG marker bytes, so it fails
  // after looking like a JPEG.
  const Case cases[] = {
      {"truncated.png", png.substr(0, png.size() / 2)},
      {"header_only.png", png.substr(0, 8)},
      {"garbage.png", "this is not a picture at all"},
      {"empty.png", ""},
      {"bad_jpeg.jpg", std::string("\xff\xd8\xff\xe0") + "rubbish"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.write(c.name, c.bytes);
    // The capture is opened inside the loop, so the count of one belongs to this case alone.
    LogCapture log;
    EXPECT_FALSE(eng::Image::load(path));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
  }
  LogCapture log;
  EXPECT_FALSE(eng::Image::load(dir.file("nowhere.png")));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("nowhere.png"), std::string::npos);
}

TEST(Image, LoadPngRefusesAJpeg) {
  TempFolder dir("pngonly");
  std::string path = dir.file("photo.jpg");
  ASSERT_TRUE(pattern(4, 4).save(path));
  LogCapture log;
  EXPECT_FALSE(eng::Image::loadPng(path));
  EXPECT_TRUE(eng::Image::load(path));
  // The one line comes from the refused loadPng; load accepts the same file and must stay silent.
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(Image, FailedSaveLogsTheReasonAndLeavesNoFile) {
  TempFolder dir("nosave");
  dir.write("blocker", "a file where a folder should be");
  struct Case {
    std::string path;
    eng::Image image;
  };
  // Three separate causes: a parent folder that does not exist, a parent that is a regular file,
  // and a default-constructed picture with nothing to encode.
  const Case cases[] = {
      {dir.file("no/such/folder/x.png"), pattern(4, 4)},
      {dir.file("blocker/x.jpg"), pattern(4, 4)},
      {dir.file("empty.png"), eng::Image()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_FALSE(c.image.save(c.path));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(c.path), std::string::npos);
    // The line must be more than 20 characters longer than the path, so one that only repeats the
    // path does not pass as a reason.
    EXPECT_GT(log.lines()[0].size(), c.path.size() + 20) << "no reason given: " << log.lines()[0];
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
  // Only the blocker itself is left: no half-written temporary file.
  EXPECT_EQ(dir.fileNames(), std::vector<std::string>{"blocker"});
}

// A shot's path used to replace whatever was there, a FIFO or a device node included.
TEST(Image, SaveLeavesAnythingButARegularFileAlone) {
  TempFolder dir("special");
  // Opening a FIFO for writing normally blocks until a reader appears, so save has to look at the
  // kind of file before it opens the path, or this test would hang.
  const std::string fifo = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder.png");
  std::filesystem::create_directory(folder);
  const std::string link = dir.file("link.png");
  // The link leads to a device, so neither writing through it nor replacing the link itself is
  // acceptable.
  std::filesystem::create_symlink("/dev/null", link);
  for (const std::string& path : {fifo, folder, link}) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(pattern(4, 4).save(path));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("left alone"), std::string::npos) << log.lines()[0];
  }
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // is_symlink looks at the link and not its target, so this fails if save swapped the link for a
  // regular picture.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(dir.fileNames().size(), 3u) << "no temporary file left beside them";
}

TEST(Image, SaveReplacesAnExistingFileWhole) {
  TempFolder dir("replace");
  std::string path = dir.file("r.png");
  ASSERT_TRUE(pattern(50, 50).save(path));
  // The second picture is much smaller: the load must give its 2 * 3 * 4 = 24 bytes and nothing of
  // the 10000 from the first.
  ASSERT_TRUE(pattern(2, 3).save(path));
  std::optional<eng::Image> back = eng::Image::load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, pattern(2, 3).rgba);
}

}  // namespace
