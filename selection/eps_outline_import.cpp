// EPS outline import: a line scanner over the paths of an EPS file (no
// PostScript interpreter), which fills and strokes become outlines and the
// creator decides which of them are holes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "selection/bezier_flatten.h"
#include "selection/eps_outlines.h"
#include "selection/mask_render.h"
#include "selection/outline_areas.h"
#include "selection/outline_tools.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/file_dialogs.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

constexpr size_t kMaxOperands = 32;
constexpr size_t kLineBuffer = 512;
constexpr Fixed kImportTolerance = 0x4000;

struct PathNode {
  SInt16 kind;  // 1: a cubic leaves this node
  OutlinePoint anchor, c1, c2;
};

struct EpsImport {
  PictureRecord* pic;
  std::vector<PathNode> nodes;
  bool closed = false;
  bool bbox_seen = false, live = false, path_open = false, filled = false, next_normal = true;
  SInt16 creator = 7;
  OutlinePoint current{};
  std::vector<Fixed> operands;
  bool ended = false;
  bool memory_told = false;  // message 11 comes once per import
  // Creator 5: the subpaths of one filled block, nested when it ends.
  std::vector<OutlineRecord*> block;

  Fixed flip(Fixed y) const { return Fixed((SInt32(pic->height) - 1) * 65536 - y); }

  void move_to(Fixed x, Fixed y) {
    nodes.clear();
    closed = false;
    const OutlinePoint a{x, flip(y)};
    nodes.push_back({0, a, a, a});
    path_open = true;
  }
  void curve_to(OutlinePoint c1, OutlinePoint c2, OutlinePoint end) {
    if (nodes.empty()) return;  // a path closed into nothing takes no more pieces
    PathNode& last = nodes.back();
    last.kind = 1;
    last.c1 = {c1.x, flip(c1.y)};
    last.c2 = {c2.x, flip(c2.y)};
    const OutlinePoint e{end.x, flip(end.y)};
    nodes.push_back({0, e, e, e});
  }
  void line_to(Fixed x, Fixed y) {
    if (nodes.empty()) return;
    PathNode& last = nodes.back();
    const OutlinePoint e{x, flip(y)};
    last.kind = 1;
    last.c1 = last.anchor;
    last.c2 = e;
    nodes.push_back({0, e, e, e});
  }
  void close_path() {
    if (closed || nodes.empty()) return;
    closed = true;
    const OutlinePoint first = nodes.front().anchor;
    PathNode& last = nodes.back();
    if (nodes.size() > 1 && last.anchor.x == first.x && last.anchor.y == first.y) {
      nodes.pop_back();
      // The node before it now carries the curve back to the start.
      return;
    }
    if (nodes.size() == 1) {
      nodes.clear();  // a lone point closes into nothing
      return;
    }
    last.kind = 1;
    last.c1 = last.anchor;
    last.c2 = first;
  }

  void make_outline() {
    if (!path_open) return;
    path_open = false;
    std::vector<OutlinePoint> pts;
    if (!nodes.empty()) {
      pts.push_back(nodes.front().anchor);
      for (size_t i = 0; i < nodes.size(); ++i) {
        const PathNode& n = nodes[i];
        if (n.kind != 1) continue;
        const OutlinePoint end = i + 1 < nodes.size() ? nodes[i + 1].anchor : nodes.front().anchor;
        flatten_bezier(n.anchor, n.c1, n.c2, end, kImportTolerance);
        // A zero-length piece (the export's first segment) adds no doubled point.
        for (SInt32 k = 1; k < flatten_count; ++k)
          if (flatten_output[k].x != pts.back().x || flatten_output[k].y != pts.back().y) pts.push_back(flatten_output[k]);
      }
      if (!closed || pts.size() == 1 || pts.back().x != pts.front().x || pts.back().y != pts.front().y)
        pts.push_back(nodes.front().anchor);
    }
    nodes.clear();
    const bool inverted = !next_normal;
    if (creator != 5 && creator != 6) next_normal = true;
    if (pts.size() < 4) return;  // fewer than three distinct points enclose nothing
    const SInt32 n = SInt32(pts.size()) - 1;
    OutlineRecord* o = new_outline(n + 1);
    if (!o || !set_outline_points(o, pts.data(), n)) {
      if (o) free_outline_tree(o);
      if (!memory_told) show_message(res::message::out_of_memory);
      memory_told = true;
      return;
    }
    o->flags = UInt16(kOutlineSelected | (inverted ? kOutlineInverted : 0));
    update_outline_bounds(o);
    if (creator == 5) {
      block.push_back(o);
      return;
    }
    append_outline(&pic->outlines, o);
    invalidate_outline_area(pic, o);
  }

