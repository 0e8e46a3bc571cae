#include "fileio/print_links.h"

#include "platform/base/pending.h"

Boolean ensure_print_separation(Boolean* loaded_here) {
  VX_PENDING("separation tables for printing and EPS export");
  *loaded_here = false;
  return false;
}

void release_print_separation(Boolean) {}

void print_plate_row(const UInt32*, UInt8* out, SInt32 count, SInt16) {
  VX_PENDING("separation of a row into one ink");
  for (SInt32 i = 0; i < count; ++i) out[i] = 0;
}

void print_inks_row(UInt32* pixels, SInt32 count) {
  VX_PENDING("separation of a row into four inks");
  for (SInt32 i = 0; i < count; ++i) pixels[i] = 0;
}

void print_annotations_postscript(PictureRecord*, PostScriptLineWriter) {
  VX_PENDING("colour annotations as PostScript");
}
