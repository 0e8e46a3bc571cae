// Program variables the picture model reads: the open pictures, the current
// one, the internal clipboard, and the brush engine's records and flags that
// the tile accounting and the pixel readers look at.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/lists.h"

struct PictureRecord;

extern ListHead open_pictures;               // document records, in opening order
extern PictureRecord* current_picture;        // the front document, or none
extern WindowPtr current_picture_window;      // its window, or none
extern PictureRecord* clipboard_floater;      // the Copy command's floater, or none
extern PictureRecord* sample_stroke_picture;  // the sample stroke pad's picture, or none
extern PictureRecord* clone_source_picture;   // the clone source, or none
extern Boolean clone_source_wraps;            // the clone source repeats in both directions
extern Boolean stroke_reads_wet;              // canvas reads come from the wet layer

// The brush engine's straight-line anchor, kept by the undo level.
struct FixedPoint {
  Fixed x;
  Fixed y;
};
extern FixedPoint line_anchor;

// Makes open_pictures an empty list on first use (and tests).
void ensure_open_pictures_list();

// The clone source's offset waits for the first dab, which fixes it at (0, 0).
extern Boolean clone_offset_pending;
// Tracing paper over the picture (the Canvas menu); picking a source ends it.
extern Boolean tracing_on;
