#include "picture/floater_attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "picture/canvas_scroll.h"
#include "picture/floater_arrangement.h"
#include "picture/floater_list_refresh.h"
#include "picture/floater_palette.h"
#include "picture/floater_walk.h"
#include "picture/picture_clients.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/tile_spans.h"
#include "picture/view_mapping.h"
#include "platform/dialogs/dialogs.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"

namespace {

void invalidate_selection(PictureRecord* p) {
  if (p) invalidate_window_rect(p, &p->selection_window_rect);
}

bool has_outlines(const PictureRecord* r) { return r->outlines.next && !list_is_empty(&r->outlines); }

// Every mask byte of the floater 255: nothing of it shows through its own mask.
void clear_whole_mask(PictureRecord* f) {
  if (!f->pixel_grid.entries || f->width <= 0) return;
  PixelRow row(f->width);
  if (!row) return;
  for (SInt32 y = 0; y < f->height; ++y) {
    if (!tile_grid_read_row(&f->pixel_grid, y, 0, f->width, row.get())) continue;
    for (SInt32 x = 0; x < f->width; ++x) row.get()[x] |= 0xFF000000u;
    tile_grid_write_row(&f->pixel_grid, y, 0, f->width, row.get());
  }
}

// Whether a tree moved by (dh, dv) keeps every bound within the limit.
bool offset_fits(const PictureRecord* f, SInt32 dh, SInt32 dv, SInt16 level) {
  const Rect& r = f->selection_rect;
  auto in = [](SInt32 v) { return v >= -kFloaterCoordinateLimit && v <= kFloaterCoordinateLimit; };
  if (!in(r.top + dv) || !in(r.bottom + dv) || !in(r.left + dh) || !in(r.right + dh)) return false;
  if (!f->is_group || !f->floaters.next) return true;
  if (level + 1 >= kFloaterWalkLevels) return false;
  for (const ListHead* l = f->floaters.next; l != &f->floaters; l = l->next)
    if (!offset_fits(reinterpret_cast<const PictureRecord*>(l), dh, dv, SInt16(level + 1))) return false;
  return true;
}

}  // namespace

void masking_flags_from_choice(SInt16 code, Boolean* on, Boolean* sense) {
  *on = code != 0;
  *sense = code == 1;
}

SInt16 masking_choice_from_flags(Boolean on, Boolean sense) {
  if (!on) return 0;
  return sense ? 1 : 2;
}

SInt16 item_masking_choice(const PictureRecord* f) {
  return SInt16(masking_choice_from_flags(f->is_masked, f->is_mask_inverted) + 1);
}

// The stored sense byte is the complement of the code's sense.
SInt16 background_masking_choice(const PictureRecord* f) {
  return SInt16(masking_choice_from_flags(f->mask_limit_on, !f->mask_limit_outside) + 1);
}

Boolean set_floater_opacity(PictureRecord* f, Fixed opacity) {
  if (!f || opacity < 0 || opacity > 0x10000) return false;
  if (opacity != floater_palette_opacity) floater_palette_opacity = opacity;
  f->floater_opacity = opacity < 0x10000 ? UInt16(opacity) : UInt16(0xFFFF);
  invalidate_selection(current_picture);
  return true;
}

Boolean set_floater_feather(PictureRecord* f, Fixed radius) {
  if (!f || radius < 0) return false;
  if (radius > f->feather_limit) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%5.1f", double(f->feather_limit) / 65536.0);
    Str255 limit;
    limit[0] = UInt8(std::clamp(n, 0, 31));
    std::memcpy(limit + 1, text, limit[0]);
    ParamText(limit, nullptr, nullptr, nullptr);
    stop_alert(res::alert::feather_limit);
    radius = f->feather_limit;
    floater_palette_feather = radius;
  }
  f->feather_radius_fixed = radius;
  f->is_feathered = radius > 0;
  restore_floater_frisket(f);
  return true;
}

void restore_floater_frisket(PictureRecord* f) {
  if (!f || f->is_group) return;
  clear_whole_mask(f);
  if (has_outlines(f)) mask_rebuilt_from_outlines(f);  // rasterised with the floater made current
  else f->mask_bounds = Rect{0, 0, 0, 0};
  show_arrow_cursor();
  f->mask_from_outlines = true;
  f->mask_made_otherwise = false;
  f->outlines_changed = false;
  invalidate_selection(current_picture);
}

Boolean set_floater_item_masking(PictureRecord* f, SInt16 choice) {
  if (!f || choice < 1 || choice > 3) return false;
  if (choice != floater_palette_item_masking) floater_palette_item_masking = choice;
  Boolean on = false, sense = false;
  masking_flags_from_choice(SInt16(choice - 1), &on, &sense);
  f->is_masked = on;
  f->is_mask_inverted = sense;
  PictureRecord* p = current_picture;
  if (p && p->current_floater == f) {
    p->is_masked = on;
    p->is_mask_inverted = sense;
  }
  invalidate_selection(p);
  return true;
}

Boolean set_floater_background_masking(PictureRecord* f, SInt16 choice) {
  if (!f || choice < 1 || choice > 3) return false;
  if (choice != floater_palette_background_masking) floater_palette_background_masking = choice;
  Boolean on = false, sense = false;
  masking_flags_from_choice(SInt16(choice - 1), &on, &sense);
  f->mask_limit_on = on;
  f->mask_limit_outside = !sense;
  invalidate_selection(current_picture);
  return true;
}

Boolean set_floater_name_and_options(ConstStringPtr name, SInt16 dv, SInt16 dh, SInt16 method) {
  PictureRecord* p = current_picture;
  if (!p || !p->current_floater || !name) return false;
  PictureRecord* f = p->current_floater;
  if (method < 0 || method >= kCompositeMethods || !offset_fits(f, dh, dv, 0)) return false;
  set_picture_name(f, name + 1, name[0]);
  if (dv != 0 || dh != 0 || method != f->composite_method) {
    const Rect old_area = grown_rect(f->selection_rect, 1);
    invalidate_image_rect(p, &old_area);
    offset_floater_tree(f, dh, dv);
    f->composite_method = method;
  }
  invalidate_floater_list();
  p->selection_rect = f->selection_rect;
  map_selection_to_window(p);
  return true;
}
