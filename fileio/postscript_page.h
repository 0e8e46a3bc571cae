// A PostScript page of the picture for the PostScript print methods: the
// image rows as hexadecimal text, the halftone screens, the colour
// annotations and, for a separation plate, its registration marks and
// colour bar. Sent as picture comments to the open printer page.
#pragma once
#include "fileio/postscript_text.h"
#include "fileio/print_settings.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The page geometry print_pages worked out, in device dots (y down).
struct PostScriptPage {
  PictureRecord* picture;
  SInt16 method;  // kPrintColourPostScript, kPrintSeparations, kPrintGreyPostScript
  SInt16 plate;   // 0 to 3 for separations
  SInt32 page_height;
  SInt32 columns, rows;
  double h_dots_per_pixel, v_dots_per_pixel;
  SInt32 left, top;           // the image's place on the page
  SInt32 width, height;       // the image in dots
  Rect image_rect;            // in the picture: the whole picture or the selection
  SInt16 h_resolution, v_resolution;
  UInt32* row;                // columns pixels and 16 bytes spare
};

// Sends the page; rows stop early on a cancel or a printer error (the page
// is still closed properly). False when the text handle could not be had
// (message 11 shown).
Boolean print_postscript_page(const PostScriptPage& page);

// The screens for a page of `method` (the plate's for separations).
void emit_plate_screens(const ScreenTable& screens, SInt16 screen_kind, SInt16 method, SInt16 plate,
                        PostScriptLineWriter put);
// One registration mark centred on (x, y).
void draw_crop_marks(double x, double y, double w, double h, PostScriptLineWriter put);
// The colour bar and caption of a plate.
void draw_print_caption(SInt16 plate, double x, double y, double w, double h, const char* file_name,
                        const char* plate_label, PostScriptLineWriter put);
// Each screen resource's lines: the text split at CR.
void emit_screen_resource(SInt16 id, PostScriptLineWriter put);
// Whether 'SCRE' id is in the resource file.
Boolean screen_resource_exists(SInt16 id);

// Row conversions.
void invert_bytes(UInt8* bytes, SInt32 count);
void pixels_to_rgb_bytes(const UInt32* pixels, UInt8* out, SInt32 count);
void luminance_bytes(const UInt32* pixels, UInt8* out, SInt32 count);
