/*
 * Gives each picture a place on a GL texture and keeps those textures alive as long as frames draw
 * from them. A render calls beginFrame, then place or white for its quads, then endFrame, all with
 * the GL context current. The first frame of a set packs its pictures in sorted order; a picture
 * met later goes through upload or moveOver, both of which ask cellFor for room. The result is
 * kept in the texture's own RenderData, with the context generation and the slot's serial, so a
 * later place only has to check that these still match.
 */
#include "engine/render/TextureStore.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/PixelMath.h"

namespace eng::detail {

namespace {

// A small block rather than one texel, so linear filtering at its centre reads only white.
constexpr int WhiteSide = 4;
// Pages grow in steps of this many rows.
constexpr int RowStep = 64;
// The scratch buffer of one upload is let go past this size: a house switch, not every frame.
constexpr std::size_t KeptScratchBytes = 4u << 20;

// Leaves the new texture bound, which callers rely on for the glTexImage2D that follows. Without
// mipmaps the minifying filter must be a plain one, or the texture would count as incomplete;
// clamping is what GLES 2 asks for when sides are not powers of two.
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

// With a step of 64, 65 becomes 128 and 64 stays 64.
int roundUp(int value, int step) { return (value + step - 1) / step * step; }

// Tallest first makes the shelves of a page tight; the name keeps the order, and so every
// picture's place and the frame's draw calls, the same from run to run.
bool packsBefore(const Texture* a, const Texture* b) {
  if (a->getPixelsHigh() != b->getPixelsHigh()) return a->getPixelsHigh() > b->getPixelsHigh();
  if (a->getPixelsWide() != b->getPixelsWide()) return a->getPixelsWide() > b->getPixelsWide();
  return a->getName() < b->getName();
}

}  // namespace

TextureStore::~TextureStore() {
  for (auto& slot : _slots) glDeleteTextures(1, &slot->glName);
  for (unsigned name : _retired) glDeleteTextures(1, &name);
  if (_copyFramebuffer) glDeleteFramebuffers(1, &_copyFramebuffer);
}

// _nextSerial is not reset, so a serial still held by a texture matches no later slot and the
// picture is uploaded afresh. _recent has to go with the slots it points into, and clearing
// _filled makes the next beginFrame pack the screen again.
void TextureStore::abandon() {
  _slots.clear();
  _retired.clear();
  _recent = nullptr;
  _maxTextureSize = 0;
  _pageSide = 0;
  _copyFramebuffer = 0;
  _filled = false;
}

std::size_t TextureStore::count(bool pages) const {
  std::size_t n = 0;
  for (const auto& slot : _slots) n += slot->page == pages ? 1 : 0;
  return n;
}

int TextureStore::maxTextureSize() {
  if (!_maxTextureSize) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);
    if (_maxTextureSize <= 0) _maxTextureSize = 64;
    _pageSide = std::min(PageSide, _maxTextureSize);
  }
  return _maxTextureSize;
}

// A dry run of the packing beginFrame is about to do: the white block first, then the cells in the
// same order, on a strip too tall to run out. A used height of 1000 gives 1125 with the spare
// eighth, rounded up to 1152.
int TextureStore::neededHeight(const std::vector<Texture*>& pictures, int width) const {
  ShelfPacker probe(width, 1 << 30);
  probe.insert(WhiteSide, WhiteSide);
  for (Texture* texture : pictures) {
    const int cellW = texture->getPixelsWide() + 2 * Extrude;
    const int cellH = texture->getPixelsHigh() + 2 * Extrude;
    if (cellW <= width && cellH <= _pageSide) probe.insert(cellW, cellH);
  }
  // Pictures asked for later (a face that changes, goods that come and go) find room too.
  const int needed = probe.usedHeight();
  return roundUp(needed + needed / 8, RowStep);
}

