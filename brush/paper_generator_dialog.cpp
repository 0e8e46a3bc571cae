// Dialog 108: the generator's name, spacing, angle and cell type, with a
// preview of the tile they make.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "brush/name_field.h"
#include "brush/paper_generator.h"
#include "brush/paper_palette.h"
#include "brush/paper_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/dialog_placement.h"
#include "shell/framework/list_palette.h"
#include "shell/framework/messages.h"
#include "shell/framework/pixmaps.h"
#include "shell/framework/popups.h"
#include "shell/framework/sliders.h"
#include "shell/framework/strings.h"

namespace {

enum : SInt16 {
  kItemOk = 1,
  kItemCancel = 2,
  kItemSpacing = 4,
  kItemAngle = 5,
  kItemTypeTitle = 6,
  kItemType = 7,
  kItemPreview = 8,
};
constexpr SInt16 kCellTypeMenu = 125;
constexpr Fixed kSpacingMin = 0x10000, kSpacingMax = 100 << 16, kSpacingStep = 0x10000;
constexpr Fixed kAngleMax = 0x32440;  // pi
constexpr Fixed kAngleStep = 1143;    // about a degree

struct GeneratorDialog {
  DialogPtr dialog = nullptr;
  SliderControl spacing{}, angle{};
  PopupControl type_popup{};
  Fixed spacing_value = 0, angle_value = 0;
  SInt16 type = 1;
};
GeneratorDialog* open_dialog = nullptr;

// Two decimals, with the locale's separator.
void spacing_text(Fixed value, StringPtr text) {
  const SInt32 hundredths = SInt32((int64_t(value) * 100 + 0x8000) >> 16);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%02d", int(hundredths / 100), int(hundredths % 100));
  use_decimal_separator(buf);
  text[0] = UInt8(std::strlen(buf));
  std::memcpy(text + 1, buf, text[0]);
}

// Whole degrees, with the degree sign.
void degrees_text(Fixed value, StringPtr text) {
  const double degrees = double(value) / 65536.0 * 180.0 / 3.14159265358979323846;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d\xA1", int(std::lround(degrees)));
  text[0] = UInt8(std::strlen(buf));
  std::memcpy(text + 1, buf, text[0]);
}

void invalidate_preview() {
  if (!open_dialog) return;
  GrafPtr saved;
  GetPort(&saved);
  SetPort(open_dialog->dialog);
  const Rect r = dialog_item_rect(open_dialog->dialog, kItemPreview);
  InvalRect(&r);
  SetPort(saved);
}

SInt16 title_width(SInt16 title_item) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, title_item);
  return string_width_in_font(title, 3, 9);
}

// Both sliders get the room of the wider title and value, so their tracks line up.
void make_slider(GeneratorDialog& g, SliderControl* s, SInt16 item, SInt16 title_item, Fixed lo, Fixed hi,
                 Fixed* value, void (*text)(Fixed, StringPtr), Fixed step) {
  Str255 title;
  title[0] = 0;
  GetIndString(title, res::string_list::slider_title, title_item);
  Rect r = dialog_item_rect(g.dialog, item);
  make_user_item(g.dialog, item, HT_DRAW_ITEM_PROC);
  const SInt16 titles = std::max(title_width(res::slider_title::paper_spacing), title_width(res::slider_title::paper_angle));
  inset_item_rect(&r, g.dialog, titles, string_width_in_font(reinterpret_cast<ConstStringPtr>("\x06" "100.00"), 4, 9));
  pstring_to_cstring(title);
  create_slider(s, &r, lo, hi, value, g.dialog, invalidate_preview, reinterpret_cast<char*>(title), text, step);
}

void draw_preview(DialogPtr dialog) {
  const Rect r = dialog_item_rect(dialog, kItemPreview);
  GrafPtr port;
  GetPort(&port);
  if (!draw_generator_preview(&r, port, double(open_dialog->spacing_value) / 65536.0,
                              double(open_dialog->angle_value) / 65536.0, open_dialog->type))
    return;  // the preview is left as it was
  Rect frame = r;
  InsetRect(&frame, -1, -1);
  FrameRect(&frame);
}

}  // namespace

