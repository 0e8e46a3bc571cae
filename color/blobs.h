// Blobs: round drops scattered over the target like ink on water, each
// showing the clipboard picture squeezed into its disc (or the painting
// colour) and pushing the picture around it outward.
#pragma once
#include "color/effect_frame.h"
#include "platform/base/mactypes.h"

extern SInt16 blob_count;     // 1 .. 30,000
extern float blob_min_size;   // diameters in pixels, 0.1 .. 1000
extern float blob_max_size;
extern SInt16 blob_subsample;  // 1 .. 30,000 per side at the drops' edges

struct BlobRecord {
  float cx, cy;
  float scale;  // 0.5 / radius
  float r2;     // radius squared
};

// The drops and the clipboard mapping one run uses.
struct BlobField {
  BlobRecord* drops = nullptr;
  SInt32 count = 0;
  float clip_width = 1, clip_height = 1;  // the clipboard's size x 65536, or 1 and 1
};

// The next value of the program's generator over 2^31 - 1.
float random_unit();
// Three draws per drop in order (x, y, radius), in drawing order.
void scatter_blobs(BlobField* field, const Rect& r, float minimum, float maximum);
// The drop that covers (x, y) or -1, and the 16.16 source position: in the
// clipboard for a drop, else the point pushed out by every drop before.
SInt32 blob_source_point(const BlobField& field, float x, float y, Fixed* sx, Fixed* sy);
// The same for the n pixels of row y from column x0.
void blob_source_row(const BlobField& field, SInt32 x0, SInt32 y, SInt32 n, SInt16* index, Fixed* sx, Fixed* sy);

// Room for the drops and rows; false with message 11 shown.
struct BlobWork {
  BlobField field;
  UInt32* row = nullptr;
  UInt32* old_row = nullptr;
  SInt16* above = nullptr;  // the previous row's drop per column
  SInt16* here = nullptr;
  Fixed* sx = nullptr;  // this row's source positions
  Fixed* sy = nullptr;
  SInt32 width = 0;
};
Boolean alloc_blob_work(BlobWork* work, SInt32 count, SInt32 width);
void free_blob_work(BlobWork* work);

// The engine over the target, rows from the top; the cancel key stops it
// after a row (or inside an edge pixel's samples), keeping the rows done.
// False when it was cancelled.
Boolean apply_blobs(const EffectTarget& target, BlobWork* work, float minimum, float maximum, SInt16 subsample);

// Dialog 86: true for OK with the settings written back.
Boolean blobs_dialog(SInt16* count, float* minimum, float* maximum, SInt16* subsample);
