/*
 * Drives a print job from the print record to the closed document. print_document opens the
 * printer, settles the record and method, prepares tile memory and separation tables, then calls
 * print_pages once, or once per plate for separations. print_pages places the image with
 * compute_print_placement and passes it to the bitmap or PostScript page code. The stages share
 * print_port, job_method and cancel_requested, and a false result from print_pages ends the plates
 * early. What the job acquires is given back on the way out, also after a cancel.
 */
#include "fileio/printing.h"

#include <algorithm>
#include <cmath>

#include "fileio/postscript_page.h"
#include "fileio/print_links.h"
#include "fileio/print_settings.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/selection_state.h"
#include "picture/tile_lending.h"
#include "picture/tile_pool.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/cursors.h"
#include "platform/quickdraw/ports.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/messages.h"
#include "shell/framework/preferences.h"
#include "shell/framework/progress.h"

namespace {

constexpr UInt16 kPrefNoTrimming = 0x1, kPrefTrimForPrinting = 0x2, kPrefNoBands = 0x4;

// Set only while a document is open; print_pages refuses to run without it.
TPPrPort print_port = nullptr;
// Copied from the settings once per job, after the job dialog, so all pages of a job use the same
// method.
SInt16 job_method = kPrintColourPostScript;

// Zero, negative and non-finite resolutions become 72, which keeps the divisions in the placement
// defined.
double valid_resolution(double r) { return std::isfinite(r) && r > 0 ? r : 72.0; }

// Adding a half before truncation rounds correctly only for values of zero or more.
SInt32 rounded(double v) { return SInt32(v + 0.5); }

bool make_print_record() {
  // A reference, so the new handle lands directly in print_settings and lasts beyond this job.
  THPrint& r = print_settings.record;
  if (r && *r) return true;
  r = reinterpret_cast<THPrint>(NewHandle(sizeof(TPrint)));
  if (!r) return false;
  PrintDefault(r);
  return true;
}

void validate_or_make() {
  if (print_settings.record && *print_settings.record) validate_print_record(print_settings.record);
  else make_print_record();
}

// The job's title: the picture's file name, or the untitled name.
void name_the_job(PictureRecord* p) {
  Str255 name;
  if (p && p->has_file && p->file_name[0]) {
    std::copy(p->file_name, p->file_name + p->file_name[0] + 1, name);
  } else {
    GetIndString(name, res::string_list::message, res::message::untitled);
  }
  char text[256];
  // A Pascal string holds at most 255 characters, so the text and its terminating zero fit in 256
  // bytes.
  std::copy(name + 1, name + 1 + name[0], text);
  text[name[0]] = 0;
  ASI_SETPRINTFILENAME(text);
}

}  // namespace

// PrValidate answers true when it had to change the record, so true here means the record was
// already valid.
Boolean validate_print_record(THPrint record) { return !PrValidate(record); }

void init_print_record() {
  PrOpen();
  if (PrError() == 0) validate_or_make();
  PrClose();
}

void page_setup() {
  PrOpen();
  if (PrError() != 0) {
    show_message(res::message::page_not_set_up);
    PrClose();
    return;
  }
  validate_or_make();
  if (print_settings.record) {
    modal_dialog_running = 1;
    PrStlDialog(print_settings.record);
    modal_dialog_running = 0;
  }
  PrClose();
}

Boolean print_selection_only(PictureRecord* picture) {
  Boolean rectangular = false, floater = false;
  // A floating selection does not count, so the whole picture is printed in that case.
  return picture && get_selection_kind(picture, &rectangular, &floater) && !floater;
}

