// The text tool's typing state: the pen, and per character typed its
// advance and the number of outlines it made, so Backspace can undo it.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

constexpr SInt16 kTextRunLength = 80;
constexpr Fixed kTrueTypeScaleDivisor = 31;  // TrueType outlines come at 31 pixels

struct TextRun {
  Fixed pen_x, pen_y;  // 16.16 picture coordinates
  SInt16 count;        // characters typed in this run
  Fixed advance_x[kTextRunLength];
  Fixed advance_y[kTextRunLength];
  SInt16 outline_count[kTextRunLength];
  PictureRecord* picture;  // the picture being typed into
  UInt32 last_blink;       // ticks of the caret's last change
  UInt32 interval;         // the system caret time
};

extern TextRun* text_run;  // made on the first click, then kept

// The loaded Type 1 font's matrix.
const double* type1_font_matrix();
