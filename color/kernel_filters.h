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

// The engine in two steps, so that a command records and saves for undo
// only once its memory is held: begin takes the memory (false, with
// message 11 unless previewing, when it is short), run filters and frees.
struct ConvolutionRun {
  SInt16 kind = 0;
  PictureRecord* record = nullptr;
  Rect rect{0, 0, 0, 0};
  Boolean limit = false, preview = false;
  KernelFilter filter;
  UInt32* row = nullptr;
  UInt32* copy = nullptr;
};
Boolean begin_convolution(ConvolutionRun* run, SInt16 kind, PictureRecord* record, const Rect& rect,
                          float radius, float second, float third, Boolean limit, Boolean preview);
void run_convolution(ConvolutionRun* run);
void end_convolution(ConvolutionRun* run);

// Settings from a session, held to the dialog's ranges (a radius past 100
// would overflow the kernel's rows, a thinness of 0 divide by zero).
void clamp_kernel_settings();
