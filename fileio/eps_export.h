// EPS export: a main EPS file (30-byte binary header, PostScript, RGB TIFF
// preview) and four plate files, one per printing ink, all written under
// temporary names and put in place together when every one is complete.
#pragma once
#include <string>

#include "fileio/print_settings.h"
#include "platform/base/mactypes.h"

struct PictureRecord;
struct FileStream;

struct EpsOptions {
  Boolean hex_data;
  Boolean no_language_level;
  Boolean no_screens;
  Boolean white_outside;
  Boolean screens_from_print;
  SInt16 screen_kind;  // 1 to 4
  Boolean composite;
  Boolean composite_grey;
};
extern EpsOptions eps_options;

Boolean run_eps_options_dialog();
// 0 written, 1 cancelled or failed (after saying why).
SInt16 write_eps_file(PictureRecord* picture);
// The export with the options as they stand.
SInt16 write_eps_set(PictureRecord* picture);

// Sizes the export works with.
struct EpsSizes {
  SInt32 width_pt, height_pt;          // the bounding box
  SInt32 preview_width, preview_height;
  SInt32 composite_width, composite_height;
  SInt32 rows_per_strip, strips;
};
EpsSizes eps_sizes(SInt32 width, SInt32 height, double resolution, Boolean composite);
// A plate file's name: the main name with its last four characters (the
// extension) replaced by the suffix; a shorter name gives the suffix alone.
std::string eps_plate_name(const std::string& main_name, const std::string& suffix);
// Hexadecimal text, 64 upper-case digits a line, each line ended by CR LF.
void write_eps_hex_row(FileStream* stream, const UInt8* bytes, SInt32 count);
void luminance_row(UInt32* pixels, SInt32 count);  // one byte a pixel, in place
// The plate screens from the separation setup's reals.
Boolean setup_plate_screens(ScreenTable* screens);
