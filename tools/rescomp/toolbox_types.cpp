#include "tools/rescomp/toolbox_types.h"

#include <cstdio>
#include <map>
#include <vector>

#include "tools/rescomp/pict_image.h"

namespace {

bool string_list(RcCursor& c, std::string& out) {
  std::map<int64_t, std::string> items;
  int64_t next = 1;
  while (c.ok() && !c.at_close()) {
    if (c.peek().kind == RcToken::kWord && c.peek().text == "item") {
      c.next();
      if (!c.number(1, 32767, &next)) return false;
    }
    RcSymbol named;
    named.where = c.where();
    if (!c.symbol(&named.name)) return false;
    std::string s;
    if (!c.text(&s)) return false;
    if (s.size() > 255) return c.fail("a string list item holds at most 255 bytes");
    if (!named.name.empty()) {
      named.value = SInt16(next);
      c.itemSymbols.push_back(named);
    }
    if (items.count(next)) return c.fail("item " + std::to_string(next) + " is given twice");
    items[next++] = s;
  }
  int64_t count = items.empty() ? 0 : items.rbegin()->first;
  rc_put16(out, uint32_t(count));
  for (int64_t i = 1; i <= count; ++i) rc_put_pstring(out, items.count(i) ? items[i] : std::string());
  return c.ok();
}

bool single_string(RcCursor& c, std::string& out) {
  std::string s;
  if (!c.text(&s)) return false;
  if (!rc_put_pstring(out, s)) return c.fail("a string holds at most 255 bytes");
  return true;
}

bool rect4(RcCursor& c, std::string& out) {
  for (int i = 0; i < 4; ++i) {
    int64_t v;
    if (!c.number(-32768, 32767, &v)) return false;
    rc_put16(out, uint32_t(v));
  }
  return true;
}

bool is_word(const RcCursor& c, const char* w) { return c.peek().kind == RcToken::kWord && c.peek().text == w; }

int style_bit(const std::string& w) {
  static const char* names[] = {"bold", "italic", "underline", "outline", "shadow", "condense", "extend"};
  for (int i = 0; i < 7; ++i)
    if (w == names[i]) return 1 << i;
  return 0;
}

bool menu(RcCursor& c, SInt16 id, std::string& out) {
  int64_t menuID = id, proc = 0;
  std::string title;
  bool menuEnabled = true;
  std::string items;
  uint32_t enable = 0;
  int itemNo = 0;
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    if (w == "title") {
      if (!c.text(&title)) return false;
    } else if (w == "id") {
      if (!c.number(-32768, 32767, &menuID)) return false;
    } else if (w == "proc") {
      if (!c.number(-32768, 32767, &proc)) return false;
    } else if (w == "disabled") {
      menuEnabled = false;
    } else if (w == "item" || w == "separator") {
      std::string text = "-";
      if (w == "item" && !c.text(&text)) return false;
      int64_t icon = 0, style = 0;
      std::string key, mark;
      bool enabled = w == "item";
      while (c.ok() && c.peek().kind == RcToken::kWord) {
        const std::string& m = c.peek().text;
        if (m == "key" || m == "mark") {
          c.next();
          std::string s;
          if (!c.text(&s)) return false;
          if (s.size() != 1) return c.fail("a key or mark is one character");
          (m == "key" ? key : mark) = s;
        } else if (m == "icon") {
          c.next();
          if (!c.number(0, 255, &icon)) return false;
        } else if (m == "submenu") {
          c.next();
          int64_t sub;
          if (!c.number(0, 255, &sub)) return false;
          key = "\x1B";
          mark = std::string(1, char(sub));
        } else if (m == "disabled") {
          c.next();
          enabled = false;
        } else if (style_bit(m)) {
          c.next();
          style |= style_bit(m);
        } else {
          break;
        }
      }
      ++itemNo;
      if (itemNo <= 31 && enabled) enable |= 1u << itemNo;
      if (itemNo > 31 && !enabled) return c.fail("only the first 31 items of a menu can be disabled");
      if (!rc_put_pstring(items, text)) return c.fail("a menu item holds at most 255 bytes");
      rc_put8(items, uint32_t(icon));
      rc_put8(items, key.empty() ? 0 : uint8_t(key[0]));
      rc_put8(items, mark.empty() ? 0 : uint8_t(mark[0]));
      rc_put8(items, uint32_t(style));
    } else {
      return c.fail("unknown menu statement " + w);
    }
  }
  if (menuEnabled) enable |= 1;
  rc_put16(out, uint32_t(menuID));
  rc_put16(out, 0);  // width and height: computed when the menu is drawn
  rc_put16(out, 0);
  rc_put16(out, uint32_t(proc));
  rc_put16(out, 0);
  rc_put32(out, enable);
  if (!rc_put_pstring(out, title)) return c.fail("a menu title holds at most 255 bytes");
  out += items;
  rc_put8(out, 0);
  return c.ok();
}

