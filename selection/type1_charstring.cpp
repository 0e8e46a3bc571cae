// Running a Type 1 charstring into glyph outlines: numbers onto the argument
// stack, commands drawing through the glyph outline builder, subroutines,
// flex, hint replacement, div and seac (one level).
#include <cstring>

#include "platform/osutils/osutils.h"
#include "selection/model/outline_transform.h"
#include "selection/type1_font.h"

namespace {

constexpr int kMostArguments = 24;
// The glyph's own charstring takes the first place, which leaves nine levels for subroutines.
constexpr int kMostCalls = 10;

// Glyph coordinates from a damaged font wrap as 32-bit values do, without overflowing.
Fixed wrap(SInt64 v) { return Fixed(UInt32(UInt64(v))); }

// The bytes still to run, from p up to but not including end. They lie inside private_block
// itself, so a Source is good only while that block stays in place.
struct Source {
  const UInt8* p;
  const UInt8* end;
};

// The bytes of the charstring whose length starts at `offset`; false (and the
// debug message) when the length is not followed by RD or -|.
bool charstring_at(SInt32 offset, bool subroutine, Source* out) {
  const Type1FontState& f = type1_font;
  // Offset 0 marks an undefined entry in the subroutine and code tables, so it is refused here.
  if (!f.private_block || offset <= 0 || offset >= f.private_size) return false;
  const UInt8* base = reinterpret_cast<const UInt8*>(*f.private_block);
  const UInt8* p = base + offset;
  const UInt8* end = base + f.private_size;
  auto skip_blanks = [&] {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  };
  auto number = [&](SInt64* v) {
    *v = 0;
    const UInt8* first = p;
    while (p < end && *p >= '0' && *p <= '9') *v = std::min<SInt64>(*v * 10 + (*p++ - '0'), 0x7FFFFFFF);
    return p > first;
  };
  SInt64 n = 0;
  // A subroutine's offset is at its "dup", a glyph's just after its name. In "dup 5 23 RD " the
  // index 5 is read and dropped, and 23 is the length; a glyph's text starts at " 23 RD ".
  if (subroutine) {
    if (end - p >= 4 && std::memcmp(p, "dup ", 4) == 0) p += 4;
    skip_blanks();
    if (!number(&n)) return false;
  }
  skip_blanks();
  bool ok = number(&n);
  skip_blanks();
  ok = ok && end - p >= 3 && ((p[0] == 'R' && p[1] == 'D') || (p[0] == '-' && p[1] == '|'));
  if (!ok) {
    DebugStr(reinterpret_cast<ConstStringPtr>("\x13" "Bad Charstring Data"));
    return false;
  }
  p += 3;
  // A length that runs past the private part is cut to what is there.
  if (n > end - p) n = end - p;
  // The bytes were decrypted in place when the font was read, but the leading lenIV bytes are
  // still there. With lenIV 4 and length 23, 19 bytes are left to run.
  const SInt32 skip = f.len_iv > 0 ? f.len_iv : 0;
  out->p = p + std::min<SInt64>(skip, n);
  out->end = p + n;
  return true;
}

// The state of one charstring run. Operands gather in args until a command uses them, and calls is
// the stack of byte ranges being read. Setting broken ends the loop in run() and makes interpret()
// report failure, after which the caller removes the contours already made.
struct Interpreter {
  ListHead* list;
  ListHead* glyph_start;
  GlyphAdvance* advance;
  SInt32 args[kMostArguments];
  int count = 0;
  Source calls[kMostCalls];
  int depth = 0;
  Fixed x = 0, y = 0;          // the current point, plain glyph units (kept as integers)
  Fixed start_x = 0, start_y = 0;
  bool in_flex = false;
  SInt32 flex[14];
  int flex_count = 0;
  bool broken = false;         // the glyph is dropped
  bool seac = false;
  SInt32 bchar = 0, achar = 0;
  OutlinePoint accent_offset = {0, 0};

  OutlinePoint mapped(SInt64 px, SInt64 py) const { return transform_glyph_point({Fixed(px), Fixed(py)}); }

  bool need(int n) {
    if (count < n) broken = true;
    return count >= n;
  }

