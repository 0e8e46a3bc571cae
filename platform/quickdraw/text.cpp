// Text: fonts by family number rasterised with FreeType from the DejaVu
// fonts (1-bit, unhinted advances rounded to whole pixels, so metrics are
// fixed for a given font file), drawn through the fill engine so that every
// text mode works like the shapes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include "platform/base/log.h"
#include "platform/files/macroman.h"
#include "platform/quickdraw/pic_record.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/qd_internal.h"
#include "platform/quickdraw/text.h"
#include "platform/quickdraw/truetype_faces.h"

using namespace qdi;

namespace {

const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct FamilyFiles {
  SInt16 id;
  const char* name;
  const char* regular;
  const char* bold;
  const char* italic;
  const char* boldItalic;
};

const FamilyFiles kFamilies[] = {
    {systemFont, "Chicago", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
    {applFont, "Geneva", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
    {newYork, "New York", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"},
    {geneva, "Geneva", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
    {monaco, "Monaco", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"},
    {times, "Times", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-BoldItalic.ttf"},
    {helvetica, "Helvetica", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"},
    {courier, "Courier", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"},
};

const FamilyFiles& family(SInt16 id) {
  for (const FamilyFiles& f : kFamilies)
    if (f.id == id) return f;
  return kFamilies[0];
}

struct Glyph {
  int advance = 0;
  int left = 0, top = 0, width = 0, rows = 0;
  std::vector<uint8_t> bits;   // one byte per pixel, 0 or 1
};

struct SizedFont {
  FT_Face face = nullptr;
  int ascent = 0, descent = 0, leading = 0, widMax = 0;
  std::map<UInt8, Glyph> glyphs;
};

FT_Library g_ft = nullptr;
std::map<std::string, std::unique_ptr<SizedFont>> g_fonts;

SizedFont* sized_font(SInt16 fontId, SInt16 size, Style face) {
  if (size <= 0) size = 12;
  if (size > 512) size = 512;
  const FamilyFiles& f = family(fontId);
  bool b = face & bold, i = face & italic;
  const char* file = b && i ? f.boldItalic : b ? f.bold : i ? f.italic : f.regular;
  const InstalledFace* installed = vx_installed_face(fontId);
  std::string path = installed ? installed->path : std::string(kFontDir) + file;
  std::string key = path + "/" + std::to_string(size);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end()) return it->second.get();
  if (!g_ft && FT_Init_FreeType(&g_ft)) return nullptr;
  auto sf = std::make_unique<SizedFont>();
  if (FT_New_Face(g_ft, path.c_str(), 0, &sf->face)) {
    vx_log("quickdraw", "font file missing: " + path);
    g_fonts[key] = nullptr;
    return nullptr;
  }
  FT_Set_Pixel_Sizes(sf->face, 0, FT_UInt(size));
  const FT_Size_Metrics& m = sf->face->size->metrics;
  sf->ascent = int((m.ascender + 32) >> 6);
  sf->descent = int((-m.descender + 32) >> 6);
  sf->leading = std::max(0, int((m.height + 32) >> 6) - sf->ascent - sf->descent);
  sf->widMax = int((m.max_advance + 32) >> 6);
  SizedFont* raw = sf.get();
  g_fonts[key] = std::move(sf);
  return raw;
}

const Glyph* glyph(SizedFont* sf, UInt8 c) {
  auto it = sf->glyphs.find(c);
  if (it != sf->glyphs.end()) return &it->second;
  Glyph g;
  FT_UInt gi = FT_Get_Char_Index(sf->face, vx_macroman_to_unicode(c));
  if (c >= 0x20 && c != 0x7F && FT_Load_Glyph(sf->face, gi, FT_LOAD_TARGET_MONO) == 0) {
    FT_GlyphSlot slot = sf->face->glyph;
    g.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
      const FT_Bitmap& bm = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.width = int(bm.width);
      g.rows = int(bm.rows);
      g.bits.resize(size_t(g.width) * size_t(g.rows));
      for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
          g.bits[size_t(y) * g.width + x] = (bm.buffer[y * bm.pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
  }
  return &(sf->glyphs[c] = std::move(g));
}

SizedFont* port_font(GrafPtr p) {
  return p ? sized_font(p->txFont, p->txSize, p->txFace) : sized_font(0, 12, 0);
}

int char_advance(GrafPtr p, SizedFont* sf, UInt8 c) {
  int w = glyph(sf, c)->advance;
  if (p) {
    if (c == ' ') w += int(p->spExtra >> 16);
    w += p->chExtra;
  }
  return w;
}

int measure(GrafPtr p, const UInt8* s, int n) {
  SizedFont* sf = port_font(p);
  if (!sf || !s) return 0;
  int w = 0;
  for (int i = 0; i < n; ++i) w += char_advance(p, sf, s[i]);
  return w;
}

void draw_text(const UInt8* s, int n) {
  GrafPtr p = cur_port();
  if (!p || !s || n <= 0) return;
  pic_text(p, p->pnLoc, s, n);
  SizedFont* sf = port_font(p);
  if (!sf) return;
  int x = p->pnLoc.h, base = p->pnLoc.v;
  // The glyph pixels of the run, as a region.
  std::map<int, std::vector<std::pair<int, int>>> rows;
  int start = x;
  for (int i = 0; i < n; ++i) {
    const Glyph* g = glyph(sf, s[i]);
    for (int gy = 0; gy < g->rows; ++gy) {
      int y = base - g->top + gy;
      int run = -1;
      for (int gx = 0; gx <= g->width; ++gx) {
        bool on = gx < g->width && g->bits[size_t(gy) * g->width + gx];
        if (on && run < 0) run = gx;
        if (!on && run >= 0) {
          rows[y].push_back({x + g->left + run, x + g->left + gx});
          run = -1;
        }
      }
    }
    x += char_advance(p, sf, s[i]);
  }
  if (p->txFace & underline) rows[base + 1].push_back({start, x});
  RgnBuilder bld;
  std::vector<int32_t> xs;
  for (auto& [y, spans] : rows) {
    std::sort(spans.begin(), spans.end());
    xs.clear();
    for (auto [l, r] : spans) {
      if (!xs.empty() && l <= xs.back()) xs.back() = std::max(xs.back(), int32_t(r));
      else {
        xs.push_back(l);
        xs.push_back(r);
      }
    }
    bld.add_row(y, xs);
  }
  RgnBuf ink = bld.finish();
  int mode = p->txMode & 0x0F;
  if (mode == srcCopy) {
    // Copy mode fills the run's cell behind the glyphs with the background.
    RgnBuf cell = rgn_rect(start, base - sf->ascent, x, base + sf->descent);
    Pattern solid = qd.black;
    fill_region_fgbg(p, rgn_combine(cell, ink, RgnOp::Diff), solid, patCopy, p->rgbBkColor, p->rgbBkColor);
  }
  fill_region(p, ink, qd.black, mode < 8 ? mode + 8 : mode);
  p->pnLoc.h = SInt16(x);
}

}  // namespace

void TextFont(SInt16 font) {
  if (GrafPtr p = cur_port()) p->txFont = font;
}
void TextFace(Style face) {
  if (GrafPtr p = cur_port()) p->txFace = face;
}
void TextMode(SInt16 mode) {
  if (GrafPtr p = cur_port()) p->txMode = mode;
}
void TextSize(SInt16 size) {
  if (GrafPtr p = cur_port()) p->txSize = size;
}
void SpaceExtra(Fixed extra) {
  if (GrafPtr p = cur_port()) p->spExtra = extra;
}

void DrawChar(SInt16 ch) {
  UInt8 c = UInt8(ch);
  draw_text(&c, 1);
}
void DrawString(ConstStringPtr s) {
  if (s) draw_text(s + 1, s[0]);
}
void DrawText(const void* textBuf, SInt16 firstByte, SInt16 byteCount) {
  if (textBuf && firstByte >= 0) draw_text(static_cast<const UInt8*>(textBuf) + firstByte, byteCount);
}

SInt16 CharWidth(SInt16 ch) {
  UInt8 c = UInt8(ch);
  return SInt16(measure(cur_port(), &c, 1));
}
SInt16 StringWidth(ConstStringPtr s) { return s ? SInt16(measure(cur_port(), s + 1, s[0])) : 0; }
SInt16 TextWidth(const void* textBuf, SInt16 firstByte, SInt16 byteCount) {
  if (!textBuf || firstByte < 0 || byteCount <= 0) return 0;
  return SInt16(measure(cur_port(), static_cast<const UInt8*>(textBuf) + firstByte, byteCount));
}

void GetFontInfo(FontInfo* info) {
  if (!info) return;
  SizedFont* sf = port_font(cur_port());
  *info = FontInfo{};
  if (!sf) return;
  info->ascent = SInt16(sf->ascent);
  info->descent = SInt16(sf->descent);
  info->widMax = SInt16(sf->widMax);
  info->leading = SInt16(sf->leading);
}

static bool same_name(ConstStringPtr p, const char* c) {
  size_t n = std::strlen(c);
  if (p[0] != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(p[1 + i]) != std::tolower(static_cast<unsigned char>(c[i]))) return false;
  return true;
}

void GetFNum(ConstStringPtr name, SInt16* familyID) {
  if (!familyID) return;
  *familyID = 0;
  if (!name) return;
  for (const FamilyFiles& f : kFamilies)
    if (same_name(name, f.name)) {
      *familyID = f.id == applFont ? SInt16(geneva) : f.id;
      return;
    }
  for (const InstalledFace& f : vx_installed_faces())
    if (same_name(name, f.name.c_str())) {
      *familyID = f.family;
      return;
    }
}

void GetFontName(SInt16 familyID, StringPtr name) {
  if (!name) return;
  name[0] = 0;
  for (const FamilyFiles& f : kFamilies)
    if (f.id == familyID) {
      size_t n = std::strlen(f.name);
      name[0] = UInt8(n);
      std::memcpy(name + 1, f.name, n);
      return;
    }
  if (const InstalledFace* f = vx_installed_face(familyID)) {
    name[0] = UInt8(f->name.size());
    std::memcpy(name + 1, f->name.data(), f->name.size());
  }
}
