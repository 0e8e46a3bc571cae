/*
 * Prints one page of a picture as PostScript text sent through the printer driver: colour, grey,
 * or one separation plate. print_postscript_page opens the text, sends the halftone screens and
 * the image set-up, then has send_rows composite, convert and send the pixels row by row as hex.
 * Annotations follow if shown, and separations also get registration marks and a caption with tint
 * patches. The order of the emitted lines is the program the printer runs, so it cannot be
 * shuffled. Cancelling travels through the shared cancel_requested.
 */
#include "fileio/postscript_page.h"

#include <algorithm>
#include <string>

#include "fileio/print_links.h"
#include "fileio/rgb_rows.h"
#include "picture/floater_walk.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/print/printing.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/messages.h"
#include "shell/framework/program_env.h"
#include "shell/framework/progress.h"

namespace ps = res::postscript;

namespace {

// Picture comments that bracket raw PostScript for the driver; each begin needs its end, on the
// failure path too.
constexpr SInt16 kPostScriptBegin = 190, kPostScriptEnd = 191;
constexpr OSType kScreenType = FOURCC("SCRE");

// Plate 3, black, gets a space, and so do the negative ids of the screens shared by all inks.
char plate_letter(SInt16 id) { return id == 0 ? 'C' : id == 1 ? 'M' : id == 2 ? 'Y' : ' '; }

// The screen resources of a screen kind: first and last id.
void screen_ids(SInt16 kind, SInt16 method, SInt16 plate, SInt16* first, SInt16* last) {
  // The shared screens have one negative id each, the per-ink ones 0 to 3. Only colour output
  // needs all four at once; separation plate 2 gives 2 to 2, and grey output takes black's 3.
  switch (kind) {
    case kScreenSquares: *first = *last = -3; return;
    case kScreenLines: *first = *last = -2; return;
    case kScreenPerInk:
      if (method == kPrintColourPostScript) {
        *first = 0;
        *last = 3;
      } else {
        *first = *last = method == kPrintSeparations ? plate : 3;
      }
      return;
    default: *first = *last = -1; return;
  }
}

std::string pascal_text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string message_text(SInt16 n) {
  Str255 s;
  // Emptied first, so that a string left unfilled reads as empty text.
  s[0] = 0;
  GetIndString(s, res::string_list::message, n);
  return pascal_text(s);
}

std::string file_name_of(PictureRecord* p) {
  return p->has_file && p->file_name[0] ? pascal_text(p->file_name) : message_text(res::message::untitled);
}

}  // namespace

Boolean screen_resource_exists(SInt16 id) {
  Handle h = GetResource(kScreenType, id);
  if (h) ReleaseResource(h);
  return h != nullptr;
}

void emit_screen_resource(SInt16 id, PostScriptLineWriter put) {
  Handle h = GetResource(kScreenType, id);
  if (!h || !*h) return;
  // Copied before the release, since the handle's bytes must not be used after it.
  const std::string text(*h, size_t(GetHandleSize(h)));
  ReleaseResource(h);
  size_t start = 0;
  // The last line needs no closing return. For "a\rb", of size 3, the starts are 0 and 2, and the
  // next one, 4, ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // The writer takes zero-terminated text and would cut a line at an inner zero byte, so such a
    // line is dropped whole.
    if (!line.empty() && line.find('\0') == std::string::npos) put(line.c_str());
    start = end + 1;
  }
}

// Sends the spot functions first and then the frequency and angle for each ink that uses them.
// Colour output sets four screens, the other methods one.
void emit_plate_screens(const ScreenTable& screens, SInt16 screen_kind, SInt16 method, SInt16 plate,
                        PostScriptLineWriter put) {
  // Brings frequencies to lines per inch: 40 per centimetre becomes 101.6.
  const double f = (screens.flags & kScreenPerCentimetre) ? 2.54 : 1.0;
  SInt16 first, last;
  screen_ids(screen_kind, method, plate, &first, &last);
  bool fallback = false;
  // All the ids are tested before the first line goes out. One missing screen of four switches
  // every ink to the round dots, so a page does not mix the two.
  for (SInt16 id = first; id <= last; ++id)
    if (!screen_resource_exists(id)) fallback = true;
  // A missing screen takes the round dots, and the letters go.
  if (fallback) first = last = -1;
  for (SInt16 id = first; id <= last; ++id) {
    emit_item(put, ps::spot_begin, {plate_letter(id)});
    emit_screen_resource(id, put);
    emit_item(put, ps::spot_end);
  }
  // A letter names an ink's own spot function, so letters are sent only when those functions were.
  // Black goes without one in every case.
  const bool letters = screen_kind == kScreenPerInk && !fallback;
  auto freq = [&](int ink) { return double(screens.frequency[ink]) * f; };
  auto angle = [&](int ink) { return double(screens.angle[ink]); };
  if (method == kPrintColourPostScript) {
    emit_item(put, ps::colour_screens_cm,
              {freq(0), angle(0), letters ? 'C' : ' ', freq(1), angle(1), letters ? 'M' : ' '});
    emit_item(put, ps::colour_screens_yk, {freq(2), angle(2), letters ? 'Y' : ' ', freq(3), angle(3)});
  } else if (method == kPrintSeparations) {
    // Keeps the index within the four table entries whatever plate number comes in.
    const int ink = std::clamp<int>(plate, 0, 3);
    emit_item(put, ps::one_screen, {freq(ink), angle(ink), letters && ink < 3 ? plate_letter(SInt16(ink)) : ' '});
  } else {
    emit_item(put, ps::one_screen, {freq(3), angle(3), ' '});
  }
}