  // During flex a move just records its pair, leaving the current point where the first curve must
  // begin. At other times it opens a contour and remembers its start for close_path().
  void move(SInt32 dx, SInt32 dy) {
    if (in_flex) {
      if (flex_count < 14) {
        flex[flex_count++] = dx;
        flex[flex_count++] = dy;
      }
      return;
    }
    x = wrap(SInt64(x) + dx);
    y = wrap(SInt64(y) + dy);
    start_x = x;
    start_y = y;
    begin_glyph_outline();
    add_glyph_point(mapped(x, y));
  }

  void line(SInt32 dx, SInt32 dy) {
    x = wrap(SInt64(x) + dx);
    y = wrap(SInt64(y) + dy);
    // The current point moves even with no contour open, so later relative coordinates still come
    // out right.
    if (glyph_outline_open()) add_glyph_point(mapped(x, y));
  }

  // Each pair is relative to the point before it: from (10, 0), the operands 0 5 5 5 5 0 give
  // controls (10, 5) and (15, 10) and the end (20, 10).
  void curve(SInt32 d1x, SInt32 d1y, SInt32 d2x, SInt32 d2y, SInt32 d3x, SInt32 d3y) {
    const SInt64 x1 = SInt64(x) + d1x, y1 = SInt64(y) + d1y;
    const SInt64 x2 = x1 + d2x, y2 = y1 + d2y;
    const SInt64 x3 = x2 + d3x, y3 = y2 + d3y;
    x = wrap(x3);
    y = wrap(y3);
    if (glyph_outline_open()) glyph_curve_to(mapped(x1, y1), mapped(x2, y2), mapped(x3, y3));
  }

  void close_path() {
    if (!glyph_outline_open()) return;
    // The start point is repeated only when the path has not already returned to it.
    if (x != start_x || y != start_y) add_glyph_point(mapped(start_x, start_y));
    close_glyph_contour(list, glyph_start);
  }

  void end_flex() {
    in_flex = false;
    // Two curves need exactly seven pairs. With fewer, the flex is dropped and the current point
    // stays as it was.
    if (flex_count != 14) {
      flex_count = 0;
      return;
    }
    // The first pair is the reference point: it joins the first curve's first control.
    flex[2] = wrap(SInt64(flex[2]) + flex[0]);
    // A reference move of (50, 0) followed by (-40, 5) makes the first control offset (10, 5).
    flex[3] = wrap(SInt64(flex[3]) + flex[1]);
    curve(flex[2], flex[3], flex[4], flex[5], flex[6], flex[7]);
    curve(flex[8], flex[9], flex[10], flex[11], flex[12], flex[13]);
    flex_count = 0;
  }

  // Only puts the subroutine on the call stack; run() reads it on its next turn. An undefined
  // subroutine beeps and is passed over, while nesting too deeply breaks the glyph.
  void call_subr(SInt32 index) {
    const Type1FontState& f = type1_font;
    if (index < 0 || index >= f.subr_count || !f.subrs || !f.subrs[index]) {
      SysBeep(1);
      return;
    }
    if (depth >= kMostCalls) {
      broken = true;
      return;
    }
    Source s;
    if (!charstring_at(f.subrs[index], true, &s)) return;
    calls[depth++] = s;
  }