  // The subpaths of one block nest by containment, as a ring's hole lies
  // inside its rim; the outermost ones join the picture.
  void finish_block() {
    std::vector<OutlineRecord*> sorted = block;
    block.clear();
    auto area = [](const OutlineRecord* o) { return SInt64(o->right - o->left) * SInt64(o->bottom - o->top) >> 16; };
    std::stable_sort(sorted.begin(), sorted.end(), [&](auto* a, auto* b) { return area(a) > area(b); });
    std::vector<OutlineRecord*> placed;
    for (OutlineRecord* o : sorted) {
      OutlineRecord* parent = nullptr;
      const OutlinePoint p = outline_points(o)[0];
      for (OutlineRecord* q : placed)
        if (point_in_outline(p.x, p.y, q)) parent = q;  // the last one found is the innermost
      if (parent) {
        o->flags = 0;
        append_outline(&parent->holes, o);
      } else {
        append_outline(&pic->outlines, o);
        invalidate_outline_area(pic, o);
      }
      placed.push_back(o);
    }
  }

  void fill(bool close_first) {
    if (close_first && path_open) close_path();
    make_outline();
    if (creator == 5) finish_block();
  }
};

bool is_name_start(char c) { return std::isalpha(UInt8(c)) || c == '_' || c == '*'; }