// Draws a registration mark centred on x, y, with w and h as its full size. For w = 100 the thin
// cross reaches 50 each way, and the thick bars reach 20, the same 0.2 w that is given for the
// circle. The thin pen is set again at the end for what follows.
void draw_crop_marks(double x, double y, double w, double h, PostScriptLineWriter put) {
  emit_item(put, ps::mark_colour);
  emit_item(put, ps::mark_thin);
  emit_item(put, ps::line, {x - w / 2, y, x + w / 2, y});
  emit_item(put, ps::line, {x, y - h / 2, x, y + h / 2});
  emit_item(put, ps::circle, {x, y, 0.2 * w});
  emit_item(put, ps::mark_thick);
  emit_item(put, ps::line, {x - 0.2 * w, y, x + 0.2 * w, y});
  emit_item(put, ps::line, {x, y - 0.2 * h, x, y + 0.2 * h});
  emit_item(put, ps::mark_thin);
}

// The layout is 24 patches wide, four groups of six, with w and h the size of one patch. Every
// plate of a set must get the same x and y, because the groups are meant to fall beside and upon
// each other when the plates are laid together.
void draw_print_caption(SInt16 plate, double x, double y, double w, double h, const char* file_name,
                        const char* plate_label, PostScriptLineWriter put) {
  emit_item(put, ps::patch_width, {w});
  emit_item(put, ps::patch_height, {h});
  emit_item(put, ps::patch_proc);
  emit_item(put, ps::frame_proc);
  // Each plate's tints have a group to themselves. With w = 56.25, plate 2 starts 675 to the right
  // of x, clear of plates 0 and 1.
  const double xp = x + plate * 6 * w;
  const double tints[6] = {0, 0, 0.95, 0.75, 0.5, 0.25};
  for (int i = 0; i < 6; ++i) emit_item(put, ps::patch, {tints[i], xp + i * w, y});
  emit_item(put, ps::caption_font);
  emit_item(put, ps::caption_size);
  emit_item(put, ps::caption_colour);
  emit_item(put, ps::tint_label, {xp + 0.2 * w, y - 0.7 * h});
  // The second row has its bars at x, c1, c2 and c3, which the labels below call red, green, blue
  // and grey.
  const double r = y - h, c1 = x + 6 * w, c2 = x + 12 * w, c3 = x + 18 * w;
  // The three coloured plates each add a patch to the first three bars, so these mix their inks
  // once the plates are combined. The grey bar gets its patch from the black plate alone.
  switch (plate) {
    case 0:
      emit_item(put, ps::cyan_bar);
      emit_item(put, ps::bar_patch, {0.5, x, r});
      emit_item(put, ps::bar_patch, {0.5, c1, r});
      emit_item(put, ps::bar_patch, {0.55, c2, r});
      emit_item(put, ps::cyan_label);
      break;
    case 1:
      emit_item(put, ps::magenta_bar);
      emit_item(put, ps::bar_patch, {0.5, x, r});
      emit_item(put, ps::bar_patch, {0.5, c1, r});
      emit_item(put, ps::bar_patch, {0.45, c2, r});
      emit_item(put, ps::magenta_label);
      break;
    case 2:
      emit_item(put, ps::yellow_bar);
      emit_item(put, ps::bar_patch, {0.5, x, r});
      emit_item(put, ps::bar_patch, {0.4, c1, r});
      emit_item(put, ps::bar_patch, {0.35, c2, r});
      emit_item(put, ps::yellow_label);
      break;
    default:
      emit_item(put, ps::black_bar);
      emit_item(put, ps::bar_patch, {0.5, c3, r});
      emit_item(put, ps::black_label);
      break;
  }
  emit_item(put, ps::bar_separator, {c1, y - 2 * h});
  emit_item(put, ps::bar_separator, {c3, y - 2 * h});
  emit_item(put, ps::red_label, {x + 0.2 * w, y - 2.7 * h});
  emit_item(put, ps::green_label, {c1 + 0.2 * w, y - 2.7 * h});
  emit_item(put, ps::blue_label, {c2 + 0.2 * w, y - 2.7 * h});
  emit_item(put, ps::grey_label, {c3 + 0.2 * w, y - 2.7 * h});
  emit_item(put, ps::caption_at, {x + 0.2 * w, y + 0.3 * h});
  // One reading serves both strings, so date and time agree even at midnight.
  UInt32 now = 0;
  GetDateTime(&now);
  Str255 date, time;
  IUDateString(now, shortDate, date);
  IUTimeString(now, true, time);
  const std::string d = pascal_text(date), t = pascal_text(time);
  emit_item(put, ps::caption, {file_name, d.c_str(), t.c_str(), plate_label});
}

