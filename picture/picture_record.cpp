#include "picture/picture_record.h"

#include <algorithm>
#include <cstring>

#include "picture/picture_globals.h"
#include "picture/selection_state.h"
#include "picture/tile_grid.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "picture/picture_clients.h"
#include "resources/resource_ids.h"
#include "selection/model/outline.h"
#include "color/model/annotations.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/messages.h"
#include "shell/framework/progress.h"

namespace {

PictureRecord* alloc_record() {
  PictureRecord* r = reinterpret_cast<PictureRecord*>(NewPtrClear(sizeof(PictureRecord)));
  if (!r) return nullptr;
  list_init(&r->link);
  list_init(&r->outlines);
  list_init(&r->annotations);
  list_init(&r->floaters);
  r->pixels_per_unit = 72.0f;
  r->width_unit = 2;
  r->height_unit = 2;
  r->resolution_unit_item = 1;
  return r;
}

void reset_zoom_memories(PictureRecord* r) {
  for (auto& p : r->zoom_scroll_memory) p = Point{-1, -1};
  for (auto& s : r->zoom_window_memory) s = ZoomWindowSize{0, 0};
}

void free_annotations(PictureRecord* r) {
  if (!r->annotations.next || list_is_empty(&r->annotations)) return;
  free_color_annotations(&r->annotations);
}

void free_outlines(PictureRecord* r) {
  if (r->outlines.next && !list_is_empty(&r->outlines)) free_outline_list(&r->outlines);
}

void free_floaters(PictureRecord* r) {
  if (!r->floaters.next) return;
  while (!list_is_empty(&r->floaters)) {
    PictureRecord* f = picture_of_link(r->floaters.next);
    list_unlink(&f->link);
    dispose_floater_record(f);
  }
}

TileGrid* grid_for_read(PictureRecord* r) {
  if (stroke_reads_wet) return &r->wet_grid;
  return &r->pixel_grid;
}

UInt32 read_cell(TileGrid* g, SInt32 x, SInt32 y) {
  if (!g->entries) return 0;
  SInt32 c = x / kTileSide, row = y / kTileSide;
  if (c >= g->grid_columns || row >= g->grid_rows) return 0;
  TileEntry* e = grid_entry(g, c, row);
  Handle t = e->tile;
  if (!t) {
    if (entry_is_blank(e)) return 0;
    t = load_tile(g, c, row);
    if (!t) return 0;
  }
  return tile_cells(t)[(y % kTileSide) * kTileSide + x % kTileSide];
}

}  // namespace

PictureRecord* new_picture_record(SInt16 height, SInt16 width, const FSSpec* spec) {
  return new_picture_record_from_grid(height, width, spec, nullptr);
}

PictureRecord* new_picture_record_from_grid(SInt16 height, SInt16 width, const FSSpec* spec, TileGrid* grid) {
  if (height <= 0 || width <= 0) return nullptr;
  show_watch_cursor();
  PictureRecord* r = alloc_record();
  if (!r) {
    show_arrow_cursor();
    return nullptr;
  }
  r->height = height;
  r->width = width;
  if (grid) {
    r->pixel_grid = *grid;
    set_tile_grid_owner(&r->pixel_grid, r);
  } else if (!create_tile_grid(&r->pixel_grid, r, width, height, kGridWithTiles)) {
    DisposePtr(reinterpret_cast<Ptr>(r));
    show_arrow_cursor();
    return nullptr;
  }
  if (!create_tile_grid(&r->undo_grid, r, width, height, kGridEntriesOnly)) {
    if (!grid) free_tile_grid(&r->pixel_grid);
    DisposePtr(reinterpret_cast<Ptr>(r));
    show_arrow_cursor();
    return nullptr;
  }
  r->zoom_level = 0;
  if (spec) {
    r->file_volume = spec->vRefNum;
    r->file_directory = spec->parID;
    size_t n = std::min<size_t>(spec->name[0], 63);
    std::memcpy(r->file_name + 1, spec->name + 1, n);
    r->file_name[0] = UInt8(n);
  }
  r->file_format = 1;
  r->codec_parameter = 256;
  r->codec_method = 7;
  reset_zoom_memories(r);
  return r;
}

PictureRecord* new_floater_record(SInt16 height, SInt16 width) {
  if (height < 0 || width < 0) return nullptr;
  // As for a document: the watch while the tiles are made; the caller's
  // work goes on under it, a failure gives the arrow back.
  show_watch_cursor();
  PictureRecord* r = alloc_record();
  if (!r) {
    show_arrow_cursor();
    return nullptr;
  }
  r->zoom_level = kFloaterZoomLevel;
  r->height = height;
  r->width = width;
  if (height > 0 && width > 0 && !create_tile_grid(&r->pixel_grid, r, width, height, kGridWithTiles)) {
    DisposePtr(reinterpret_cast<Ptr>(r));
    show_arrow_cursor();
    return nullptr;
  }
  return r;
}

