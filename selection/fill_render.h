// Writing the paint bucket's new colours: the colour of a row from the
// primary colour, the gradation or the clone source, and the fills of a
// marked region, a rectangle and a frisket side. Mask bytes are kept.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;
struct RegionMask;

struct GradationRamp {
  SInt32 a = 0, b = 0, c = 0;  // index = a (x - left) + b (y - top) + c
  SInt32 base = 0;             // index of t = 0
  UInt32* colours = nullptr;   // by index - base
  SInt32 count = 0;
};

// The new colours of the fill: with 1 the primary, 2 the gradation over
// `area` (diagonals from p_min to p_max), 3 the clone source.
class FillColours {
 public:
  FillColours(SInt16 with, SInt16 direction, const Rect& area, SInt32 p_min, SInt32 p_max, Point offset);
  ~FillColours();
  FillColours(const FillColours&) = delete;
  FillColours& operator=(const FillColours&) = delete;
  bool ok() const { return ok_; }
  // Colours (top byte 0) of count pixels of row y from column x.
  void row(SInt32 y, SInt32 x, SInt32 count, UInt32* out) const;

 private:
  SInt16 with_;
  UInt32 colour_;
  GradationRamp ramp_;
  Rect area_;
  Point offset_;  // target to picture (a floater's position)
  bool ok_ = true;
};

// The diagonal position p of a pixel for directions 1, 3, 5, 7 over `area`.
SInt32 diagonal_position(SInt16 direction, const Rect& area, SInt32 x, SInt32 y);
// Colour at fraction t (16.16) from the secondary (0) to the primary (1.0).
UInt32 gradation_colour(Fixed t);

// Each fill answers false when its row buffers could not be made.
Boolean fill_marked_region(PictureRecord* target, const RegionMask& mask, const FillColours& colours,
                           Boolean weighted_by_mask);
Boolean fill_whole_rect(PictureRecord* target, const Rect& r, const FillColours& colours);
Boolean fill_frisket_side(PictureRecord* target, const Rect& r, const FillColours& colours, Boolean inside);