  // Runs one command. Most commands empty the argument stack afterwards; those that leave operands
  // for a later command set clear to false.
  void command(UInt8 op, Source& src) {
    bool clear = true;
    switch (op) {
      case 13:  // hsbw
        if (!need(2)) return;
        x = args[0];
        y = 0;
        advance->side_x = transform_glyph_vector(args[0], 0).x;
        advance->side_y = transform_glyph_vector(args[0], 0).y;
        {
          const OutlinePoint w = transform_glyph_vector(args[1], 0);
          advance->advance_x = w.x;
          advance->advance_y = w.y;
        }
        break;
      // The moves (rmoveto here, then hmoveto and vmoveto) take their operands from the top of the
      // stack, while the lines and curves below take theirs from the bottom.
      case 21:
        if (need(2)) move(args[count - 2], args[count - 1]);
        break;
      case 22:
        if (need(1)) move(args[count - 1], 0);
        break;
      case 4:
        if (need(1)) move(0, args[count - 1]);
        break;
      case 5:
        if (need(2)) line(args[0], args[1]);
        break;
      case 6:
        if (need(1)) line(args[0], 0);
        break;
      case 7:
        if (need(1)) line(0, args[0]);
        break;
      case 8:
        if (need(6)) curve(args[0], args[1], args[2], args[3], args[4], args[5]);
        break;
      // vhcurveto leaves vertically and arrives horizontally, and hvcurveto below does the
      // reverse, so the two zero components are not among the operands.
      case 30:
        if (need(4)) curve(0, args[0], args[1], args[2], args[3], 0);
        break;
      case 31:
        if (need(4)) curve(args[0], 0, args[1], args[2], 0, args[3]);
        break;
      case 9: close_path(); break;
      case 10: {  // callsubr: the arguments left are the subroutine's
        if (!need(1)) return;
        const SInt32 index = args[--count];
        clear = false;
        // Subroutines 0 to 2 are the standard flex helpers. With the expected number of operands
        // they are carried out here and their bytes are not run: 1 starts collecting, 2 follows
        // each point, and 0 draws the curves.
        if (index == 1 && count == 0) {
          in_flex = true;
          flex_count = 0;
        } else if (index == 0 && count == 3) {
          end_flex();  // the flex height and end point are not used
          count = 0;
        } else if (index == 2 && count == 0) {
          // a flex point's marker
        } else {
          call_subr(index);
        }
        break;
      }
      case 11: clear = false; break;  // return: the caller's bytes go on
      case 14: break;                 // endchar
      case 12: {
        if (src.p >= src.end) {
          broken = true;
          return;
        }
        const UInt8 op2 = *src.p++;
        switch (op2) {
          case 7:  // sbw
            if (!need(4)) return;
            x = args[0];
            y = args[1];
            {
              const OutlinePoint s = transform_glyph_vector(args[0], args[1]);
              const OutlinePoint w = transform_glyph_vector(args[2], args[3]);
              *advance = GlyphAdvance{s.x, s.y, w.x, w.y};
            }
            break;
          case 16:  // callothersubr
            clear = false;
            if (!need(2)) return;
            // Hint replacement arrives as "7 1 3 callothersubr pop callsubr". Keeping two values
            // leaves 7 and 1, pop drops the 1, and callsubr then calls subroutine 7.
            if (count == 3 && args[2] == 3) {
              count = 2;  // hint replacement: pop and callsubr call the subroutine named
            } else {
              const SInt32 n = args[count - 2];
              if (n < 0 || n > count - 2) {
                broken = true;
                return;
              }
              // Other calls lose their n operands along with n and the routine's number.
              count -= n + 2;
            }
            break;
          case 17:  // pop
            clear = false;
            // An empty stack is no error here, since callothersubr may already have removed the
            // operands.
            if (count > 0) --count;
            break;
          case 12:  // div
            clear = false;
            if (!need(2)) return;
            if (args[count - 1] == 0) {
              broken = true;
              return;
            }
            // The quotient is a whole number, cut toward zero: 7 2 div leaves 3.
            args[count - 2] = SInt32(SInt64(args[count - 2]) / args[count - 1]);
            --count;
            break;
          case 6:  // seac
            if (!need(5)) return;
            if (!seac) {
              seac = true;
              // The accent's own run starts at its side bearing, so that is taken off the shift: a
              // bearing of 30 and an x of 100 move it by 70 before the transform. The two glyphs
              // are run later by run_type1_charstring().
              accent_offset = transform_glyph_vector(wrap(SInt64(args[1]) - args[0]), args[2]);
              bchar = args[3];
              achar = args[4];
            }
            break;
          default: break;  // dotsection, hints, setcurrentpoint
        }
        break;
      }
      default: break;  // hints and unknown commands
    }
    if (clear) count = 0;
  }

  void push(SInt32 v) {
    if (count >= kMostArguments) {
      broken = true;
      return;
    }
    args[count++] = v;
  }