bool window_template(RcCursor& c, SInt16 id, bool alert, std::string& out) {
  std::string rect;
  int64_t proc = 1, refCon = 0, items = id, stages = 0x5555, position = -1;
  bool visible = true, goAway = false;
  std::string title;
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    if (w == "rect") {
      rect.clear();
      if (!rect4(c, rect)) return false;
    } else if (w == "items") {
      if (!c.number(-32768, 32767, &items)) return false;
    } else if (w == "position") {
      if (!c.number(0, 65535, &position)) return false;
    } else if (alert && w == "stages") {
      if (!c.number(0, 65535, &stages)) return false;
    } else if (!alert && w == "proc") {
      if (!c.number(-32768, 32767, &proc)) return false;
    } else if (!alert && w == "visible") {
      if (!c.boolean(&visible)) return false;
    } else if (!alert && w == "goaway") {
      if (!c.boolean(&goAway)) return false;
    } else if (!alert && w == "refcon") {
      if (!c.number(INT32_MIN, UINT32_MAX, &refCon)) return false;
    } else if (!alert && w == "title") {
      if (!c.text(&title)) return false;
    } else {
      return c.fail("unknown " + std::string(alert ? "alert" : "dialog") + " statement " + w);
    }
  }
  if (rect.empty()) return c.fail("the template needs a rect");
  out += rect;
  if (alert) {
    rc_put16(out, uint32_t(items));
    rc_put16(out, uint32_t(stages));
  } else {
    rc_put16(out, uint32_t(proc));
    rc_put8(out, visible);
    rc_put8(out, 0);
    rc_put8(out, goAway);
    rc_put8(out, 0);
    rc_put32(out, uint32_t(refCon));
    rc_put16(out, uint32_t(items));
    if (!rc_put_pstring(out, title)) return c.fail("a title holds at most 255 bytes");
  }
  if (position >= 0) {
    if (out.size() % 2) rc_put8(out, 0);
    rc_put16(out, uint32_t(position));
  }
  return c.ok();
}

bool item_list(RcCursor& c, std::string& out) {
  struct Kind {
    const char* word;
    uint8_t type;
    bool hasText;
  };
  static const Kind kinds[] = {{"button", 4, true}, {"checkbox", 5, true}, {"radio", 6, true},
                               {"control", 7, false}, {"static", 8, true}, {"edit", 16, true},
                               {"icon", 32, false}, {"picture", 64, false}, {"user", 0, false}};
  std::string items;
  int count = 0;
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    const Kind* k = nullptr;
    for (const Kind& kind : kinds)
      if (w == kind.word) k = &kind;
    if (!k) return c.fail("unknown dialog item " + w);
    rc_put32(items, 0);  // room for the item's handle
    if (!rect4(c, items)) return false;
    std::string data;
    if (k->hasText) {
      if (!c.text(&data)) return false;
      if (data.size() > 255) return c.fail("an item's text holds at most 255 bytes");
    } else if (k->type != 0) {
      int64_t ref;
      if (!c.number(-32768, 32767, &ref)) return false;
      rc_put16(data, uint32_t(ref));
    }
    uint8_t type = k->type;
    if (is_word(c, "disabled")) {
      c.next();
      type |= 0x80;
    }
    rc_put8(items, type);
    rc_put_pstring(items, data);
    if (items.size() % 2) rc_put8(items, 0);
    ++count;
  }
  if (count == 0) return c.fail("an item list needs at least one item");
  rc_put16(out, uint32_t(count - 1));
  out += items;
  return c.ok();
}

// Cursor rows: '.' transparent, '#' black, 'o' white, '^' inverted.
bool cursor_rows(RcCursor& c, std::vector<std::string>* rows, Point* hot) {
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    if (w == "hotspot") {
      int64_t v, h;
      if (!c.number(0, 15, &v) || !c.number(0, 15, &h)) return false;
      hot->v = SInt16(v);
      hot->h = SInt16(h);
    } else if (w == "row") {
      std::string r;
      if (!c.text(&r)) return false;
      if (r.size() != 16) return c.fail("a cursor row has 16 characters");
      rows->push_back(r);
    } else {
      return c.fail("unknown cursor statement " + w);
    }
  }
  if (rows->size() != 16) return c.fail("a cursor has 16 rows");
  return c.ok();
}