// Turns ink amounts into PostScript grey levels, where 0 is black: 255 becomes 0 and 55 becomes
// 200.
void invert_bytes(UInt8* bytes, SInt32 count) {
  for (SInt32 i = 0; i < count; ++i) bytes[i] = UInt8(255 - bytes[i]);
}

// The weights add up to 100, so white stays 255; pure red gives 7650 / 100 = 76. The top byte is
// ignored. The output may share the pixels' memory, as in send_rows: pixel i is read before byte i
// is written, and that byte never lies beyond it.
void luminance_bytes(const UInt32* pixels, UInt8* out, SInt32 count) {
  for (SInt32 i = 0; i < count; ++i) {
    const UInt32 p = pixels[i];
    out[i] = UInt8((30 * ((p >> 16) & 255) + 59 * ((p >> 8) & 255) + 11 * (p & 255)) / 100);
  }
}

namespace {

// The separation marks round the image's visible box.
void emit_marks(const PostScriptPage& g, const Rect& page) {
  // The marks go round the part of the image that is on the page, so an image running over the
  // edge has them placed from the page's edge.
  const double L = std::max<SInt32>(g.left, page.left), T = std::max<SInt32>(g.top, page.top);
  const double R = std::min<SInt32>(g.left + g.width, page.right), B = std::min<SInt32>(g.top + g.height, page.bottom);
  const double cx = (L + R) / 2, cy = (T + B) / 2;
  const double hin = g.h_resolution, vin = g.v_resolution;  // an inch in dots
  // At 300 dots an inch a mark is 112.5 dots across. Its centre lies one full size outside the
  // box, which leaves half a mark of space between them.
  const double w = 0.375 * hin, h = 0.375 * vin;
  draw_crop_marks(R + w, cy, w, h, put_postscript_line);
  draw_crop_marks(L - w, cy, w, h, put_postscript_line);
  draw_crop_marks(cx, T - h, w, h, put_postscript_line);
  static const SInt16 labels[4] = {res::message::cyan_plate, res::message::magenta_plate, res::message::yellow_plate,
                                   res::message::black_plate};
  const std::string name = file_name_of(g.picture), label = message_text(labels[std::clamp<int>(g.plate, 0, 3)]);
  // 24 patches of 0.1875 inch make 4.5 inches, so starting 2.25 inches left of the centre centres
  // the caption.
  draw_print_caption(g.plate, cx - 2.25 * hin, B + 0.75 * vin, 0.1875 * hin, 0.1875 * vin, name.c_str(),
                     label.c_str(), put_postscript_line);
  // The bottom edge has two marks instead of one, 2.625 inches from the centre, where they clear
  // the ends of the caption.
  draw_crop_marks(cx - 2.625 * hin, B + h, w, h, put_postscript_line);
  draw_crop_marks(cx + 2.625 * hin, B + h, w, h, put_postscript_line);
}

// The image rows; false when they stopped early.
bool send_rows(const PostScriptPage& g, const Rect& r) {
  // The row buffer serves as both input and output. It holds four bytes a pixel, and the results
  // need three or one.
  auto* bytes = reinterpret_cast<UInt8*>(g.row);
  const SInt32 columns = g.columns;
  for (SInt32 y = r.top; y < r.bottom; ++y) {
    if (!composite_floaters_into_row(g.picture, y, r.left, columns, g.row)) return false;
    SInt32 count = columns;
    if (g.method == kPrintColourPostScript) {
      // In place from the front: each pixel's three bytes land behind its own four.
      pixels_to_rgb_bytes(g.row, columns, bytes);
      count = columns * 3;
    } else if (g.method == kPrintSeparations) {
      print_plate_row(g.row, bytes, columns, g.plate);
      // The inversion comes before the transfer table, so that the table gets grey levels here as
      // it does in the luminance branch.
      invert_bytes(bytes, columns);
      apply_transfer_table(bytes, columns);
    } else {
      luminance_bytes(g.row, bytes, columns);
      apply_transfer_table(bytes, columns);
    }
    put_postscript_hex(bytes, count);
    const SInt16 error = PrError();
    // A cancel by the user and an abort from the driver end in the same flag. Other printer errors
    // stop the rows without setting it.
    if (user_cancelled() || error == iPrAbort) cancel_requested = true;
    if (cancel_requested || error != 0) return false;
    // Progress is a 16.16 fraction: row 50 of 200 gives 16384. The shift is done in 64 bits, as
    // 32768 rows would overflow 32.
    update_progress(SInt32((int64_t(y - r.top + 1) << 16) / std::max<SInt32>(1, g.rows)));
  }
  return true;
}

}  // namespace

