// The paper palette (dialog 122): the library's papers as a row of samples,
// the paper name, invert, library, scale, random grain and grain position.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/lists/lists.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"

struct WindowObject;
struct SliderControl;

constexpr SInt16 kPaperListLdef = 1001;

extern WindowPtr paper_palette_window;
extern WindowObject* paper_palette_object;
extern ListHandle paper_list;
extern SInt16 paper_count;
extern SInt16 current_paper_index;
extern Str63 paper_name_to_select;
extern SliderControl paper_scale_slider;

// Start-up: the palette window and its controls; the list comes with rebuild_paper_palette.
void open_paper_palette();
// Disposes the list and builds it again on the first paper, or on
// paper_name_to_select when `select_remembered` is set.
void rebuild_paper_palette(Boolean select_remembered);
void build_paper_list(Boolean select_remembered);
// Closes the palette and frees its list, slider and object.
void dispose_paper_palette();
// Makes the listed paper of that name current (scale 1.0, not inverted);
// nothing changes when no cell carries it.
void select_paper_by_name(ConstStringPtr name);
void set_current_paper_name(ConstStringPtr name);
void select_paper_cell();
void paper_palette_item_hit(WindowObject* object, SInt16 item, EventRecord* event);
void paper_palette_zoom(WindowObject* object, Boolean zoomed);
// Dialog 120: shows the grain size and origin; Random and Reset choose the
// new origin. OK answers it with the operation (0 none, 1 random, 2 reset).
Boolean run_paper_options_dialog(SInt16* row, SInt16* column, SInt16* operation);

// Flips paper_inverted, the grain and the palette's box; redraws the sample stroke.
void toggle_paper_invert();
// Sets or clears the random-grain bit and the palette's box.
void set_random_grain(Boolean on);

void PP_LIST_PROC(SInt16 message, Boolean selected, Rect* cell_rect, Cell cell, SInt16 data_offset, SInt16 data_length,
                  ListHandle list);
void PP_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
void draw_paper_cell(ConstStringPtr name, const Rect* cell_rect, Boolean selected);
// The named paper of a library file tiled across the rectangle in the
// current port; false when it could not be read.
Boolean draw_paper_sample(SInt16 file, Boolean colour, ConstStringPtr name, const Rect* rect);
// Copies the pixel map over the rectangle tile after tile, cut at its right and bottom.
void tile_picture_into_rect(PixMapHandle pixmap, const Rect* r, GrafPtr port);
// A 64 x 65 grey sample of the loaded grain (icon windows).
PicHandle make_paper_picture();