void compute_print_placement(PictureRecord* picture, Boolean selection_only, SInt16 method, const TPrint& record,
                             PrintPlacement* out) {
  PrintPlacement& g = *out;
  g.page = record.prInfo.rPage;
  g.h_resolution = SInt16(valid_resolution(record.prInfo.iHRes));
  g.v_resolution = SInt16(valid_resolution(record.prInfo.iVRes));
  g.image_rect = selection_only ? picture->selection_rect : Rect{0, 0, picture->height, picture->width};
  // The selection is kept within the picture.
  g.image_rect.top = std::max<SInt16>(g.image_rect.top, 0);
  g.image_rect.left = std::max<SInt16>(g.image_rect.left, 0);
  g.image_rect.bottom = std::min(g.image_rect.bottom, picture->height);
  g.image_rect.right = std::min(g.image_rect.right, picture->width);
  // A selection left empty by the clamping falls back to the whole picture, so rows and columns
  // are not zero for a picture that has pixels.
  if (g.image_rect.bottom <= g.image_rect.top || g.image_rect.right <= g.image_rect.left)
    g.image_rect = Rect{0, 0, picture->height, picture->width};
  g.rows = g.image_rect.bottom - g.image_rect.top;
  g.columns = g.image_rect.right - g.image_rect.left;
  const double page_h = g.page.bottom - g.page.top, page_w = g.page.right - g.page.left;
  if (print_settings.fit_to_page) {
    const double mv = method == kPrintSeparations ? 2.0 : 0.0, mh = method == kPrintSeparations ? 1.5 : 0.0;
    // Scale is in inches per pixel, and the tighter direction wins. On an 8 by 10 inch page, 1000
    // by 1000 pixels give 0.008 * 0.995 = 0.00796, or 2388 dots at 300 dots per inch. Separations
    // first give up 2 inches of height and 1.5 of width for their marks.
    g.scale = std::min((page_h / g.v_resolution - mv) / g.rows, (page_w / g.h_resolution - mh) / g.columns) * 0.995;
    // Margins larger than the page make the scale negative; the picture's own resolution is used
    // instead.
    if (!(g.scale > 0)) g.scale = 1.0 / valid_resolution(picture->pixels_per_unit);
  } else {
    g.scale = 1.0 / valid_resolution(picture->pixels_per_unit);
  }
  g.v_dots_per_pixel = g.v_resolution * g.scale;
  g.h_dots_per_pixel = g.h_resolution * g.scale;
  g.height = rounded(g.rows * g.v_dots_per_pixel);
  g.width = rounded(g.columns * g.h_dots_per_pixel);
  // Negative when the image is wider than the page, so it is cut equally on both sides.
  g.left = SInt32(page_w - g.width) / 2;
  g.top = SInt32(page_h - g.height) / 2;
  // Plates keep 0.6 inch free at the left and one inch below. At 300 dots per inch, a 2500-dot
  // image on a 3000-dot page would be centred at 250 but is moved up to 200.
  if (method == kPrintSeparations) {
    g.left = std::max(g.left, rounded(0.6 * g.h_resolution));
    g.top = std::min(g.top, SInt32(page_h) - g.height - SInt32(g.v_resolution));
  }
}

Boolean print_pages(Boolean selection_only, SInt16 plate, Boolean first_plate, SInt16 title_message) {
  PictureRecord* picture = current_picture;
  THPrint record = print_settings.record;
  if (!picture || !record || !*record || !print_port) return false;
  const UInt8 device = print_device_kind();
  cancel_requested = false;
  // Sized for the full picture width even when a selection is printed, plus 16 spare bytes. Each
  // exit below has to dispose of it.
  auto* row = reinterpret_cast<UInt32*>(NewPtr(Size(picture->width) * 4 + 16));
  if (!row) {
    show_message(res::message::out_of_memory);
    return false;
  }
  PrintPlacement g;
  compute_print_placement(picture, selection_only, job_method, **record, &g);
  const SInt32 page_w = g.page.right - g.page.left, page_h = g.page.bottom - g.page.top;
  // All plates share one placement, so the question about fitting is asked for the first only.
  if (job_method != kPrintSeparations || first_plate) {
    const bool fits = g.width <= page_w && g.height <= page_h;
    bool marks_fit = true;
    if (job_method == kPrintSeparations)
      marks_fit = g.left + g.width + rounded(0.6 * g.h_resolution) <= page_w && g.top - g.v_resolution >= 0;
    SInt16 message = 0;
    if (!fits) message = res::message::picture_cut_off;
    else if (!marks_fit) message = res::message::marks_cut_off;
    if (message && show_message_or_cancel(message) == 2) {
      // Setting this as well as returning false keeps print_document from printing the spool file.
      cancel_requested = true;
      DisposePtr(reinterpret_cast<Ptr>(row));
      return false;
    }
  }
  Str255 title;
  GetIndString(title, res::string_list::message, title_message);
  begin_progress_mode(title, false);
  ASI_ABORTTOTOP();
  show_watch_cursor();
  const bool no_bands = (preferences.preference_options & kPrefNoBands) != 0;
  const bool bitmap = job_method == kPrintGdi;
  SInt32 band_count = 1;
  bool page_has_room = true;
  if (bitmap && !no_bands) {
    ASI_PROPENPAGEBAND(print_port, true);
    Rect band;
    SInt16 kind = ASI_BANDINFO(print_port, &band);
    // A first band covering the whole page sets the count passed to print_bitmap_page to 2 instead
    // of 1.
    if (band.top == g.page.top && band.left == g.page.left && band.bottom == g.page.bottom &&
        band.right == g.page.right)
      band_count = 2;
    // Bands that take no graphics are skipped; the error test stops the loop if the printer fails
    // meanwhile.
    while (kind == kBandNoGraphics && PrError() == 0) {
      ASI_PROPENPAGEBAND(print_port, false);
      kind = ASI_BANDINFO(print_port, &band);
    }
    page_has_room = kind == kBandGraphics;
  } else {
    PrOpenPage(print_port, nullptr);
  }
  TGetRotnBlk rotation;
  rotation.iOpCode = getRotnOp;
  rotation.hPrint = record;
  PrGeneral(reinterpret_cast<Ptr>(&rotation));
  if (PrError() == 0 && page_has_room) {
    if (bitmap) {
      print_bitmap_page(print_port, g, picture, !no_bands, band_count);
    } else if (device == kPrDevPostScript) {
      // Pages that are not separations arrive with plate -1 or -2, which is raised to 0 here.
      PostScriptPage page{picture, job_method, SInt16(std::max<SInt16>(plate, 0)), page_h, g.columns, g.rows,
                          g.h_dots_per_pixel, g.v_dots_per_pixel, g.left, g.top, g.width, g.height, g.image_rect,
                          g.h_resolution, g.v_resolution, row};
      // The floater row buffer has to exist while the page's rows are produced, so it is held just
      // around that call.
      if (alloc_floater_row_buffer(picture)) {
        print_postscript_page(page);
        free_floater_row_buffer();
      } else {
        show_message(res::message::out_of_memory);
      }
    } else {
      show_message(res::message::page_not_set_up);
    }
  }
  PrClosePage(print_port);
  end_progress();
  // Read after the page is closed, so an error raised by closing counts too.
  const SInt16 error = PrError();
  if (error != 0 && error != iPrAbort && !cancel_requested) show_message(res::message::picture_not_printed);
  // An abort from the printer side is treated like the user's cancel: no message, no further
  // plates, no spool printing.
  if (error == iPrAbort) cancel_requested = true;
  DisposePtr(reinterpret_cast<Ptr>(row));
  SetCursor(&qd.arrow);
  if (cancel_requested) return false;
  return error == 0;
}

