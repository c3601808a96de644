/*
 * Packs glyph bitmaps left to right on shelves, and the shelves downwards, over pages created as
 * they are needed. Add tries the current page and then later ones, returning to earlier pages only
 * after Clear has rewound them all. Slots handed out before a Clear go stale, which callers can
 * notice by comparing generation().
 */
#include "platform/ui/detail/GlyphAtlas.h"

namespace cantoss::ui::detail {

GlyphAtlas::~GlyphAtlas() {
  for (const Page& p : _pages) render::Textures::Destroy(p.texture);
}

bool GlyphAtlas::Place(Page& page, int w, int h, int& x, int& y) {
  if (page.x + w > kPageSize) {
    // The next shelf starts below the tallest block of this one: blocks 20 and 32 high at shelfY 0
    // put it at 32.
    page.shelfY += page.shelfHeight;
    page.shelfHeight = 0;
    page.x = 0;
  }
  if (page.shelfY + h > kPageSize) return false;
  x = page.x;
  y = page.shelfY;
  page.x += w;
  if (h > page.shelfHeight) page.shelfHeight = h;
  return true;
}

bool GlyphAtlas::Add(int width, int height, const uint8_t* pixels, Slot& out) {
  const int w = width + 2, h = height + 2;
  if (width <= 0 || height <= 0 || w > kPageSize || h > kPageSize) return false;
  int x = 0, y = 0;
  while (true) {
    if (_current < _pages.size() && Place(_pages[_current], w, h, x, y)) break;
    if (_current + 1 < _pages.size()) {
      ++_current;
      continue;
    }
    if (static_cast<int>(_pages.size()) >= kMaxPages) return false;
    Page page;
    page.texture = render::Textures::Create(kPageSize, kPageSize, render::TextureFormat::Alpha8,
                                           static_cast<const uint8_t*>(nullptr), true);
    if (page.texture == render::kNoTexture) return false;
    _pages.push_back(page);
    _current = _pages.size() - 1;
  }
  // The zeroed border is uploaded with the glyph, so it also overwrites texels left there from
  // before a Clear.
  std::vector<uint8_t> block(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t* src = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
    std::copy(src, src + width, block.begin() + static_cast<std::ptrdiff_t>((row + 1) * w + 1));
  }
  Page& page = _pages[_current];
  if (!render::Textures::Update(page.texture, x, y, w, h, block.data())) return false;
  out.texture = page.texture;
  out.x = x + 1;
  out.y = y + 1;
  return true;
}

namespace {
uint64_t gGeneration = 0;
}  // namespace

uint64_t GlyphAtlas::generation() { return gGeneration; }

void GlyphAtlas::Clear() {
  ++gGeneration;
  for (Page& p : _pages) p.shelfY = p.shelfHeight = p.x = 0;
  _current = 0;
}

}  // namespace cantoss::ui::detail