bool cursor(RcCursor& c, std::string& out) {
  std::vector<std::string> rows;
  Point hot;
  if (!cursor_rows(c, &rows, &hot)) return false;
  std::string data, mask;
  for (const std::string& r : rows) {
    uint32_t d = 0, m = 0;
    for (int x = 0; x < 16; ++x) {
      char ch = r[size_t(x)];
      uint32_t bit = 0x8000u >> x;
      if (ch == '#' || ch == '^') d |= bit;
      if (ch == '#' || ch == 'o') m |= bit;
      if (ch != '#' && ch != '^' && ch != 'o' && ch != '.') return c.fail("cursor rows use . # o ^");
    }
    rc_put16(data, d);
    rc_put16(mask, m);
  }
  out += data + mask;
  rc_put16(out, uint32_t(hot.v));
  rc_put16(out, uint32_t(hot.h));
  return true;
}

// A colour cursor: rows of palette characters ('.' transparent) and a
// `color "c" 0xRRGGBB` line for each character used.
bool color_cursor(RcCursor& c, std::string& out) {
  std::map<char, uint32_t> colors;
  std::vector<std::string> rows;
  Point hot;
  while (c.ok() && !c.at_close()) {
    if (is_word(c, "color")) {
      c.next();
      std::string ch;
      int64_t rgb;
      if (!c.text(&ch)) return false;
      if (ch.size() != 1 || ch == ".") return c.fail("a colour is named by one character other than '.'");
      if (!c.number(0, 0xFFFFFF, &rgb)) return false;
      colors[ch[0]] = uint32_t(rgb);
      continue;
    }
    std::string w;
    if (!c.word(&w)) return false;
    if (w == "hotspot") {
      int64_t v, h;
      if (!c.number(0, 15, &v) || !c.number(0, 15, &h)) return false;
      hot.v = SInt16(v);
      hot.h = SInt16(h);
    } else if (w == "row") {
      std::string r;
      if (!c.text(&r)) return false;
      if (r.size() != 16) return c.fail("a cursor row has 16 characters");
      rows.push_back(r);
    } else {
      return c.fail("unknown colour cursor statement " + w);
    }
  }
  if (!c.ok()) return false;
  if (rows.size() != 16) return c.fail("a cursor has 16 rows");
  // Colour table: white first (under transparent pixels), then the colours in character order.
  std::vector<uint32_t> table = {0xFFFFFF};
  std::map<char, int> index;
  for (auto& [ch, rgb] : colors) {
    index[ch] = int(table.size());
    table.push_back(rgb);
  }
  int depth = table.size() <= 4 ? 2 : table.size() <= 16 ? 4 : 8;
  if (table.size() > 256) return c.fail("a colour cursor has at most 255 colours");
  uint32_t rowBytes = 16 * uint32_t(depth) / 8;
  std::string data1, mask, pixels(rowBytes * 16, '\0');
  for (int y = 0; y < 16; ++y) {
    uint32_t d = 0, m = 0;
    for (int x = 0; x < 16; ++x) {
      char ch = rows[size_t(y)][size_t(x)];
      int ix = 0;
      if (ch != '.') {
        auto it = index.find(ch);
        if (it == index.end()) return c.fail(std::string("no colour is given for '") + ch + "'");
        ix = it->second;
        uint32_t rgb = table[size_t(ix)];
        uint32_t lum = (((rgb >> 16) & 0xFF) * 30 + ((rgb >> 8) & 0xFF) * 59 + (rgb & 0xFF) * 11) / 100;
        m |= 0x8000u >> x;
        if (lum < 128) d |= 0x8000u >> x;
      }
      size_t bitPos = size_t(x) * size_t(depth);
      pixels[size_t(y) * rowBytes + bitPos / 8] |= char(ix << (8 - depth - int(bitPos % 8)));
    }
    rc_put16(data1, d);
    rc_put16(mask, m);
  }
  const uint32_t headerSize = 96, pixMapSize = 50;
  uint32_t mapOffset = headerSize, dataOffset = headerSize + pixMapSize;
  uint32_t tableOffset = dataOffset + uint32_t(pixels.size());
  rc_put16(out, 0x8001);  // colour cursor
  rc_put32(out, mapOffset);
  rc_put32(out, dataOffset);
  rc_put32(out, 0);  // expanded data, made when the cursor is used
  rc_put16(out, 0);
  rc_put32(out, 0);
  out += data1 + mask;
  rc_put16(out, uint32_t(hot.v));
  rc_put16(out, uint32_t(hot.h));
  rc_put32(out, 0);
  rc_put32(out, 0);
  // PixMap
  rc_put32(out, 0);
  rc_put16(out, 0x8000 | rowBytes);
  for (uint32_t v : {0u, 0u, 16u, 16u}) rc_put16(out, v);  // bounds
  rc_put16(out, 0);           // pmVersion
  rc_put16(out, 0);           // packType
  rc_put32(out, 0);           // packSize
  rc_put32(out, 0x00480000);  // 72 dpi
  rc_put32(out, 0x00480000);
  rc_put16(out, 0);  // indexed
  rc_put16(out, uint32_t(depth));
  rc_put16(out, 1);
  rc_put16(out, uint32_t(depth));
  rc_put32(out, 0);
  rc_put32(out, tableOffset);
  rc_put32(out, 0);
  out += pixels;
  rc_put32(out, 0);  // ctSeed
  rc_put16(out, 0);  // ctFlags
  rc_put16(out, uint32_t(table.size() - 1));
  for (size_t i = 0; i < table.size(); ++i) {
    rc_put16(out, uint32_t(i));
    for (int shift : {16, 8, 0}) rc_put16(out, ((table[i] >> shift) & 0xFF) * 0x101);
  }
  return true;
}

