#pragma once
// Shelf-packed Alpha8 pages that hold rendered glyphs. Each glyph is stored with one texel
// of empty border, so bilinear sampling never bleeds a neighbour into it.
#include <cstdint>
#include <vector>

#include "platform/render/Texture.h"

namespace cantoss::ui::detail {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 4;

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  struct Slot {
    render::TextureId texture = render::kNoTexture;
    int x = 0, y = 0;  // texel of the glyph's first pixel (inside its border)
  };
  // Copies a width x height glyph (rows top first) into a page; false when it is larger
  // than a page or every page is full.
  bool Add(int width, int height, const uint8_t* pixels, Slot& out);
  // Forgets every glyph; the pages are kept and filled again from the top.
  void Clear();
  // Counts the Clear calls of every atlas: text meshes kept from before a clear point at
  // texels that now hold other glyphs, and are built again.
  static uint64_t generation();
  int pageCount() const { return static_cast<int>(_pages.size()); }

 private:
  struct Page {
    render::TextureId texture = render::kNoTexture;
    int shelfY = 0, shelfHeight = 0, x = 0;
  };
  bool Place(Page& page, int w, int h, int& x, int& y);
  std::vector<Page> _pages;
  size_t _current = 0;
};

}  // namespace cantoss::ui::detail
