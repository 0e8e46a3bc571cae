// The recording hooks of the picture commands: documents, rectangle
// selections and transforms, floaters and the portfolio. Each appends one
// record to the session being recorded and does nothing while none is under way.
#pragma once
#include "platform/base/mactypes.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_opcodes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

void record_new_picture(SInt16 width, SInt16 height, double resolution, SInt16 width_unit, SInt16 height_unit,
                        SInt16 resolution_unit, UInt32 paper_colour);
void record_undo();
void record_cut();
void record_copy();
void record_paste();
void record_paste_into_new_picture();
void record_clear();
void record_new_tool(SInt16 tool);
void record_fill();
void record_delete();
void record_open(ConstStringPtr name);
void record_clone_open(ConstStringPtr name);
void record_close();
void record_clone();
void record_change_file(ConstStringPtr title);
void record_wet_paint();  // the current picture's wet-layer flag after the change
void record_dry();
void record_set_clone_source(ConstStringPtr title);
void record_annotation(Point source, Point destination);

struct GridPaperValues {
  float offset_x, offset_y, spacing_x, spacing_y, thickness;
  UInt32 colour, background_colour;
  SInt16 kind, x_unit, y_unit, thickness_unit;
  Boolean transparent;
};
void record_grid_paper(const GridPaperValues& settings);

void record_rectangle_selection();  // the current picture's selection rectangle
void record_deselect();
// The mapping's 33 values; the rectangle is the current picture's selection.
void record_distort(const double mapping[kDistortValues], SInt16 oversampled);
void record_rotate(float angle);
void record_scale_selection(float x, float y);

void record_float_selection(Boolean rectangular, Boolean option);
void record_float_move(SInt16 dx, SInt16 dy);
void record_delete_floating_selection();
void record_drop_floating_selection(SInt16 masked);
void record_drop_command();
void record_floating_select();  // the path of the current picture's selected floaters
void record_floating_name_and_options(ConstStringPtr name, SInt16 top, SInt16 left, SInt16 algorithm);
void record_floating_open_close_group(SInt16 open);
void record_floating_group_ungroup(SInt16 group);
void record_floating_front_back(SInt16 front);
void record_floating_forward_backward(SInt16 forward);
void record_floating_duplicate_selection();
void record_floating_feather(Fixed value);
void record_floating_opacity(Fixed value);
void record_floating_masking(SInt16 item, SInt16 choice);
void record_drop_all();
void record_floating_restore_frisket();
void record_portfolio_change(ConstStringPtr name);
void record_portfolio_place(Point where, ConstStringPtr name);

// The path "/n,m" of a picture's selected floaters through its groups.
void format_floater_path(PictureRecord* picture, StringPtr text);