bool starts_with(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

bool equal_to(const char* a, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (std::strcmp(a, n) == 0) return true;
  return false;
}

SInt16 creator_code(const char*& p) {
  char name[32];
  if (!read_ps_token_name(p, name, true)) return 7;
  if (starts_with(name, "LETRASTUDIO")) return 1;
  if (starts_with(name, "FREEHAND")) return 3;
  if (starts_with(name, "KOLVARIS")) return 4;
  if (starts_with(name, "VELMORA")) return 5;
  if (starts_with(name, "ADOBE")) {
    skip_ps_blanks(p);
    char second[32];
    if (!read_ps_token_name(p, second, true) || std::strcmp(second, "ILLUSTRATOR") != 0) return 2;
    // The version stands five characters after the name; the line's end stops the look.
    const size_t left = std::strlen(p);
    return left > 5 && p[5] == '3' ? 6 : 2;
  }
  if (starts_with(name, "ILLUSTRATOR")) {
    const size_t left = std::strlen(p);
    return left > 5 && p[5] == '3' ? 7 : 2;
  }
  return 7;
}

// A "%%" comment: the keyword, the colon and what follows.
void structuring_comment(EpsImport& s, const char* p) {
  char key[32];
  if (!read_ps_token_name(p, key, true)) return;
  if (*p) ++p;
  skip_ps_blanks(p);
  if (std::strcmp(key, "ENDSETUP") == 0) {
    s.live = true;
  } else if (std::strcmp(key, "BOUNDINGBOX") == 0) {
    Fixed v;
    for (int i = 0; i < 4; ++i) {
      if (!read_ps_token_number(p, &v)) {
        s.ended = true;
        return;
      }
      skip_ps_blanks(p);
    }
    s.bbox_seen = true;
  } else if (std::strcmp(key, "CREATOR") == 0) {
    s.creator = creator_code(p);
    if (s.creator == 1 || s.creator == 4 || s.creator == 5) s.live = true;
  }
}

void set_cmyk_kind(EpsImport& s, Fixed black) {
  if (black == 0x10000) s.next_normal = true;
  else if (black == 0) s.next_normal = false;
}

void run_operator(EpsImport& s, const char* op) {
  const std::vector<Fixed>& a = s.operands;
  const size_t n = a.size();
  static const std::initializer_list<const char*> kFreeBeforeBox = {"q", "Q", "u", "*u", "U", "*U", "D"};
  static const std::initializer_list<const char*> kKnown = {
      "m", "moveto", "C", "c", "curveto", "V", "v", "Y", "y", "L", "l", "lineto", "h", "closepath", "n", "N",
      "newpath", "f", "s", "b", "W", "F", "S", "B", "eofill", "fill", "stroke", "setgray", "g", "G", "k", "K",
      "setcmykcolor", "LScmyk", "x", "X", "setrgbcolor", "setcolor", "i", "setflat", "j", "setlinejoin", "J",
      "setlinecap", "w", "setlinewidth", "M", "setmiterlimit"};
  if (!s.bbox_seen && equal_to(op, kKnown) && !equal_to(op, kFreeBeforeBox)) {
    s.ended = true;
    return;
  }
  if (equal_to(op, {"m", "moveto"})) {
    if (n != 2) return;
    if (s.path_open) {
      s.close_path();
      s.make_outline();
      if (s.creator != 5 && s.creator != 6) s.next_normal = false;
    }
    s.move_to(a[0], a[1]);
    s.current = {a[0], a[1]};
  } else if (equal_to(op, {"C", "c", "curveto"})) {
    if (n != 6 || !s.path_open) return;
    s.curve_to({a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]});
    s.current = {a[4], a[5]};
  } else if (equal_to(op, {"V", "v"})) {
    if (n != 4 || !s.path_open) return;
    s.curve_to(s.current, {a[0], a[1]}, {a[2], a[3]});
    s.current = {a[2], a[3]};
  } else if (equal_to(op, {"Y", "y"})) {
    if (n != 4 || !s.path_open) return;
    s.curve_to({a[0], a[1]}, {a[2], a[3]}, {a[2], a[3]});
    s.current = {a[2], a[3]};
  } else if (equal_to(op, {"L", "l", "lineto"})) {
    if (n != 2 || !s.path_open) return;
    s.line_to(a[0], a[1]);
    s.current = {a[0], a[1]};
  } else if (equal_to(op, {"h", "closepath"})) {
    if (s.path_open) s.close_path();
  } else if (equal_to(op, {"n", "N", "newpath"})) {
    s.nodes.clear();
    s.path_open = false;
    s.filled = false;
  } else if (equal_to(op, {"f", "s", "b", "W"})) {
    s.fill(true);
  } else if (equal_to(op, {"F", "S", "B", "eofill"})) {
    s.fill(false);
  } else if (equal_to(op, {"fill", "stroke"})) {
    if (s.filled) return;
    s.filled = true;
    s.fill(false);
  } else if (std::strcmp(op, "D") == 0) {
    if (n != 1 || s.creator != 6) return;
    if (a[0] == 0x10000) s.next_normal = false;
    else if (a[0] == 0) s.next_normal = true;
  } else if (equal_to(op, {"setgray", "g", "G"})) {
    if (n != 1 || s.creator != 6) return;
    s.next_normal = a[0] != 0;
  } else if (equal_to(op, {"k", "K", "setcmykcolor", "LScmyk"})) {
    if (n != 4 || s.creator != 5) return;
    set_cmyk_kind(s, a[3]);
  } else if (equal_to(op, {"x", "X"})) {
    if (n != 6 || s.creator != 5) return;
    const SInt64 keep = 0x10000 - SInt64(a[5]);
    set_cmyk_kind(s, Fixed((SInt64(a[3]) * keep) >> 16));
  }
}

void scan_line(EpsImport& s, const char* p) {
  for (;;) {
    skip_ps_blanks(p);
    s.operands.clear();
    for (;;) {
      Fixed v;
      if (read_ps_token_number(p, &v)) {
        if (s.operands.size() < kMaxOperands) s.operands.push_back(v);
      } else if (*p == '(') {
        while (*p && *p != ')') ++p;
        if (*p) ++p;
        if (s.operands.size() < kMaxOperands) s.operands.push_back(0);
      } else {
        break;
      }
      skip_ps_blanks(p);
    }
    if (*p == 0) return;
    if (*p == '%') {
      if (p[1] == '%') structuring_comment(s, p + 2);
      return;
    }
    if (!s.live || *p == '/') return;
    if (std::strchr("[]{}<>", *p)) {
      const bool keep = s.creator == 3 && *p == ']' && starts_with(p + 1, "setcolor");
      ++p;
      if (!keep) continue;
    }
    char op[32];
    if (!read_ps_token_name(p, op, false)) return;
    run_operator(s, op);
    if (s.ended) return;
    skip_ps_blanks(p);
    if (*p == 0) return;
  }
}

}  // namespace