void TextureStore::addFirstPage(const std::vector<Texture*>& pictures) {
  const int narrow = std::min(NarrowPageSide, _pageSide);
  int width = narrow, height = neededHeight(pictures, narrow);
  // The narrow width is kept only while the page would be no taller than it is wide; otherwise the
  // height is measured again at full width, where the shelves hold more.
  if (height > narrow && _pageSide > narrow) {
    width = _pageSide;
    height = neededHeight(pictures, width);
  }
  addPage(width, std::clamp(height, LatePageHeight, _pageSide));
}

void TextureStore::beginFrame(unsigned set) {
  ++_frame;
  if (set != _set) {
    _set = set;
    _filled = false;
    for (std::size_t i = 0; _dropOlderAtOnce && i < _slots.size();) {
      if (_slots[i]->set != _set) {
        // The index stays put after a deletion, because the next slot has moved into its place.
        deleteSlot(i);
      } else {
        ++i;
      }
    }
  }
  if (_filled) return;
  _filled = true;
  maxTextureSize();
  _filling.clear();
  TextureCache::getInstance().texturesOfSet(set, _filling);
  std::sort(_filling.begin(), _filling.end(), packsBefore);
  // What already lies on a page of this screen needs no room.
  _filling.erase(std::remove_if(_filling.begin(), _filling.end(),
                                [this](Texture* t) {
                                  Slot* slot = currentSlot(t);
                                  return slot && slot->set == _set;
                                }),
                 _filling.end());
  bool hasPage = false;
  for (const auto& slot : _slots) hasPage = hasPage || (slot->page && slot->set == _set);
  if (!hasPage && !_filling.empty()) addFirstPage(_filling);
  // Pictures go in the order neededHeight measured them, so the page made above suits them. Those
  // still held by an older set are copied over by place rather than uploaded.
  for (Texture* texture : _filling) place(texture, 0);
  _filling.clear();
}

void TextureStore::endFrame() {
  for (std::size_t i = 0; i < _slots.size();) {
    Slot& slot = *_slots[i];
    // Both conditions matter: an older page that place or white used in this frame carries its
    // number in lastFrame and survives, so a screen fading out keeps its pictures. Pages without
    // living pictures are not orphans, since cellFor can reuse them.
    const bool stale = slot.set != _set && slot.lastFrame != _frame;
    const bool orphan = !slot.page && hasNoLivingResident(slot);
    if (stale || orphan) {
      deleteSlot(i);
    } else {
      ++i;
    }
  }
  for (unsigned name : _retired) glDeleteTextures(1, &name);
  _retired.clear();
  if (_scratch.capacity() > KeptScratchBytes) std::vector<uint8_t>().swap(_scratch);
}

void TextureStore::deleteSlot(std::size_t index) {
  // _recent is a bare pointer, so it must be dropped before the slot is destroyed.
  if (_recent == _slots[index].get()) _recent = nullptr;
  glDeleteTextures(1, &_slots[index]->glName);
  _slots.erase(_slots.begin() + std::ptrdiff_t(index));
}

TextureStore::Slot* TextureStore::findSlot(unsigned serial) {
  if (_recent && _recent->serial == serial) return _recent;
  for (auto& slot : _slots) {
    if (slot->serial == serial) return _recent = slot.get();
  }
  return nullptr;
}

TextureStore::Slot* TextureStore::currentSlot(Texture* texture) {
  const Texture::RenderData& data = texture->renderData();
  // A zero name means never placed or failed to upload; another generation means the name belongs
  // to a different context. A slot deleted since then is caught by the serial search.
  if (!data.glName || data.generation != _generation) return nullptr;
  return findSlot(data.slot);
}

TexturePlacement TextureStore::placementOf(Texture* texture) const {
  const Texture::RenderData& data = texture->renderData();
  return {data.glName, data.u0, data.v0, data.u1, data.v1};
}

