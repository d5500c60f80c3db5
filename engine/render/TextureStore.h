// Puts pictures on the GPU: small ones on shared atlas pages, big ones in textures of their own.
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
  static constexpr int PageSize = 2048;
  // Pictures up to this size on both sides share atlas pages.
  static constexpr int MaxAtlasSide = 512;
  // Edge pixels repeated around each picture so linear filtering never reaches a neighbour.
  static constexpr int Extrude = 2;

  explicit TextureStore(unsigned generation) : _generation(generation) {}
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;
  ~TextureStore();

  // Uploads on first use (or after a context change); a null or empty texture is plain white.
  TexturePlacement place(Texture* texture, unsigned preferredPage);
  // The white spot on the page `glName` if it is an atlas page, otherwise on the first page.
  TexturePlacement white(unsigned glName);
  // Deletes the own textures of pictures that no longer exist.
  void collectGarbage();
  // Forgets every GL name without deleting (the context that owned them is gone).
  void abandon();
  std::size_t pageCount() const { return _pages.size(); }

 private:
  struct Page {
    unsigned glName = 0;
    ShelfPacker packer{PageSize, PageSize};
    std::vector<WeakRef<Texture>> residents;
  };
  struct Own {
    unsigned glName = 0;
    WeakRef<Texture> texture;
  };

  Page& addPage();
  void reservePage(Page& page);
  bool pageHasNoLivingResident(const Page& page) const;
  TexturePlacement putOnPage(Texture* texture, const Image& image);
  TexturePlacement putAlone(Texture* texture, const Image& image);
  void premultiplyInto(const Image& image, int border);

  unsigned _generation;
  std::vector<std::unique_ptr<Page>> _pages;
  std::vector<Own> _own;
  std::vector<uint8_t> _scratch;
  int _maxTextureSize = 0;
};

}  // namespace eng::detail
