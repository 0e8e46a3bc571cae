// What printing and EPS export take from the separation engine and the
// colour annotations.
#pragma once
#include "fileio/postscript_text.h"
#include "platform/base/mactypes.h"

struct PictureRecord;

// The separation tables of the setup named by message 190, loaded for one
// job (loaded_here tells whether this call loaded them); false when they
// cannot be had (the engine has said why).
Boolean ensure_print_separation(Boolean* loaded_here);
void release_print_separation(Boolean loaded_here);
// One ink of each pixel (plate 0 to 3) as a byte; `out` may be the pixels' own memory.
void print_plate_row(const UInt32* pixels, UInt8* out, SInt32 count, SInt16 plate);
// Four inks per pixel (ink 1 in the top byte), in place.
void print_inks_row(UInt32* pixels, SInt32 count);
// The picture's annotations as PostScript lines in picture coordinates.
void print_annotations_postscript(PictureRecord* picture, PostScriptLineWriter put);