TexturePlacement TextureStore::place(Texture* texture, unsigned preferredPage, bool keepOlder) {
  if (!texture) return white(preferredPage);
  Slot* slot = currentSlot(texture);
  // keepOlder spares only a picture whose own atlas set is also not the current one. One that this
  // screen has asked for is moved even then.
  if (slot && slot->set != _set && !(keepOlder && texture->getAtlasSet() != _set)) {
    // Left by an older screen and drawn on this one: onto this screen's pages, so that it
    // batches with them and the older page can go.
    texture->setAtlasSet(_set);
    // A texture of its own has nothing to batch with, so changing its set is enough and no pixels
    // are copied.
    if (!slot->page) {
      slot->set = _set;
    } else {
      return moveOver(texture, *slot);
    }
  }
  if (slot) {
    slot->lastFrame = _frame;
    return placementOf(texture);
  }
  return upload(texture);
}

// Looks for room from cheapest to dearest: a free spot on this set's pages, a page whose pictures
// are all gone, a taller last page, then a new page. It may bind other textures and framebuffers
// on the way, so callers bind their target afterwards.
TextureStore::Slot& TextureStore::cellFor(int cellW, int cellH, ShelfPacker::Spot& spot) {
  for (auto& slot : _slots) {
    if (!slot->page || slot->set != _set) continue;
    if (auto found = slot->packer.insert(cellW, cellH)) {
      spot = *found;
      return *slot;
    }
  }
  // A page of this screen whose pictures have all been released is cleared and reused before
  // a new one is opened, so pictures made and dropped while it shows do not grow memory.
  for (auto& slot : _slots) {
    if (!slot->page || slot->set != _set || slot->residents.empty() ||
        !hasNoLivingResident(*slot) || slot->packer.height() < cellH) {
      continue;
    }
    slot->packer.reset();
    slot->residents.clear();
    // The reset also gave up the white block's cell, so it is reserved again before any picture
    // can take that corner.
    reservePage(*slot);
    if (auto found = slot->packer.insert(cellW, cellH)) {
      spot = *found;
      return *slot;
    }
  }
  // The screen's last page grows before a second one would split its batches.
  for (auto it = _slots.rbegin(); it != _slots.rend(); ++it) {
    Slot& page = **it;
    if (!page.page || page.set != _set) continue;
    const int height = page.packer.height();
    // Grows by a quarter at least, so that a run of small pictures does not copy the page each
    // time. At height 1024 with 1000 rows used, a cell of 104 needs 1104 but the page becomes
    // 1280. A page already at _pageSide gets no taller and a new one is opened.
    const int taller = std::min(_pageSide, roundUp(std::max(page.packer.usedHeight() + cellH,
                                                            height + height / 4),
                                                   RowStep));
    if (taller > height && growPage(page, taller)) {
      if (auto found = page.packer.insert(cellW, cellH)) {
        spot = *found;
        return page;
      }
    }
    break;
  }
  Slot& page = addPage(std::max(cellW, std::min(NarrowPageSide, _pageSide)),
                       std::clamp(roundUp(cellH + WhiteSide, RowStep), LatePageHeight, _pageSide));
  spot = *page.packer.insert(cellW, cellH);
  return page;
}

// The copy framebuffer stays bound whatever the result, so a caller saves the outer binding first
// and puts it back on both paths.
bool TextureStore::readFrom(unsigned texture) {
  if (!_copyFramebuffer) glGenFramebuffers(1, &_copyFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _copyFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool TextureStore::growPage(Slot& page, int height) {
  const unsigned outer = currentFramebuffer();
  const int width = page.packer.width(), oldHeight = page.packer.height();
  if (!readFrom(page.glName)) {
    glBindFramebuffer(GL_FRAMEBUFFER, outer);
    return false;
  }
  const GLuint taller = newTexture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Reads from the framebuffer readFrom bound and writes to the texture newTexture bound; nothing
  // may rebind either in between.
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, oldHeight);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, outer);
  _retired.push_back(page.glName);
  // Rows keep their place; as a share of the taller page they shrink.
  const float shrink = float(oldHeight) / float(height);
  for (const auto& resident : page.residents) {
    Texture* texture = resident.get();
    // A picture that moved to another slot is still listed here, but its coordinates belong to
    // that other page and must not be scaled.
    if (!texture || texture->renderData().slot != page.serial) continue;
    Texture::RenderData& data = texture->renderData();
    data.glName = taller;
    // Growing from 1024 to 1280 gives a shrink of 0.8: a picture starting at row 512 goes from v
    // 0.5 to 0.4, which is row 512 again.
    data.v0 *= shrink;
    data.v1 *= shrink;
  }
  page.glName = taller;
  page.packer.grow(height);
  return true;
}

