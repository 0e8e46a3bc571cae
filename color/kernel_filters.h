// Soften, highpass, sharpen and motion blur: their settings, the engine
// over a record's rectangle and the edge-repeating row reader it uses.
#pragma once
#include "color/model/kernel_filter.h"
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

extern float soften_radius;         // 1..100 pixels, 3 at start
extern float highpass_radius;       // 1..100, 3
extern float sharpen_radius;        // 1..100, 3
extern float sharpen_highlight;     // 0..1, 1
extern float sharpen_shadow;        // 0..1, 1
extern float motion_blur_radius;    // 1..100, 10
extern float motion_blur_angle;     // 0..pi radians, 0
extern float motion_blur_thinness;  // 0.01..1, 0.1

// `count` pixels of `row` from `first_column`, the row clamped into the
// picture and columns outside it repeating its first or last pixel.
void read_row_clamped(PictureRecord* picture, SInt32 row, SInt32 first_column, SInt32 count, UInt32* buffer);

// The kernel engine over `rect` of `record` (into its pixels, or with
// preview into the preview pane). False (message 11 shown, nothing
// changed) when memory is short.
Boolean apply_convolution(SInt16 kind, PictureRecord* record, const Rect& rect, float radius, float second,
                          float third, Boolean limit, Boolean preview);

// Whether the engine's memory for a rectangle `width` wide can be had
// (the tile pool lending what is short); false shows message 11.
Boolean kernel_memory_ready(SInt16 kind, SInt32 width, float radius, float second, float third);

// Settings from a session, held to the dialog's ranges (a radius past 100
// would overflow the kernel's rows, a thinness of 0 divide by zero).
void clamp_kernel_settings();
