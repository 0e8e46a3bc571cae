#include "selection/text_font.h"

#include <cmath>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "selection/truetype_outline.h"
#include "selection/type1_font.h"
#include "selection/text_run.h"

SInt16 text_point_size = 24;
Fixed text_glyph_size = 0;
Str255 text_font_name = {0};
Boolean truetype_font_chosen = false;

Fixed glyph_size_for(SInt16 points, double ppi) {
  return Fixed(std::floor(double(points) * ppi / 72.27 * 65536.0 + 0.5));
}

void update_text_glyph_size() {
  const PictureRecord* p = current_picture;
  const double ppi = p && p->pixels_per_unit > 0 ? double(p->pixels_per_unit) : 72.0;
  text_glyph_size = glyph_size_for(text_point_size, ppi);
}

Boolean text_font_ready() { return truetype_font_chosen || type1_font.loaded; }

Boolean text_glyph_defined(UInt8 code) {
  if (truetype_font_chosen) return true;
  return type1_font.loaded && type1_font.character_codes && type1_font.character_codes[code] != 0;
}

bool text_glyph_outline(UInt8 code, ListHead* list, GlyphAdvance* advance) {
  *advance = GlyphAdvance{};
  if (truetype_font_chosen) return truetype_glyph_outline(code, list, advance);
  if (!text_glyph_defined(code)) return false;
  run_type1_charstring(type1_font.character_codes[code], list, advance);
  return true;
}

void set_text_font_name(ConstStringPtr name) {
  reset_type1_font();
  std::memcpy(text_font_name, name, size_t(name[0]) + 1);
  truetype_font_chosen = true;
}

void clear_text_font_name() { truetype_font_chosen = false; }

void type1_font_loaded(ConstStringPtr full_name) {
  std::memcpy(text_font_name, full_name, size_t(full_name[0]) + 1);
  truetype_font_chosen = false;
}

void drop_text_font() {
  reset_type1_font();
  text_font_name[0] = 0;
}

const double* type1_font_matrix() { return type1_font.matrix; }
