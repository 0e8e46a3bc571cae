// Page setup and printing of the current picture through the Print Manager:
// bitmap bands, colour or black-and-white PostScript, or four separation plates.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/print/printing.h"

struct PictureRecord;

void page_setup();
// Prints the current picture (the whole picture unless `selection_only`).
void print_document(Boolean show_job_dialog, Boolean selection_only = false);
// One page; plate -1 colour composite, -2 black and white, 0 to 3 one ink.
// True when the page was printed.
Boolean print_pages(Boolean selection_only, SInt16 plate, Boolean first_plate, SInt16 title_message);
// PrOpen, the print record made when missing, PrClose.
void init_print_record();
// True when PrValidate changed nothing.
Boolean validate_print_record(THPrint record);

// Where the image lands on the page, in device dots.
struct PrintPlacement {
  Rect image_rect;  // in the picture
  SInt32 rows, columns;
  double scale;     // inches per picture pixel
  double h_dots_per_pixel, v_dots_per_pixel;
  SInt32 width, height;  // the image in dots
  SInt32 left, top;
  SInt16 h_resolution, v_resolution;
  Rect page;        // the printable area
};
void compute_print_placement(PictureRecord* picture, Boolean selection_only, SInt16 method, const TPrint& record,
                             PrintPlacement* out);
// Whether the job prints only the selection: an active selection that is not the current floater.
Boolean print_selection_only(PictureRecord* picture);

// The bitmap page; false when it stopped (cancel, printer error, no memory).
struct BitmapPrintJob;
Boolean print_bitmap_page(TPPrPort port, const PrintPlacement& placement, PictureRecord* picture,
                          Boolean use_bands, SInt32 progress_bands);
