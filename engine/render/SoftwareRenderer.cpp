/*
 * Draws a render queue into memory and hands the result back as an image with straight alpha. A
 * draw checks the size, prepares one surface for the picture and one for each depth of group, and
 * looks up the pixels behind each quad. It then splits the rows into bands and sends a walk
 * through the whole queue for each, on threads where they start. The walks share the surfaces and
 * the picture list, so both are complete before the first walk begins and stay unchanged in size
 * until the last has ended.
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "engine/assets/Texture.h"
#include "engine/base/Log.h"
#include "engine/render/PixelMath.h"
#include "engine/render/SoftWalk.h"

namespace eng {

namespace {

// Bands are at least this many rows: a small picture is drawn at once.
constexpr int MinBandRows = 8;

// Bands drawn side by side at most; other programs (a build, tests) share the machine.
int bandLimit() {
  // May be 0 when the count is unknown; the clamp turns that into one band.
  const unsigned cores = std::thread::hardware_concurrency();
  return int(std::clamp(cores, 1u, 4u));
}

using detail::premultiplied;

// Undoes premultiplication, rounding to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128.
// A channel above its alpha would pass 255, hence the cap.
uint8_t straightened(uint8_t c, uint8_t a) {
  if (a == 0) return 0;
  const unsigned v = (unsigned(c) * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() = default;
SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::releaseBuffers() {
  _surfaces.clear();
  _surfaces.shrink_to_fit();
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<detail::SoftPicture>().swap(_pictures);
  _drawn = false;
}

void SoftwareRenderer::render(const RenderQueue& queue, Size target, Color4B clear) {
  std::string error;
  if (!draw(queue, int(std::lround(target.width)), int(std::lround(target.height)), clear,
            error)) {
    log("renderer: %s", error.c_str());
  }
}

bool SoftwareRenderer::draw(const RenderQueue& queue, int width, int height, Color4B clear,
                            std::string& error) {
  // Reset before the checks, so a refused draw leaves zero figures and picture() returns an empty
  // image.
  _stats = {};
  _drawn = false;
  if (width <= 0 || height <= 0) {
    error = "no picture of " + sizeText(width, height) + " pixels can be drawn";
    return false;
  }
  if (width > MaxSide || height > MaxSide) {
    error = "a picture of " + sizeText(width, height) + " pixels is larger than " +
            std::to_string(MaxSide) + " a side";
    return false;
  }
  _width = width;
  _height = height;
  try {
    run(queue, clear);
  } catch (const std::bad_alloc&) {
    releaseBuffers();
    _stats = {};
    error = "no memory for a picture of " + sizeText(width, height) + " pixels";
    return false;
  }
  _drawn = true;
  return true;
}

void SoftwareRenderer::prepareSurfaces(const RenderQueue& queue) {
  size_t depth = 0, deepest = 0;
  for (const RenderCommand& c : queue.commands()) {
    // Groups side by side share a layer and only nesting adds one: two siblings need 1, a group
    // within a group 2. An end without a begin is ignored, as the walk ignores it.
    if (c.kind == RenderCommand::Kind::GroupBegin) deepest = std::max(deepest, ++depth);
    if (c.kind == RenderCommand::Kind::GroupEnd && depth > 0) --depth;
  }
  while (_surfaces.size() < deepest + 1) {
    _surfaces.push_back(std::make_unique<detail::SoftSurface>());
  }
  for (size_t i = 0; i <= deepest; ++i) _surfaces[i]->resize(_width, _height);
}

void SoftwareRenderer::findPictures(const RenderQueue& queue) {
  const std::vector<RenderCommand>& commands = queue.commands();
  // One entry for each command, blank for those that aren't quads, because the walks look pictures
  // up by the command's index.
  _pictures.assign(commands.size(), {});
  _unreadable.clear();
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].kind != RenderCommand::Kind::Quad) continue;
    _pictures[i] = pictureOf(commands[i].texture);
  }
}

detail::SoftPicture SoftwareRenderer::pictureOf(Texture* texture) {
  if (!texture) return {};
  // Once a picture: its file is not read again for each of its quads.
  if (!_unreadable.empty() &&
      std::find(_unreadable.begin(), _unreadable.end(), texture) != _unreadable.end()) {
    return {};
  }
  // Pixels let go of once a GPU had them are read again here, and kept while the picture is.
  const Image* image = texture->getImage();
  // Pixels too few for the stated size count as none: a 2x2 picture needs 16 bytes.
  if (!image || image->empty() ||
      image->rgba.size() < size_t(image->width) * size_t(image->height) * 4) {
    _unreadable.push_back(texture);
    log("renderer: picture %s has no pixels; drawn plain white", texture->getName().c_str());
    return {};
  }
  return {image->rgba.data(), image->width, image->height};
}

void SoftwareRenderer::run(const RenderQueue& queue, Color4B clear) {
  prepareSurfaces(queue);
  findPictures(queue);
  const uint8_t colour[4] = {premultiplied(clear.r, clear.a), premultiplied(clear.g, clear.a),
                             premultiplied(clear.b, clear.a), clear.a};
  const int bands = std::clamp(_height / MinBandRows, 1, bandLimit());
  std::vector<detail::SoftWalk> walks;
  walks.reserve(size_t(bands));
  for (int band = 0; band < bands; ++band) {
    detail::SoftWalk::Setup setup;
    setup.surfaces = &_surfaces;
    setup.pictures = &_pictures;
    setup.width = _width;
    setup.height = _height;
    // Each band ends where the next starts, so no row is missed or drawn twice: 50 rows in 4 bands
    // split at 12, 25 and 37.
    setup.rowFrom = _height * band / bands;
    setup.rowTo = _height * (band + 1) / bands;
    setup.counts = band == 0;
    walks.emplace_back(setup);
  }
  // Each band on a thread of its own but the first; a band whose thread cannot start is drawn
  // here after the first.
  std::atomic<bool> outOfMemory{false};
  // An exception leaving a thread's function would end the program, so a lack of memory is passed
  // on through the flag.
  auto walk = [&](detail::SoftWalk& w) {
    try {
      w.run(queue, colour);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  };
  std::vector<std::thread> threads;
  // Pointers into the vector are taken only once it has all its walks.
  std::vector<detail::SoftWalk*> here{&walks[0]};
  for (int band = 1; band < bands; ++band) {
#ifdef __EMSCRIPTEN__
    here.push_back(&walks[size_t(band)]);
#else
    try {
      threads.emplace_back(walk, std::ref(walks[size_t(band)]));
    } catch (const std::system_error&) {
      here.push_back(&walks[size_t(band)]);
    }
#endif
  }
  for (detail::SoftWalk* w : here) walk(*w);
  for (std::thread& t : threads) t.join();
  // The pictures' pixels are the textures': nothing points at them past the picture.
  _pictures.clear();
  _unreadable.clear();
  // Thrown only after every thread is joined; draw() catches it and releases the buffers.
  if (outOfMemory) throw std::bad_alloc();
  // Every walk goes through the whole queue, so the first one's figures already stand for the
  // picture; a sum would count each quad once per band.
  _stats = walks[0].stats();
}

Image SoftwareRenderer::picture() const {
  if (!_drawn || _surfaces.empty()) return {};
  const detail::SoftSurface& drawn = *_surfaces.front();
  const int w = drawn.width, h = drawn.height;
  Image image = Image::unset(w, h);
  // The surface's first row is the bottom one.
  const size_t stride = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = &drawn.colour[size_t(h - 1 - y) * stride];
    uint8_t* dst = &image.rgba[size_t(y) * stride];
    for (int x = 0; x < w; ++x, src += 4, dst += 4) {
      // At full alpha, premultiplied and straight colours are equal, so the division can be
      // skipped.
      if (src[3] == 255) {
        std::memcpy(dst, src, 4);
        continue;
      }
      dst[0] = straightened(src[0], src[3]);
      dst[1] = straightened(src[1], src[3]);
      dst[2] = straightened(src[2], src[3]);
      dst[3] = src[3];
    }
  }
  return image;
}

}  // namespace eng
