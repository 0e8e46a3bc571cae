// While the button stays down on the page-layout box of a document window:
// the picture's size and resolution, and where it lands on the paper.
#include "fileio/page_layout_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "fileio/print_settings.h"
#include "fileio/printing.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/events/events.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "platform/wm/windows.h"
#include "resources/resource_ids.h"
#include "shell/framework/units.h"

namespace {

constexpr SInt16 kTextFont = 3, kTextSize = 9, kPaperSide = 200, kMargin = 10, kTextWidth = 140;

std::string unit_name(SInt16 item) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, res::string_list::unit_name, item);
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// "%d %s" in pixels, else "%6.2f %s (%d %s)".
std::string size_line(SInt32 pixels, SInt16 unit, double resolution) {
  char buf[128];
  if (unit == unit_pixels || unit < unit_pixels || unit > unit_columns) {
    std::snprintf(buf, sizeof buf, "%d %s", int(pixels), unit_name(unit_pixels).c_str());
  } else {
    std::snprintf(buf, sizeof buf, "%6.2f %s (%d %s)", from_pixels(pixels, unit, resolution, 0.0),
                  unit_name(unit).c_str(), int(pixels), unit_name(unit_pixels).c_str());
  }
  return buf;
}

void draw_line(const std::string& text, SInt16 h, SInt16 v) {
  Str255 s;
  s[0] = UInt8(std::min<size_t>(text.size(), 255));
  std::copy(text.begin(), text.begin() + s[0], s + 1);
  MoveTo(h, v);
  DrawString(s);
}

}  // namespace

void show_page_layout() {
  PictureRecord* p = current_picture;
  if (!p) return;
  init_print_record();
  const double resolution = p->pixels_per_unit > 0 ? p->pixels_per_unit : 72.0;
  char res_text[96];
  const bool per_cm = p->resolution_unit == 2;
  std::snprintf(res_text, sizeof res_text, "%5.1f %s", per_cm ? resolution / 2.54 : resolution,
                unit_name(SInt16(p->resolution_unit == 2 ? 8 : 7)).c_str());
  const std::string lines[3] = {size_line(p->width, p->width_unit, resolution),
                                size_line(p->height, p->height_unit, resolution), res_text};
  const bool have_record = PrError() == 0 && print_settings.record && *print_settings.record;
  SInt16 paper_w = 0, paper_h = 0;
  Rect paper{}, page{};
  double scale = 1;
  if (have_record) {
    const TPrint& r = **print_settings.record;
    paper = r.rPaper;
    page = r.prInfo.rPage;
    const double w = paper.right - paper.left, h = paper.bottom - paper.top;
    scale = kPaperSide / std::max(1.0, std::max(w, h));
    paper_w = SInt16(w * scale + 0.5);
    paper_h = SInt16(h * scale + 0.5);
  }
  const SInt16 text_h = SInt16(3 * 14 + 2 * kMargin);
  const SInt16 height = SInt16(std::max<SInt16>(text_h, SInt16(paper_h + 2 * kMargin)));
  const SInt16 width = SInt16(kTextWidth + (have_record ? paper_w + kMargin : 0) + kMargin);
  Point at;
  GetMouse(&at);
  LocalToGlobal(&at);
  Rect bounds{SInt16(at.v + 4), SInt16(at.h + 4), SInt16(at.v + 4 + height), SInt16(at.h + 4 + width)};
  const Rect screen = qd.screenBits.bounds;
  // Above the click when it does not fit below; the frame's shadow takes a few pixels more.
  if (bounds.bottom + 4 > screen.bottom) OffsetRect(&bounds, 0, SInt16(-(height + 8)));
  if (bounds.top < screen.top + 20) OffsetRect(&bounds, 0, SInt16(screen.top + 20 - bounds.top));
  if (bounds.right > screen.right) OffsetRect(&bounds, SInt16(screen.right - bounds.right), 0);
  GrafPtr saved;
  GetPort(&saved);
  WindowPtr w = NewCWindow(nullptr, &bounds, reinterpret_cast<ConstStringPtr>("\0"), true, altDBoxProc,
                           reinterpret_cast<WindowPtr>(-1), false, 0);
  if (!w) return;
  SetPort(reinterpret_cast<GrafPtr>(w));
  Rect all{0, 0, height, width};
  EraseRect(&all);
  TextFont(kTextFont);
  TextSize(kTextSize);
  for (int i = 0; i < 3; ++i) draw_line(lines[i], kMargin, SInt16(kMargin + 12 + i * 14));
  if (have_record) {
    const SInt16 ox = SInt16(kTextWidth + kMargin), oy = kMargin;
    auto place = [&](double left, double top, double right, double bottom) {
      return Rect{SInt16(oy + (top - paper.top) * scale), SInt16(ox + (left - paper.left) * scale),
                  SInt16(oy + (bottom - paper.top) * scale), SInt16(ox + (right - paper.left) * scale)};
    };
    Rect paper_box = place(paper.left, paper.top, paper.right, paper.bottom);
    FrameRect(&paper_box);
    Rect printable = place(page.left, page.top, page.right, page.bottom);
    FillRect(&printable, &qd.ltGray);
    PrintPlacement g;
    compute_print_placement(p, print_selection_only(p), print_settings.method, **print_settings.record, &g);
    Rect image = place(page.left + g.left, page.top + g.top, page.left + g.left + g.width, page.top + g.top + g.height);
    SectRect(&image, &paper_box, &image);
    FillRect(&image, &qd.dkGray);
    FrameRect(&image);
  }
  while (StillDown()) {
  }
  DisposeWindow(w);
  SetPort(saved);
}
