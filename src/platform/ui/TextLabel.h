#pragma once
// TextLabel: a string drawn in a font asset, at a size, colour and alignment, inside its
// rect. '\n' breaks a line; with enableWordWrapping, lines also wrap at the rect's width.
// The alignment is a code of TextAlignment.h (514 centres both ways). Text is UTF-8; a
// character the font lacks draws as the font's missing-glyph box. Text that does not fit
// is drawn beyond the rect.
//
// As a layout element its preferred width is the widest line unwrapped, its preferred
// height that of the text wrapped at the rect's current width. The layout is kept between
// frames and redone only when the text, the font, a setting or the rect changes.
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutEdits.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"

namespace cantoss::ui {

class TextLabel : public Graphic {
 public:
  // Layout fields (LayoutEdits.h): the label's size depends on each, so writing one lays
  // the UI out again.
  LayoutField<std::string> text;
  LayoutField<Ref<FontAsset>> font;  // empty: FontAsset::Default() (OdudaRegular)
  LayoutField<float> fontSize = 36.0f;  // em size, canvas units
  LayoutField<TextAlignmentOptions> alignment = TextAlignmentOptions::TopLeft;
  LayoutField<bool> enableWordWrapping = true;
  LayoutField<float> lineSpacing = 0.0f;  // extra, hundredths of an em
  LayoutField<bool> enableAutoSizing = false;
  LayoutField<float> fontSizeMin = 18.0f, fontSizeMax = 72.0f;

  // Leaves the text alone when it is already value, so a label given the same string every
  // frame neither allocates nor builds its glyphs again.
  void SetText(std::string_view value) {
    if (text.value() != value) text = std::string(value);
  }
  // The font drawn with: font, else the default one; nullptr when neither loads.
  FontAsset* activeFont();
  ui::TextSettings settings();

  // The lines laid out in rect (local units), cached.
  const ui::TextLayoutResult& Layout(const Rect& rect);
  // Layout for the label's own rect.
  const ui::TextLayoutResult& Layout();

  float preferredWidth() override;
  float preferredHeight() override;
  float preferredHeightAt(float width) override;
  void BuildMesh(ui::UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;

 protected:
  bool MeshInputsChanged() override;

 private:
  // What the last mesh was built from (besides the rect, colour and density).
  std::string _meshText;
  ui::TextSettings _meshSettings;
  uint64_t _meshAtlasGeneration = 0;
  const std::u32string& Decoded();
  Ref<FontAsset> _defaultFont;  // FontAsset::Default(), looked up once
  std::string _decodedFrom;
  std::u32string _decoded;
  bool _haveDecoded = false;
  ui::TextSettings _layoutSettings;
  Rect _layoutRect;
  bool _haveLayout = false;
  ui::TextLayoutResult _layout;
  ui::TextSettings _preferredSettings;
  float _preferredWidthFor = -1;
  Vector2 _preferred;
  bool _havePreferred = false;
};

}  // namespace cantoss::ui