bool pattern_list(RcCursor& c, std::string& out) {
  std::string pats;
  int count = 0;
  while (c.ok() && !c.at_close()) {
    std::string w, hex;
    if (!c.word(&w)) return false;
    if (w != "pattern") return c.fail("a pattern list holds `pattern \"16 hex digits\"` lines");
    if (!c.text(&hex)) return false;
    if (hex.size() != 16) return c.fail("a pattern is 16 hex digits");
    for (size_t i = 0; i < 16; i += 2) {
      unsigned v;
      if (std::sscanf(hex.substr(i, 2).c_str(), "%2x", &v) != 1) return c.fail("a pattern is 16 hex digits");
      rc_put8(pats, v);
    }
    ++count;
  }
  rc_put16(out, uint32_t(count));
  out += pats;
  return c.ok();
}

bool rect_list(RcCursor& c, std::string& out) {
  std::string rects;
  int count = 0;
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    if (w != "rect") return c.fail("a rectangle list holds `rect top left bottom right` lines");
    if (!rect4(c, rects)) return false;
    ++count;
  }
  rc_put16(out, uint32_t(count));
  out += rects;
  return c.ok();
}

bool fields(RcCursor& c, std::string& out, bool allowImage) {
  while (c.ok() && !c.at_close()) {
    std::string w;
    if (!c.word(&w)) return false;
    if (allowImage && w == "image") {
      std::string name;
      if (!c.text(&name)) return false;
      std::string err;
      if (!rc_pict_from_png(c.resolve(name), &out, &err)) return c.fail(err);
      continue;
    }
    bool handled = false;
    if (!rc_field(c, w, out, &handled) && !handled) return c.fail("unknown field " + w);
  }
  return c.ok();
}

}  // namespace

bool rc_compile_body(RcCursor& c, OSType type, SInt16 id, std::string& out) {
  if (!c.open_block()) return false;
  bool ok;
  switch (type) {
    case FOURCC("STR#"): ok = string_list(c, out); break;
    case FOURCC("STR "): ok = single_string(c, out); break;
    case FOURCC("MENU"): ok = menu(c, id, out); break;
    case FOURCC("DLOG"): ok = window_template(c, id, false, out); break;
    case FOURCC("ALRT"): ok = window_template(c, id, true, out); break;
    case FOURCC("DITL"): ok = item_list(c, out); break;
    case FOURCC("CURS"): ok = cursor(c, out); break;
    case FOURCC("crsr"): ok = color_cursor(c, out); break;
    case FOURCC("PAT#"): ok = pattern_list(c, out); break;
    case FOURCC("nrct"): ok = rect_list(c, out); break;
    case FOURCC("PICT"):
    case FOURCC("LITP"): ok = fields(c, out, true); break;  // light-set thumbnails are pictures
    default: ok = fields(c, out, false); break;
  }
  if (!ok || !c.ok()) return false;
  if (!c.at_close()) return c.fail("'}' is needed here");
  c.next();
  return true;
}
