// Floaters kept in a portfolio store: storing one (a group with all its
// members), loading it into a new floater record, finding and deleting by
// name, and the 32 x 32 thumbnail each top-level item carries.
#pragma once
#include "picture/portfolio_store.h"
#include "platform/base/mactypes.h"

struct PictureRecord;

// The body of a 'FLOT' record, as read from or written to the file.
struct FlotAttr {
  UInt32 flags = 0;
  SInt16 nrows = 0, ncols = 0, tile_rows = 0, tile_cols = 0;
  SInt32 resolution = 0;
  SInt16 xoffset = 0, yoffset = 0;
  UInt32 opacity = 0xFFFF;
  SInt32 feather_radius = 0, scale_factor = 0x10000;
  SInt32 friskets_page = -1, friskets_offset = 0;
  SInt32 picture_page = -1, picture_offset = 0;
  SInt32 lower_page = -1, lower_offset = 0;
  Str63 name = {0};
  SInt16 algorithm = 0;
};
enum : UInt32 {
  kFlotGroup = 0x01,
  kFlotMasked = 0x02,
  kFlotMaskInverted = 0x04,
  kFlotFeathered = 0x08,
  kFlotTopLevel = 0x10,
};

// Decodes a 'FLOT' body; false when it is too short or its fields cannot be right.
bool read_flot_attr(Handle body, FlotAttr* out);

AttrAddress portfolio_store_floater(PortfolioStore* store, PictureRecord* floater, ConstStringPtr name,
                                    Boolean top_level, SInt16 reference_left, SInt16 reference_top);
PictureRecord* portfolio_load_floater(PortfolioStore* store, Boolean keep_bounds, AttrAddress address, SInt16 depth);
void portfolio_delete_floater(PortfolioStore* store, AttrAddress address, Boolean top_level);
void portfolio_delete_named(PortfolioStore* store, ConstStringPtr name);
// The top-level item of exactly that name (case counts).
Handle portfolio_find_floater(PortfolioStore* store, ConstStringPtr name);
AttrAddress portfolio_find_floater_address(PortfolioStore* store, ConstStringPtr name);
Handle portfolio_get_thumbnail(PortfolioStore* store, ConstStringPtr name);
// 32 x 32 pixels 0x00RRGGBB, aspect kept and letterboxed on white.
Handle make_floater_thumbnail(PictureRecord* floater);
// Copies a thumbnail (as portfolio_get_thumbnail answers it) into `to` of
// the current port, dithered; false when no pixel map could be had.
bool draw_floater_thumbnail(Handle thumbnail, const Rect* to);
