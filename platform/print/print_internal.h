// What the Print Manager's parts share: the printer WIN.INI sets, and the job.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/print/printing.h"

namespace vxprint {

enum class BandKind { Rows, Columns, Page, Empty };

struct Printer {
  std::string name = "Stand-in PostScript";
  bool postscript = true;
  SInt16 hres = 300, vres = 300;
  double paper_width = 8.5, paper_height = 11.0;  // inches, portrait
  bool landscape = false;
  BandKind bands = BandKind::Rows;
  SInt16 band_size = 256;  // dots
  bool whole_page_first = false;
  int no_graphics_band = 0;
  bool spool = true;
  long fail_after_rows = -1;
  SInt16 fail_error = iPrAbort;
};

// The printer as WIN.INI sets it now.
Printer current_printer();
// The printer's paper and page (printable) rectangles in dots.
void printer_rects(const Printer& p, bool landscape, Rect* paper, Rect* page);

// Sets the error and the program's PrintErr global.
void set_error(SInt16 error);
// Counts a row towards a test's FailAfterRows.
void count_row();
void reset_rows();

// A spooled job that PrPicFile did not finish leaves nothing behind.
void drop_unfinished_job();
bool raster_page_open();

// The page setup dialog's body (orientation), shared by the job dialog's Setup button.
bool run_setup_dialog(THPrint record, HWND owner);

}  // namespace vxprint