// Returns false only when the PostScript text cannot be opened. A page whose rows stopped early
// still returns true, so a caller learns of a cancel from cancel_requested.
Boolean print_postscript_page(const PostScriptPage& g) {
  GrafPtr port;
  GetPort(&port);
  // The driver sets up its graphics and font state before the PostScript.
  PenSize(0, 0);
  MoveTo(0, 0);
  LineTo(1, 1);
  TextFont(20);
  TextSize(10);
  DrawChar(' ');
  PenSize(1, 1);
  PenNormal();
  PicComment(kPostScriptBegin, 0, nullptr);
  if (!open_postscript_text()) {
    PicComment(kPostScriptEnd, 0, nullptr);
    show_message(res::message::out_of_memory);
    return false;
  }
  // Without a port the page width is taken as 32000, wide enough that it hardly limits the marks.
  const Rect page = port ? port->portRect : Rect{0, 0, SInt16(g.page_height), 32000};
  emit_item(put_postscript_line, ps::page_begin, {int(g.page_height)});
  emit_item(put_postscript_line, ps::image_size, {int(g.columns), int(g.rows), g.h_dots_per_pixel, g.v_dots_per_pixel});
  emit_plate_screens(print_settings.screens, print_settings.screen_kind, g.method, g.plate, put_postscript_line);
  emit_item(put_postscript_line, g.method == kPrintColourPostScript ? ps::rgb_space : ps::grey_space);
  emit_item(put_postscript_line, ps::components, {g.method == kPrintColourPostScript ? 3 : 1});
  emit_item(put_postscript_line, ps::row_string);
  emit_item(put_postscript_line, ps::image_begin);
  emit_item(put_postscript_line, g.method == kPrintColourPostScript ? ps::rgb_image : ps::grey_image);
  emit_item(put_postscript_line, ps::place_proc);
  emit_item(put_postscript_line, ps::place, {int(g.left), int(g.top)});
  emit_item(put_postscript_line, ps::draw_image);
  // The result is not looked at: after an early stop the closing lines and the end comment still
  // go out.
  send_rows(g, g.image_rect);
  emit_item(put_postscript_line, ps::end_block);
  if (show_annotations) {
    // Where picture pixel 0, 0 would fall on the page, since the notes are placed from the whole
    // picture and not from the printed part. With left 300, a first column of 50 and 4 dots a
    // pixel, x0 is 100.
    const double x0 = g.left - g.image_rect.left * g.h_dots_per_pixel;
    const double y0 = g.top - g.image_rect.top * g.v_dots_per_pixel;
    emit_item(put_postscript_line, ps::notes_begin, {int(g.page_height), x0, y0});
    print_annotations_postscript(g.picture, put_postscript_line);
    emit_item(put_postscript_line, ps::notes_end, {x0, y0, int(g.page_height)});
    emit_item(put_postscript_line, ps::end_block);
  }
  if (g.method == kPrintSeparations) {
    emit_item(put_postscript_line, ps::begin_block);
    // The marks have a block of their own and are sent their screens and grey space again, not
    // relying on what the image block had set.
    emit_plate_screens(print_settings.screens, print_settings.screen_kind, g.method, g.plate, put_postscript_line);
    emit_item(put_postscript_line, ps::grey_space);
    emit_marks(g, page);
    emit_item(put_postscript_line, ps::end_block);
  }
  emit_item(put_postscript_line, ps::end_block);
  close_postscript_text();
  PicComment(kPostScriptEnd, 0, nullptr);
  return true;
}