// Only the part of the tile the preview shows is made, laid out over the
// whole preview first, so one copy draws it.
Boolean draw_generator_preview(const Rect* r, GrafPtr port, double spacing, double angle, SInt16 type) {
  const SInt16 height = SInt16(r->bottom - r->top), width = SInt16(r->right - r->left);
  if (height <= 0 || width <= 0) return false;
  Handle paper = build_generated_texture(spacing, angle, type, height, width);
  if (!paper) return false;
  PaperHeader head;
  std::vector<UInt8> laid;
  if (read_paper_header(reinterpret_cast<uint8_t*>(*paper), GetHandleSize(paper), false, &head) && head.width > 0 &&
      head.height > 0) {
    laid.resize(size_t(height) * size_t(width));
    const UInt8* tile = reinterpret_cast<const UInt8*>(*paper) + head.grain_offset;
    for (SInt16 y = 0; y < height; ++y) {
      const UInt8* from = tile + size_t(y % head.height) * size_t(head.width);
      UInt8* to = laid.data() + size_t(y) * size_t(width);
      for (SInt16 x = 0; x < width; x = SInt16(x + head.width))
        std::memcpy(to + x, from, size_t(std::min<SInt16>(head.width, SInt16(width - x))));
    }
  }
  DisposeHandle(paper);
  if (laid.empty()) return false;
  PixMapHandle pm = new_pixmap_grey8_header();
  if (!pm) return false;
  attach_pixmap_grey8(pm, Point{height, width}, reinterpret_cast<Ptr>(laid.data()));
  tile_picture_into_rect(pm, r, port);
  (**pm).baseAddr = nullptr;
  dispose_pixmap_with_pixels(pm);
  return true;
}

void HT_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item) {
  if (!open_dialog || dialog != open_dialog->dialog) return;
  switch (item) {
    case kItemSpacing: redraw_slider(&open_dialog->spacing); break;
    case kItemAngle: redraw_slider(&open_dialog->angle); break;
    case kItemType: popup_draw(&open_dialog->type_popup); break;
    case kItemPreview: draw_preview(dialog); break;
    default: break;
  }
}

Boolean run_paper_generator_dialog(StringPtr name, double* spacing, double* angle, SInt16* type) {
  GeneratorDialog g;
  g.dialog = show_dialog_centred(res::dialog::paper_generator, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!g.dialog) {
    show_message(res::message::out_of_memory);
    return false;
  }
  GrafPtr saved;
  GetPort(&saved);
  SetPort(g.dialog);
  open_dialog = &g;
  g.spacing_value = Fixed(std::lround(std::clamp(*spacing, 1.0, 100.0) * 65536.0));
  g.angle_value = Fixed(std::lround(std::clamp(*angle, 0.0, double(kAngleMax) / 65536.0) * 65536.0));
  g.type = std::clamp<SInt16>(*type, 1, kGeneratorCellTypes);
  Handle name_field = show_name_field(g.dialog, name);
  make_slider(g, &g.spacing, kItemSpacing, res::slider_title::paper_spacing, kSpacingMin, kSpacingMax, &g.spacing_value,
              spacing_text, kSpacingStep);
  make_slider(g, &g.angle, kItemAngle, res::slider_title::paper_angle, 0, kAngleMax, &g.angle_value, degrees_text,
              kAngleStep);
  make_user_item(g.dialog, kItemPreview, HT_DRAW_ITEM_PROC);
  popup_list_init(g.dialog);
  popup_attach(&g.type_popup, g.dialog, res::dialog::paper_generator, kItemType, kItemTypeTitle, kCellTypeMenu,
               nullptr, &g.type, HT_DRAW_ITEM_PROC, true);
  ShowWindow(g.dialog);

  SInt16 hit = 0;
  for (;;) {
    frame_default_button(g.dialog);
    run_modal_dialog(nullptr, &hit);
    if (hit == kItemOk || hit == kItemCancel) break;
    SetPort(g.dialog);
    Point where;
    GetMouse(&where);
    if (hit == kItemSpacing && point_in_slider(where, &g.spacing)) {
      track_slider(&g.spacing, where);
      invalidate_preview();
    } else if (hit == kItemAngle && point_in_slider(where, &g.angle)) {
      track_slider(&g.angle, where);
      invalidate_preview();
    } else if (hit == kItemType) {
      const SInt16 before = g.type;
      popup_track_click(&g.type_popup);
      if (g.type != before) invalidate_preview();
    }
  }
  if (hit == kItemOk) {
    *spacing = double(g.spacing_value) / 65536.0;
    *angle = double(g.angle_value) / 65536.0;
    *type = g.type;
    read_name_field(name_field, name);
  }
  remove_slider(&g.spacing);
  remove_slider(&g.angle);
  popup_list_dispose(g.dialog);
  open_dialog = nullptr;
  SetPort(saved);
  DisposeDialog(g.dialog);
  return hit == kItemOk;
}