PictureRecord* resize_picture_record(SInt16 height, SInt16 width, const FSSpec* spec, Boolean drop) {
  PictureRecord* r = current_picture;
  if (!r) return nullptr;
  if (r->wet_layer_on) {
    r->wet_layer_painted = false;
    erase_tile_grid(&r->wet_grid);
  }
  bool same = r->height == height && r->width == width;
  if (!same || drop) {
    r->mask_from_outlines = false;
    if (r->outlines.next && !list_is_empty(&r->outlines)) {
      free_outline_list(&r->outlines);
      frisket_draw_mode_chosen(0);
      frisket_display_mode_chosen(0);
    }
    free_annotations(r);
    free_floaters(r);
    r->current_floater = nullptr;
    deselect_picture(r);
  }
  if (same) return r;
  PictureRecord* scratch = reinterpret_cast<PictureRecord*>(NewPtrClear(sizeof(PictureRecord)));
  bool ok = scratch && height > 0 && width > 0;
  if (ok) ok = create_tile_grid(&scratch->pixel_grid, r, width, height, kGridWithTiles);
  if (ok) ok = create_tile_grid(&scratch->undo_grid, r, width, height, kGridEntriesOnly);
  if (!ok) {
    if (scratch) {
      free_tile_grid(&scratch->pixel_grid);
      free_tile_grid(&scratch->undo_grid);
      DisposePtr(reinterpret_cast<Ptr>(scratch));
    }
    show_arrow_cursor();
    show_message(res::message::no_memory_to_resize);
    return nullptr;
  }
  clear_undo();
  free_tile_grid(&r->pixel_grid);
  free_tile_grid(&r->undo_grid);
  r->pixel_grid = scratch->pixel_grid;
  r->undo_grid = scratch->undo_grid;
  set_tile_grid_owner(&r->pixel_grid, r);
  set_tile_grid_owner(&r->undo_grid, r);
  if (r->wet_layer_on) {
    // The wet layer keeps the pixel grid's layout, or goes.
    free_tile_grid(&r->wet_grid);
    if (!create_tile_grid(&r->wet_grid, r, width, height, kGridWithTiles)) r->wet_layer_on = false;
  }
  r->height = height;
  r->width = width;
  reset_zoom_memories(r);
  if (r == current_picture) view_scale_chosen(r->zoom_level, nullptr);
  DisposePtr(reinterpret_cast<Ptr>(scratch));
  return r;
}

void dispose_picture_record(PictureRecord* record) {
  if (!record) return;
  if (undo_level_refers_to(record)) clear_undo();
  free_tile_grid(&record->pixel_grid);
  free_tile_grid(&record->undo_grid);
  if (record->wet_layer_on) free_tile_grid(&record->wet_grid);
  free_outlines(record);
  free_annotations(record);
  free_floaters(record);
  DisposePtr(reinterpret_cast<Ptr>(record));
}

void dispose_floater_record(PictureRecord* record) {
  if (!record) return;
  // A freed floater must not stay the undo level's target.
  if (undo_target == record || undo_level_refers_to(record)) clear_undo();
  free_tile_grid(&record->pixel_grid);
  free_outlines(record);
  free_annotations(record);
  free_floaters(record);
  DisposePtr(reinterpret_cast<Ptr>(record));
}

UInt32 get_canvas_pixel(PictureRecord* record, SInt32 x, SInt32 y) {
  if (record->width <= 0 || record->height <= 0) return 0;
  if (record == clone_source_picture && clone_source_wraps) {
    x %= record->width;
    y %= record->height;
    if (x < 0) x += record->width;
    if (y < 0) y += record->height;
  } else {
    x = std::clamp<SInt32>(x, 0, record->width - 1);
    y = std::clamp<SInt32>(y, 0, record->height - 1);
  }
  if (stroke_reads_wet) {
    UInt32 v = read_cell(grid_for_read(record), x, y);
    return v == 0 ? 0xFFFFFFFFu : v;
  }
  return read_cell(&record->pixel_grid, x, y);
}

UInt32 get_pixel_clamped(PictureRecord* record, SInt32 x, SInt32 y) {
  if (record->width <= 0 || record->height <= 0) return 0;
  x = std::clamp<SInt32>(x, 0, record->width - 1);
  y = std::clamp<SInt32>(y, 0, record->height - 1);
  return read_cell(&record->undo_grid, x, y);
}

Boolean fill_image_rect(PictureRecord* record, const Rect* rect, UInt32 color, Boolean whole_pixels,
                        Boolean progress) {
  // Clipped to the picture: the run routines do not clip.
  SInt32 top = std::max<SInt32>(rect->top, 0), left = std::max<SInt32>(rect->left, 0);
  SInt32 bottom = std::min<SInt32>(rect->bottom, record->height);
  SInt32 right = std::min<SInt32>(rect->right, record->width);
  if (bottom <= top || right <= left) return true;
  SInt32 n = right - left;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(n * 4));
  if (!row) return false;
  show_watch_cursor();
  if (progress) {
    Str255 title;
    GetIndString(title, res::string_list::message, res::message::filling);
    begin_progress(title);
  }
  Boolean ok = true;
  // Rows are independent: filled tile by tile, so that a band wider than
  // the pool is not read back from the swap file once a row.
  const Rect area = {SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
  const int64_t total = int64_t(bottom - top) * n;
  int64_t done = 0;
  for_each_tile_run(area, [&](SInt32 y, SInt32 x, SInt32 count) {
    if (whole_pixels) {
      std::fill(row, row + count, color);
    } else {
      ok &= tile_grid_read_row(&record->pixel_grid, y, x, count, row);
      for (SInt32 i = 0; i < count; ++i) row[i] = (row[i] & 0xFF000000u) | (color & 0x00FFFFFFu);
    }
    ok &= tile_grid_write_row(&record->pixel_grid, y, x, count, row);
    done += count;
    if (progress) update_progress(SInt32(done * 65536 / total));
  });
  if (progress) end_progress();
  DisposePtr(reinterpret_cast<Ptr>(row));
  return ok;
}

void update_visible_image_rect(PictureRecord* record) {
  SInt16 h = SInt16(record->content_rect.right - record->content_rect.left);
  SInt16 v = SInt16(record->content_rect.bottom - record->content_rect.top);
  window_to_image_size(record, &h, &v);
  record->visible_rect.top = record->scroll_v;
  record->visible_rect.left = record->scroll_h;
  record->visible_rect.bottom = SInt16(record->scroll_v + v);
  record->visible_rect.right = SInt16(record->scroll_h + h);
}
