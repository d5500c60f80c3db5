#include "engine/render/TextureStore.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace eng::detail {

namespace {

// A small block rather than one texel, so linear filtering at its centre reads only white.
constexpr int WhiteSide = 4;
constexpr float WhiteCentre = (WhiteSide / 2.0f) / TextureStore::PageSize;

GLuint newTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return name;
}

uint8_t premultiplied(uint8_t c, uint8_t a) { return uint8_t((unsigned(c) * a + 127) / 255); }

}  // namespace

TextureStore::~TextureStore() {
  for (auto& page : _pages) glDeleteTextures(1, &page->glName);
  for (auto& own : _own) glDeleteTextures(1, &own.glName);
}

void TextureStore::abandon() {
  _pages.clear();
  _own.clear();
  _maxTextureSize = 0;
}

TexturePlacement TextureStore::place(Texture* texture, unsigned preferredPage) {
  if (!texture) return white(preferredPage);
  Texture::RenderData& data = texture->renderData();
  if (data.glName && data.generation == _generation) {
    return {data.glName, data.u0, data.v0, data.u1, data.v1};
  }
  const Image* image = texture->getImage();
  TexturePlacement placed;
  if (!image || image->empty() ||
      image->rgba.size() < size_t(image->width) * size_t(image->height) * 4) {
    log("renderer: picture %s has no pixels; drawn plain white", texture->getName().c_str());
    placed = white(0);
  } else if (image->width <= MaxAtlasSide && image->height <= MaxAtlasSide) {
    placed = putOnPage(texture, *image);
  } else {
    placed = putAlone(texture, *image);
  }
  data = {placed.glName, placed.u0, placed.v0, placed.u1, placed.v1, _generation};
  return placed;
}

TexturePlacement TextureStore::white(unsigned glName) {
  const Page* page = nullptr;
  for (const auto& p : _pages) {
    if (p->glName == glName) page = p.get();
  }
  if (!page) page = _pages.empty() ? &addPage() : _pages.front().get();
  return {page->glName, WhiteCentre, WhiteCentre, WhiteCentre, WhiteCentre};
}

void TextureStore::collectGarbage() {
  for (size_t i = 0; i < _own.size();) {
    if (_own[i].texture.get()) {
      ++i;
      continue;
    }
    glDeleteTextures(1, &_own[i].glName);
    _own[i] = _own.back();
    _own.pop_back();
  }
}

TextureStore::Page& TextureStore::addPage() {
  auto page = std::make_unique<Page>();
  page->glName = newTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PageSize, PageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  reservePage(*page);
  _pages.push_back(std::move(page));
  return *_pages.back();
}

void TextureStore::reservePage(Page& page) {
  const auto spot = page.packer.insert(WhiteSide, WhiteSide);
  const std::vector<uint8_t> white(WhiteSide * WhiteSide * 4, 255);
  glBindTexture(GL_TEXTURE_2D, page.glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, WhiteSide, WhiteSide, GL_RGBA,
                  GL_UNSIGNED_BYTE, white.data());
}

bool TextureStore::pageHasNoLivingResident(const Page& page) const {
  for (const auto& resident : page.residents) {
    if (resident.get()) return false;
  }
  return true;
}

TexturePlacement TextureStore::putOnPage(Texture* texture, const Image& image) {
  const int cellW = image.width + 2 * Extrude, cellH = image.height + 2 * Extrude;
  Page* page = nullptr;
  std::optional<ShelfPacker::Spot> spot;
  for (auto& p : _pages) {
    if ((spot = p->packer.insert(cellW, cellH))) {
      page = p.get();
      break;
    }
  }
  // A page whose pictures have all been released is cleared and reused before a new one
  // is opened, so loading screen after screen does not grow memory without bound.
  for (size_t i = 0; !page && i < _pages.size(); ++i) {
    Page& p = *_pages[i];
    if (p.residents.empty() || !pageHasNoLivingResident(p)) continue;
    p.packer.reset();
    p.residents.clear();
    reservePage(p);
    if ((spot = p.packer.insert(cellW, cellH))) page = &p;
  }
  if (!page) {
    page = &addPage();
    spot = page->packer.insert(cellW, cellH);
  }
  page->residents.emplace_back(texture);
  premultiplyInto(image, Extrude);
  glBindTexture(GL_TEXTURE_2D, page->glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, cellW, cellH, GL_RGBA, GL_UNSIGNED_BYTE,
                  _scratch.data());
  constexpr float Texel = 1.0f / PageSize;
  return {page->glName, float(spot->x + Extrude) * Texel, float(spot->y + Extrude) * Texel,
          float(spot->x + Extrude + image.width) * Texel,
          float(spot->y + Extrude + image.height) * Texel};
}

TexturePlacement TextureStore::putAlone(Texture* texture, const Image& image) {
  if (!_maxTextureSize) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
  if (image.width > _maxTextureSize || image.height > _maxTextureSize) {
    log("renderer: picture %s is %dx%d, larger than the GPU's %d; drawn plain white",
        texture->getName().c_str(), image.width, image.height, _maxTextureSize);
    return white(0);
  }
  premultiplyInto(image, 0);
  const GLuint name = newTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, _scratch.data());
  _own.push_back({name, WeakRef<Texture>(texture)});
  return {name, 0, 0, 1, 1};
}

void TextureStore::premultiplyInto(const Image& image, int border) {
  const int w = image.width + 2 * border, h = image.height + 2 * border;
  _scratch.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const int sy = std::clamp(y - border, 0, image.height - 1);
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x - border, 0, image.width - 1);
      const uint8_t* src = &image.rgba[(size_t(sy) * image.width + sx) * 4];
      uint8_t* dst = &_scratch[(size_t(y) * w + x) * 4];
      dst[0] = premultiplied(src[0], src[3]);
      dst[1] = premultiplied(src[1], src[3]);
      dst[2] = premultiplied(src[2], src[3]);
      dst[3] = src[3];
    }
  }
}

}  // namespace eng::detail