// Turns a cell into coordinates that leave out its border: on a page 2048 wide, a cell at x 100
// holding a picture 50 wide gives u0 = 102/2048 and u1 = 152/2048. growPage and moveOver depend on
// what is stored here.
TexturePlacement TextureStore::record(Texture* texture, Slot& slot, ShelfPacker::Spot spot, int w,
                                      int h) {
  slot.residents.emplace_back(texture);
  slot.lastFrame = _frame;
  _recent = &slot;
  const float texelU = 1.0f / float(slot.packer.width());
  const float texelV = 1.0f / float(slot.packer.height());
  const TexturePlacement placed{slot.glName, float(spot.x + Extrude) * texelU,
                                float(spot.y + Extrude) * texelV,
                                float(spot.x + Extrude + w) * texelU,
                                float(spot.y + Extrude + h) * texelV};
  texture->renderData() = {placed.glName, placed.u0, placed.v0, placed.u1,
                           placed.v1,     _generation, slot.serial};
  return placed;
}

TexturePlacement TextureStore::moveOver(Texture* texture, Slot& from) {
  const Texture::RenderData old = texture->renderData();
  const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
  const int cellW = w + 2 * Extrude, cellH = h + 2 * Extrude;
  // Undoes the sum in record; the added half rounds away float error. From 102/2048 it gets back
  // 102, less the border 100. The whole cell is copied, so the repeated edges come along.
  const int fromX = int(old.u0 * float(from.packer.width()) + 0.5f) - Extrude;
  const int fromY = int(old.v0 * float(from.packer.height()) + 0.5f) - Extrude;
  const GLuint fromName = from.glName;
  // The room first: making it may grow a page, which uses the copy framebuffer too.
  ShelfPacker::Spot spot;
  Slot& to = cellFor(cellW, cellH, spot);
  const unsigned outer = currentFramebuffer();
  if (!readFrom(fromName)) {
    glBindFramebuffer(GL_FRAMEBUFFER, outer);
    // The cell stays taken; the picture is uploaded again from its pixels instead.
    return upload(texture);
  }
  glBindTexture(GL_TEXTURE_2D, to.glName);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, spot.x, spot.y, fromX, fromY, cellW, cellH);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, outer);
  return record(texture, to, spot, w, h);
}

TexturePlacement TextureStore::upload(Texture* texture) {
  const Image* image = texture->getImage();
  // Sets _pageSide too, which the size tests below need.
  maxTextureSize();
  if (!image || image->empty() ||
      image->rgba.size() < size_t(image->width) * size_t(image->height) * 4) {
    log("renderer: picture %s has no pixels; drawn plain white", texture->getName().c_str());
    texture->renderData() = {};
    return white(0);
  }
  TexturePlacement placed;
  // With pages of 4096, a side of 4092 still fits with its border; 4093 gets a texture of its own.
  if (image->width + 2 * Extrude <= _pageSide && image->height + 2 * Extrude <= _pageSide) {
    placed = putOnPage(texture, *image);
  } else if (image->width <= _maxTextureSize && image->height <= _maxTextureSize) {
    placed = putAlone(texture, *image);
  } else {
    log("renderer: picture %s is %dx%d, larger than the GPU's %d; drawn plain white",
        texture->getName().c_str(), image->width, image->height, _maxTextureSize);
    texture->renderData() = {};
    return white(0);
  }
  // The GPU has its own copy now; a picture read from a file can read it again if need be.
  texture->releasePixels();
  return placed;
}