void print_document(Boolean show_job_dialog, Boolean selection_only) {
  PictureRecord* picture = current_picture;
  if (!picture) return;
  name_the_job(picture);
  PrOpen();
  if (PrError() != 0) {
    show_message(res::message::page_not_set_up);
    PrClose();
    return;
  }
  validate_or_make();
  THPrint record = print_settings.record;
  if (!record) {
    show_message(res::message::out_of_memory);
    PrClose();
    return;
  }
  if (show_job_dialog) {
    const bool postscript = print_device_kind() == kPrDevPostScript;
    // Sets a method that suits the device before the job dialog opens: bitmap for other printers,
    // colour PostScript in place of bitmap for a PostScript one.
    if (!postscript) print_settings.method = kPrintGdi;
    else if (print_settings.method == kPrintGdi) print_settings.method = kPrintColourPostScript;
    modal_dialog_running = 1;
    const Boolean confirmed = PrJobDialog(record);
    modal_dialog_running = 0;
    if (!confirmed || PrError() != 0) {
      PrClose();
      return;
    }
  }
  job_method = print_settings.method;
  const UInt16 options = preferences.preference_options;
  // The no-trimming bit wins: options of 0x3 have both bits set and do not trim.
  const bool trimmed = (options & kPrefTrimForPrinting) && !(options & kPrefNoTrimming);
  if (trimmed) trim_tile_pool_for_document();
  TGnlData draft;
  // Draft bits go with banded bitmap printing; the PostScript methods and unbanded bitmaps turn
  // them off.
  draft.iOpCode = job_method == kPrintGdi && !(options & kPrefNoBands) ? draftBitsOp : noDraftBitsOp;
  draft.hPrint = record;
  PrGeneral(reinterpret_cast<Ptr>(&draft));
  Boolean tables_loaded_here = false;
  bool tables = true;
  if (job_method == kPrintSeparations && !ensure_print_separation(&tables_loaded_here)) {
    show_message(res::message::out_of_memory);
    tables = false;
  }
  cancel_requested = false;
  if (tables) {
    GrafPtr saved;
    // Opening the document makes the printer port current, so the caller's port is saved here and
    // restored after the document closes.
    GetPort(&saved);
    print_port = PrOpenDoc(record, nullptr, nullptr);
    if (!print_port || PrError() != 0) {
      if (print_port) PrCloseDoc(print_port);
      show_message(res::message::picture_not_printed);
    } else {
      switch (job_method) {
        case kPrintSeparations: {
          static const SInt16 titles[4] = {res::message::cyan_plate, res::message::magenta_plate,
                                           res::message::yellow_plate, res::message::black_plate};
          for (SInt16 plate = 0; plate < 4; ++plate)
            if (!print_pages(selection_only, plate, plate == 0, titles[plate])) break;
          break;
        }
        case kPrintGreyPostScript: print_pages(selection_only, -2, true, res::message::printing_picture); break;
        default: print_pages(selection_only, -1, true, res::message::printing_picture); break;
      }
      // Reached after a cancel or failed page as well, since an opened document must be closed.
      PrCloseDoc(print_port);
    }
    print_port = nullptr;
    SetPort(saved);
    // A spooled job has only been written to a file so far; PrPicFile prints it, and must wait
    // until the document is closed.
    if ((**record).prJob.bJDocLoop == bSpoolLoop && PrError() == 0 && !cancel_requested) {
      TPrStatus status;
      PrPicFile(record, nullptr, nullptr, nullptr, &status);
    }
  }
  PrClose();
  // Skipped when the tables could not be had, as there is nothing to release.
  if (tables) release_print_separation(tables_loaded_here);
  if (trimmed) refill_tile_pool();
}
