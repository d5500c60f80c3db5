// Puts pictures on the GPU: the pictures of the screen on show share atlas pages of their own,
// filled when the screen is first drawn and as tall as its pictures need; a picture larger than
// a page gets a texture of its own. A picture an older screen left on its page and the screen
// on show draws is copied over on the GPU; the older pages go once no frame draws from them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/base/Ref.h"
#include "engine/render/ShelfPacker.h"

namespace eng::detail {

// Where a quad's texture coordinates point: a GL texture and the picture's rectangle on it.
struct TexturePlacement {
  unsigned glName = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class TextureStore {
 public:
  // The widest and tallest an atlas page is made where the GPU allows it; a page is this
  // narrow unless a screen's pictures need more.
  static constexpr int PageSide = 4096;
  static constexpr int NarrowPageSide = 2048;
  // A page opened for pictures asked for after the screen's first frame is this tall at least.
  static constexpr int LatePageHeight = 512;
  // Edge pixels repeated around each picture so linear filtering never reaches a neighbour.
  static constexpr int Extrude = 2;

  explicit TextureStore(unsigned generation) : _generation(generation) {}
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;
  ~TextureStore();

  // The start of a render: the screen on show (TextureCache::getAtlasSet). A screen drawn for
  // the first time has every picture it asked for packed onto its pages now, tallest first.
  void beginFrame(unsigned set);
  // The end of a render: pages and textures of older screens this render did not draw from,
  // and the textures of pictures that no longer exist, are deleted.
  void endFrame();
  // For a renderer that draws now and then (pictures rather than frames): a new screen lets
  // every older page go at once, and what it still shows is read again from its pixels. Less
  // memory at the switch, for a slower first picture.
  void setDropOlderPagesAtOnce(bool drop) { _dropOlderAtOnce = drop; }
  // Uploads on first use (or after a context change); a null or empty texture is plain white.
  // `keepOlder`: a picture of an older screen stays on its page (it is fading out).
  TexturePlacement place(Texture* texture, unsigned preferredPage, bool keepOlder = false);
  // The white spot on the page `glName` if it is an atlas page, otherwise on the first page.
  TexturePlacement white(unsigned glName);
  // Forgets every GL name without deleting (the context that owned them is gone).
  void abandon();
  std::size_t pageCount() const { return count(true); }
  std::size_t ownTextureCount() const { return count(false); }
  int pageSide() const { return _pageSide; }

 private:
  // An atlas page, or a texture of one big picture; `set` is the screen it was made for.
  struct Slot {
    unsigned glName = 0;
    unsigned serial = 0;
    unsigned set = 0;
    unsigned lastFrame = 0;
    bool page = false;
    ShelfPacker packer{0, 0};
    std::vector<WeakRef<Texture>> residents;
  };

  Slot* findSlot(unsigned serial);
  Slot& addPage(int width, int height);
  void reservePage(Slot& page);
  bool hasNoLivingResident(const Slot& slot) const;
  // The texture's slot, if its placement is still good in this context.
  Slot* currentSlot(Texture* texture);
  TexturePlacement placementOf(Texture* texture) const;
  TexturePlacement upload(Texture* texture);
  // Onto the pages of the screen on show, copied on the GPU from its older page.
  TexturePlacement moveOver(Texture* texture, Slot& from);
  Slot& cellFor(int cellW, int cellH, ShelfPacker::Spot& spot);
  // A taller texture for the page, its pictures copied over on the GPU; false when the GPU
  // cannot read the page back.
  bool growPage(Slot& page, int height);
  // Binds the copy framebuffer to `texture`; false (nothing bound) when it cannot be read.
  bool readFrom(unsigned texture);
  TexturePlacement record(Texture* texture, Slot& slot, ShelfPacker::Spot spot, int w, int h);
  TexturePlacement putOnPage(Texture* texture, const Image& image);
  TexturePlacement putAlone(Texture* texture, const Image& image);
  void premultiplyInto(const Image& image, int border);
  void deleteSlot(std::size_t index);
  int maxTextureSize();
  std::size_t count(bool pages) const;
  // The first page of a screen: narrow if its pictures fit, as tall as they need with room for
  // a few more.
  void addFirstPage(const std::vector<Texture*>& pictures);
  int neededHeight(const std::vector<Texture*>& pictures, int width) const;

  unsigned _generation;
  std::vector<std::unique_ptr<Slot>> _slots;
  std::vector<uint8_t> _scratch;
  std::vector<Texture*> _filling;
  int _maxTextureSize = 0;
  int _pageSide = 0;
  unsigned _copyFramebuffer = 0;
  // Textures replaced by taller ones: a batch already queued may still draw from them.
  std::vector<unsigned> _retired;
  unsigned _nextSerial = 0;
  unsigned _set = 0;
  bool _filled = false;
  bool _dropOlderAtOnce = false;
  unsigned _frame = 0;
  // The slot found last: most quads of a frame come from one page.
  Slot* _recent = nullptr;
};

}  // namespace eng::detail