  void run(Source s) {
    calls[0] = s;
    depth = 1;
    while (depth > 0 && !broken) {
      Source& src = calls[depth - 1];
      // A finished level is taken off, and its caller goes on from the p saved in its own entry.
      if (src.p >= src.end) {
        --depth;
        continue;
      }
      const UInt8 v = *src.p++;
      if (v >= 32) {
        // One byte covers -107 to 107. Two bytes reach 1131 either way: 248 10 is 256 + 10 + 108 =
        // 374, and 252 10 is -374. After 255 comes a 32-bit value, high byte first.
        if (v <= 246) {
          push(SInt32(v) - 139);
        } else if (v <= 250) {
          if (src.p >= src.end) return void(broken = true);
          push((SInt32(v) - 247) * 256 + *src.p++ + 108);
        } else if (v <= 254) {
          if (src.p >= src.end) return void(broken = true);
          push(-(SInt32(v) - 251) * 256 - *src.p++ - 108);
        } else {
          if (src.end - src.p < 4) return void(broken = true);
          push(SInt32(UInt32(src.p[0]) << 24 | UInt32(src.p[1]) << 16 | UInt32(src.p[2]) << 8 | src.p[3]));
          src.p += 4;
        }
        continue;
      }
      command(v, src);
    }
  }
};

// Frees outlines from the tail back to glyph_start, the tail before this glyph, so earlier glyphs
// stay. The second test stops at an empty list.
void drop_glyph_outlines(ListHead* list, ListHead* glyph_start) {
  while (list->prev != glyph_start && list->prev != list) {
    ListHead* n = list->prev;
    list_unlink(n);
    free_outline_tree(outline_of(n));
  }
}

bool interpret(SInt32 offset, ListHead* list, ListHead* glyph_start, GlyphAdvance* advance, bool accent_allowed,
               Interpreter* state) {
  Source s;
  if (!charstring_at(offset, false, &s)) return false;
  Interpreter& in = *state;
  in.list = list;
  in.glyph_start = glyph_start;
  in.advance = advance;
  in.seac = !accent_allowed;  // an accent's own seac is not followed
  in.run(s);
  // A contour the charstring never closed is thrown away, but the glyph still counts as good.
  if (glyph_outline_open()) {
    OutlineRecord* unfinished = end_glyph_outline();
    free_outline_tree(unfinished);
  }
  return !in.broken;
}

}  // namespace

// Runs a glyph and, if it proved to be an accented composite, its base and then its accent, each
// with a fresh interpreter. If the glyph or the base fails, its contours are removed and the
// advance is zeroed.
void run_type1_charstring(SInt32 offset, ListHead* list, GlyphAdvance* advance) {
  ListHead* glyph_start = list->prev;
  Interpreter in{};
  if (!interpret(offset, list, glyph_start, advance, true, &in)) {
    drop_glyph_outlines(list, glyph_start);
    *advance = GlyphAdvance{};
    return;
  }
  if (!in.seac || !type1_font.standard_codes) return;
  const SInt32 base = in.bchar >= 0 && in.bchar < 256 ? type1_font.standard_codes[in.bchar] : 0;
  const SInt32 accent = in.achar >= 0 && in.achar < 256 ? type1_font.standard_codes[in.achar] : 0;
  // With either part missing, the composite keeps its advance and gets no contours from the parts.
  if (!base || !accent) return;
  const OutlinePoint shift = in.accent_offset;
  Interpreter base_run{};
  if (!interpret(base, list, glyph_start, advance, false, &base_run)) {
    drop_glyph_outlines(list, glyph_start);
    *advance = GlyphAdvance{};
    return;
  }
  ListHead* accent_start = list->prev;
  // The accent writes its metrics here so that the base's advance stands.
  GlyphAdvance scratch{};
  Interpreter accent_run{};
  if (!interpret(accent, list, accent_start, &scratch, false, &accent_run)) {
    // A failed accent takes away only its own contours; the base remains.
    drop_glyph_outlines(list, accent_start);
    return;
  }
  // The points are already transformed, and so is the shift, so it can be added directly to each
  // accent outline.
  for (ListHead* n = accent_start->next; n != list; n = n->next) {
    OutlineRecord* o = outline_of(n);
    offset_outline(o, shift.x, shift.y);
  }
}