// Returns a single point rather than a rectangle, the middle of the white block, so a quad of any
// size reads one colour. Marking the page as used keeps endFrame from deleting it.
TexturePlacement TextureStore::white(unsigned glName) {
  Slot* page = nullptr;
  for (const auto& slot : _slots) {
    if (slot->page && slot->glName == glName) page = slot.get();
  }
  if (!page) {
    for (const auto& slot : _slots) {
      if (slot->page && slot->set == _set) {
        page = slot.get();
        break;
      }
    }
  }
  if (!page) page = &addPage(std::min(NarrowPageSide, _pageSide), LatePageHeight);
  page->lastFrame = _frame;
  const float u = (WhiteSide / 2.0f) / float(page->packer.width());
  const float v = (WhiteSide / 2.0f) / float(page->packer.height());
  return {page->glName, u, v, u, v};
}

TextureStore::Slot& TextureStore::addPage(int width, int height) {
  maxTextureSize();
  auto page = std::make_unique<Slot>();
  page->glName = newTexture();
  // Serials start at 1, so the 0 of an empty slot number matches none.
  page->serial = ++_nextSerial;
  page->set = _set;
  page->lastFrame = _frame;
  page->page = true;
  page->packer = ShelfPacker(std::clamp(width, WhiteSide, _pageSide),
                             std::clamp(height, WhiteSide, _pageSide));
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, page->packer.width(), page->packer.height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  reservePage(*page);
  _slots.push_back(std::move(page));
  return *_slots.back();
}

// Must be the first insert on an empty packer, because white looks for the block in the page's
// first corner.
void TextureStore::reservePage(Slot& page) {
  const auto spot = page.packer.insert(WhiteSide, WhiteSide);
  const std::vector<uint8_t> white(WhiteSide * WhiteSide * 4, 255);
  glBindTexture(GL_TEXTURE_2D, page.glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, WhiteSide, WhiteSide, GL_RGBA,
                  GL_UNSIGNED_BYTE, white.data());
}

bool TextureStore::hasNoLivingResident(const Slot& slot) const {
  for (const auto& resident : slot.residents) {
    if (resident.get()) return false;
  }
  return true;
}

TexturePlacement TextureStore::putOnPage(Texture* texture, const Image& image) {
  const int cellW = image.width + 2 * Extrude, cellH = image.height + 2 * Extrude;
  ShelfPacker::Spot spot;
  Slot& page = cellFor(cellW, cellH, spot);
  premultiplyInto(image, Extrude);
  glBindTexture(GL_TEXTURE_2D, page.glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, spot.x, spot.y, cellW, cellH, GL_RGBA, GL_UNSIGNED_BYTE,
                  _scratch.data());
  return record(texture, page, spot, image.width, image.height);
}

// Needs no border, as clamping at the texture's edge does that work, and the coordinates span the
// full 0 to 1. The slot keeps page false, so cellFor passes it by.
TexturePlacement TextureStore::putAlone(Texture* texture, const Image& image) {
  premultiplyInto(image, 0);
  auto own = std::make_unique<Slot>();
  own->glName = newTexture();
  own->serial = ++_nextSerial;
  own->set = _set;
  own->lastFrame = _frame;
  own->residents.emplace_back(texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, _scratch.data());
  const unsigned name = own->glName;
  texture->renderData() = {name, 0, 0, 1, 1, _generation, own->serial};
  _slots.push_back(std::move(own));
  _recent = _slots.back().get();
  return {name, 0, 0, 1, 1};
}

// Fills the shared _scratch, which must be uploaded before the next call overwrites it. Clamping
// repeats the edges: with a border of 2 and a width of 10, columns 0 and 1 copy source column 0,
// and 12 and 13 copy column 9.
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
