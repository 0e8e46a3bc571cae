/*
 * Forwards printing's requests to the separation engine and the annotation writer, so print code
 * needs neither interface. Tables obtained through ensure_print_separation go back through
 * release_print_separation with the same loaded_here value, once the plates are done.
 */
#include "fileio/print_links.h"

#include "color/annotation_postscript.h"
#include "color/model/separation_engine.h"

Boolean ensure_print_separation(Boolean* loaded_here) {
  Str255 name;
  separation_setup_name(name);
  return ensure_separation_tables(name, loaded_here);
}

void release_print_separation(Boolean loaded_here) { release_separation_tables(loaded_here); }

void print_plate_row(const UInt32* pixels, UInt8* out, SInt32 count, SInt16 plate) {
  rgb_to_ink_plane(pixels, out, count, plate);
}

void print_inks_row(UInt32* pixels, SInt32 count) { rgb_to_inks(pixels, pixels, count); }

void print_annotations_postscript(PictureRecord* picture, PostScriptLineWriter put) {
  write_annotations_postscript(picture, picture, put);
}