void skip_ps_blanks(const char*& p) {
  while (*p >= 1 && *p <= 32) ++p;
}

bool read_ps_token_name(const char*& p, char* out, bool upper) {
  if (!is_name_start(*p)) return false;
  size_t n = 0;
  const char* q = p;
  while (is_name_start(*q) || std::isdigit(UInt8(*q))) {
    if (*q == '*' && q != p) break;
    char c = *q++;
    if (upper) c = char(std::toupper(UInt8(c)));
    if (n < 31) out[n++] = c;
  }
  out[n] = 0;
  p = q;
  return true;
}

bool read_ps_token_number(const char*& p, Fixed* out) {
  const char* q = p;
  bool negative = false;
  if (*q == '-') negative = true, ++q;
  SInt32 whole = 0, digits = 0;
  while (std::isdigit(UInt8(*q))) {
    if (++digits > 4) return false;
    whole = whole * 10 + (*q++ - '0');
  }
  SInt32 frac = 0, scale = 1, frac_digits = 0;
  if (*q == '.') {
    ++q;
    while (std::isdigit(UInt8(*q))) {
      if (frac_digits < 4) frac = frac * 10 + (*q - '0'), scale *= 10;
      ++frac_digits;
      ++q;
    }
  }
  if (digits + frac_digits == 0) return false;
  const Fixed v = Fixed(whole * 65536 + Fixed((SInt64(frac) << 16) / scale));
  *out = negative ? -v : v;
  p = q;
  return true;
}

void import_eps_text(PictureRecord* pic, const std::string& bytes, void (*line_done)(SInt32 used, SInt32 size)) {
  EpsImport s{pic};
  size_t at = 0;
  while (at < bytes.size() && !s.ended) {
    size_t end = at;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // A line the buffer cannot hold ends the import.
    if (end - at >= kLineBuffer) break;
    const std::string line(bytes, at, end - at);
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    at = end + 1;
    scan_line(s, line.c_str());
    if (line_done) line_done(SInt32(std::min(at, bytes.size())), SInt32(bytes.size()));
  }
  if (s.path_open && s.creator == 5) s.nodes.clear(), s.path_open = false;
  if (!s.block.empty()) s.finish_block();
}

void load_eps_outlines() {
  PictureRecord* pic = current_picture;
  if (!pic) return;
  Str255 prompt;
  GetIndString(prompt, res::string_list::message, res::message::import_eps_prompt);
  char cprompt[256], cname[256];
  std::memcpy(cprompt, prompt + 1, prompt[0]);
  cprompt[prompt[0]] = 0;
  const OSType saved_types[2] = {open_file_types[0], open_file_types[1]};
  open_file_types[0] = FOURCC("EPSF");
  open_file_types[1] = FOURCC("EPSI");
  const bool chosen = get_file_of_type(cprompt, cname);
  open_file_types[0] = saved_types[0];
  open_file_types[1] = saved_types[1];
  if (!chosen) return;
  eps_folder_volume = last_file_volume;
  if (!prepare_flattening()) {
    show_message(res::message::out_of_memory);
    return;
  }
  Str255 name;
  name[0] = UInt8(std::strlen(cname));
  std::memcpy(name + 1, cname, name[0]);
  SInt16 ref = 0;
  if (FSOpen(name, eps_folder_volume, &ref) != noErr) {
    free_flattening();
    return;
  }
  SInt32 size = 0;
  GetEOF(ref, &size);
  std::string bytes(size_t(std::max<SInt32>(size, 0)), '\0');
  SInt32 count = size;
  const OSErr err = size > 0 ? FSRead(ref, &count, bytes.data()) : noErr;
  FSClose(ref);
  bytes.resize(err == noErr || err == eofErr ? size_t(std::max<SInt32>(count, 0)) : 0);
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::importing_eps);
  show_watch_cursor();
  begin_progress(title);
  import_eps_text(pic, bytes, [](SInt32 used, SInt32 total) {
    update_progress(total > 0 ? std::min<SInt32>(SInt32((SInt64(used) << 16) / total), 0xFFFF) : 0);
  });
  free_flattening();
  show_arrow_cursor();
  end_progress();
  rebuild_mask_from_outlines(pic);
  ensure_frisket_modes_on();
}
