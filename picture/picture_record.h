// The picture record: one for each open picture and one for each floater (a
// floater has the marker zoom level; a group is a floater with members and
// no pixels). It owns its tile grids, outlines, annotations and floaters.
#pragma once
#include "picture/tile_types.h"
#include "platform/base/mactypes.h"
#include "platform/files/files.h"
#include "platform/quickdraw/qdtypes.h"
#include "shell/framework/lists.h"

struct WindowObject;

constexpr SInt16 kFloaterZoomLevel = -1000;
constexpr SInt16 kZoomLevels = 17;  // -8..8
constexpr UInt32 kNoPaperColor = 0xFFFFFFFFu;

struct ZoomWindowSize {
  SInt16 height;
  SInt16 width;
};

struct PictureRecord {
  ListHead link;  // open_pictures, or the parent's floaters list
  WindowObject* window_object;
  Boolean changed;
  Boolean save_uncompressed;
  Boolean undo_disabled;
  SInt16 height;
  SInt16 width;
  SInt16 width_unit;
  SInt16 height_unit;
  SInt16 resolution_unit_item;
  TileGrid pixel_grid;
  TileGrid wet_grid;
  TileGrid undo_grid;
  GrafPtr window;
  SInt16 zoom_level;
  SInt16 scroll_h;
  SInt16 scroll_v;
  Rect visible_rect;
  Rect content_rect;
  Rect wet_rect;
  SInt16 file_volume;
  SInt32 file_directory;
  Str63 file_name;
  SInt16 file_format;
  SInt16 codec_parameter;
  SInt16 codec_method;
  float pixels_per_unit;
  SInt16 resolution_unit;
  SInt16 composite_method;
  Boolean wet_layer_on;
  Boolean wet_layer_painted;
  Boolean is_group;
  Boolean kept_flag;
  Boolean marked;
  Boolean floater_selected;
  Boolean is_masked;
  Boolean is_feathered;
  Rect selection_rect;
  Rect selection_window_rect;
  PictureRecord* current_floater;
  ListHead floaters;
  UInt16 floater_opacity;
  SInt16 depth;
  Boolean group_open;
  Boolean is_mask_inverted;
  Boolean outlines_changed;
  Boolean outlines_slow;
  Fixed feather_limit;
  Boolean mask_from_outlines;
  Boolean mask_made_otherwise;
  Boolean mask_limit_outside;
  Boolean mask_limit_on;
  Boolean frisket_display_on;
  Boolean mask_tint_on;
  Boolean mask_tint_half;
  Boolean has_file;
  Rect mask_bounds;
  ListHead outlines;
  Fixed feather_radius_fixed;
  UInt32 picture_paper_color;
  Point zoom_scroll_memory[kZoomLevels];
  ZoomWindowSize zoom_window_memory[kZoomLevels];
  SInt16 child_was_zoomed;
  SInt16 frame_was_zoomed;
  ListHead annotations;
  Str255 picture_name;
};

inline bool is_floater(const PictureRecord* r) { return r->zoom_level == kFloaterZoomLevel; }
// The record that holds a list link (records begin with their link).
inline PictureRecord* picture_of_link(ListHead* l) { return reinterpret_cast<PictureRecord*>(l); }

PictureRecord* new_picture_record(SInt16 height, SInt16 width, const FSSpec* spec);
PictureRecord* new_picture_record_from_grid(SInt16 height, SInt16 width, const FSSpec* spec, TileGrid* grid);
PictureRecord* new_floater_record(SInt16 height, SInt16 width);
PictureRecord* resize_picture_record(SInt16 height, SInt16 width, const FSSpec* spec, Boolean drop);
void dispose_picture_record(PictureRecord* record);
void dispose_floater_record(PictureRecord* record);

UInt32 get_canvas_pixel(PictureRecord* record, SInt32 x, SInt32 y);
UInt32 get_pixel_clamped(PictureRecord* record, SInt32 x, SInt32 y);
// Fills the rectangle (clipped to the picture) with the colour; without
// `whole_pixels` each pixel keeps its mask byte. False when nothing could be filled.
Boolean fill_image_rect(PictureRecord* record, const Rect* rect, UInt32 color, Boolean whole_pixels,
                        Boolean progress);
void update_visible_image_rect(PictureRecord* record);
