/*
 * Saves documents in the format their record names, asks for a name where one is needed, and makes
 * clones. Writers take the destination from the picture record itself, so Save As puts the chosen
 * name, folder and format into the record before writing and restores the old ones when the write
 * fails. Save turns to Save As for a picture without a file of its own, and also after a failed
 * write. A clone is either a flattened copy in a new record or another file opened beside the
 * source; in both cases the source is noted first, while it is still the current picture.
 */
#include "fileio/document_files.h"

#include <cctype>
#include <cstring>

#include "brush/clone_state.h"
#include "brush/wet_paint.h"
#include "fileio/document_open.h"
#include "picture/floater_walk.h"
#include "picture/tile_spans.h"
#include "platform/memory/memory.h"
#include "picture/picture_recording.h"
#include "picture/picture_clients.h"
#include "resources/resource_ids.h"
#include "shell/framework/progress.h"
#include "fileio/file_dialogs.h"
#include "fileio/format_writers.h"
#include "fileio/riff_file.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/resources.h"
#include "shell/framework/messages.h"
#include "shell/framework/strings.h"

namespace {

constexpr SInt16 kCloneOpenModifier = 0x100;
constexpr SInt16 kDryWetAlert = 54;

bool starts_with(ConstStringPtr s, ConstStringPtr prefix) {
  // An empty prefix matches nothing; without that test it would match every name, and is_untitled
  // would send every save to the dialog.
  return prefix[0] > 0 && s[0] >= prefix[0] && std::memcmp(s + 1, prefix + 1, prefix[0]) == 0;
}

bool is_untitled(const PictureRecord* p) {
  Str255 untitled, prefix;
  GetIndString(untitled, res::string_list::message, res::message::untitled);
  GetIndString(prefix, res::string_list::message, res::message::untitled_prefix);
  // Clones count as untitled too, since clone_picture starts their names with this prefix.
  return equal_pstrings(p->file_name, untitled) || starts_with(p->file_name, prefix);
}

bool has_wet_paint(const PictureRecord* p) { return p->wet_layer_on && p->wet_grid.entries != nullptr; }

// Alert 54 for a format that cannot keep wet paint: 1 dries it and goes on.
bool dry_before_foreign_save(PictureRecord* p, SInt16 format) {
  if (format == kFormatNative || !has_wet_paint(p)) return true;
  // Refusing ends the save before anything is written. Accepting changes the document itself, so
  // it stays dry even if the write then fails.
  if (CautionAlert(kDryWetAlert, nullptr) != 1) return false;
  dry_wet_layer(p);
  return true;
}

// Each writer shows its own failure.
SInt16 write_in_format(PictureRecord* p, SInt16 format, Boolean with_mask) {
  switch (format) {
    case kFormatNative: return save_riff_file(p);
    case kFormatTiff: return write_tiff(p);
    case kFormatPict: return write_pict_file(p);
    case kFormatPhotoshop: return write_psd_file(p, with_mask, true);
    case kFormatPhotoshopResource: return write_psd_file(p, with_mask, false);
    case kFormatBmp: return write_bmp_file(p);
    case kFormatPcx: return write_pcx_file(p);
    case kFormatTarga: return write_targa_file(p);
    case kFormatEps: return write_eps_file(p);
    // Writers answer 0 for success, so an unknown code counts as a failed write and save_document
    // goes on to the dialog.
    default: return 1;
  }
}

const char* format_extension(SInt16 format) {
  switch (format) {
    case kFormatNative: return ".RIF";
    case kFormatTiff: return ".TIF";
    case kFormatPict: return ".PCT";
    case kFormatPhotoshop: return ".PSD";
    case kFormatBmp: return ".BMP";
    case kFormatPcx: return ".PCX";
    case kFormatTarga: return ".TGA";
    case kFormatEps: return ".EPS";
    default: return "";
  }
}

void default_save_name(const PictureRecord* p, SInt16 format, Str255 out) {
  Str255 untitled, prefix;
  GetIndString(untitled, res::string_list::message, res::message::untitled);
  GetIndString(prefix, res::string_list::message, res::message::untitled_prefix);
  // A prefixed name is shortened to the prefix's first character, an underscore and the rest: were
  // the prefix "Copy ", the name "Copy Sky" would be offered as "C_Sky".
  if (starts_with(p->file_name, prefix)) {
    out[0] = 0;
    out[++out[0]] = prefix[1];
    out[++out[0]] = '_';
    for (int i = prefix[0] + 1; i <= p->file_name[0]; i++) out[++out[0]] = p->file_name[i];
  } else if (equal_pstrings(p->file_name, untitled)) {
    copy_pstring(out, untitled);
    const char* ext = format_extension(format);
    for (; *ext && out[0] < 255; ext++) out[++out[0]] = UInt8(*ext);
  } else {
    copy_pstring(out, p->file_name);
  }
}

}  // namespace

// EPS has no case here: it can be written, but no type leads to kFormatEps, so read_given_file
// never reads one.
SInt16 format_from_file_type(OSType type) {
  switch (type) {
    case FOURCC("RIFF"): return kFormatNative;
    case FOURCC("TIFF"): return kFormatTiff;
    case FOURCC("PICT"): return kFormatPict;
    case FOURCC("8BPS"): return kFormatPhotoshop;
    case FOURCC("8BIM"): return kFormatPhotoshopResource;
    case FOURCC("BMP "): return kFormatBmp;
    case FOURCC("PCX "): return kFormatPcx;
    case FOURCC("TPIC"): return kFormatTarga;
    default: return 0;
  }
}

SInt16 format_from_extension(ConstStringPtr name) {
  static const struct {
    const char* ext;
    SInt16 format;
  } kExtensions[] = {{"rif", kFormatNative}, {"tif", kFormatTiff}, {"pct", kFormatPict},
                     {"bmp", kFormatBmp},    {"pcx", kFormatPcx},  {"tga", kFormatTarga},
                     {"eps", kFormatEps},    {"psd", kFormatPhotoshop}};
  const int n = name[0];
  // A dot counts only with three characters after it, and just those three are compared, so
  // "sky.tiff" is TIFF. An unknown extension does not end the search: "sky.old.bmp" passes over
  // "old" and gives BMP, while "sky.tif.psd" stops at TIFF.
  for (int i = 1; i + 3 <= n; i++) {
    if (name[i] != '.') continue;
    char e[3] = {char(std::tolower(name[i + 1])), char(std::tolower(name[i + 2])), char(std::tolower(name[i + 3]))};
    for (const auto& x : kExtensions)
      if (std::memcmp(e, x.ext, 3) == 0) return x.format;
  }
  return -1;
}

Boolean save_document(PictureRecord* picture, Boolean force_dialog) {
  if (picture == nullptr) return false;
  if (force_dialog || is_untitled(picture) || !picture->has_file) return save_document_as(picture);
  if (!dry_before_foreign_save(picture, picture->file_format)) return false;
  // The dialog gives the user another place or format to try when the document's own file could
  // not be written.
  if (write_in_format(picture, picture->file_format, false) != 0) return save_document_as(picture);
  picture->has_file = true;
  picture->changed = false;
  return true;
}

Boolean save_document_as(PictureRecord* picture) {
  if (picture == nullptr) return false;
  SaveDialogState& s = save_dialog_state;
  const SInt16 kept_format = picture->file_format;
  s = SaveDialogState{picture, picture->file_format, picture->save_uncompressed, true, true};
  for (;;) {
    Str255 name;
    default_save_name(picture, s.format, name);
    FSSpec chosen;
    if (!run_save_dialog(name, &chosen, picture)) {
      picture->file_format = kept_format;
      return false;
    }
    // The extension of the chosen name decides the format, whatever s.format says; a name without
    // a known one brings the dialog back.
    SInt16 format = format_from_extension(chosen.name);
    if (format < 0) {
      show_message(res::message::not_a_valid_value);
      continue;
    }
    if (!dry_before_foreign_save(picture, format)) return false;
    // The document keeps its name and format until the new file is written.
    const FSSpec old = picture_file_spec(picture);
    const SInt16 old_format = picture->file_format;
    const Boolean old_uncompressed = picture->save_uncompressed;
    picture->save_uncompressed = s.uncompressed;
    picture->file_format = format;
    // create_document_file takes the volume, folder and name from the record, so they must be in
    // place before the writer runs.
    picture->file_volume = chosen.vRefNum;
    picture->file_directory = chosen.parID;
    std::memcpy(picture->file_name, chosen.name, size_t(chosen.name[0]) + 1);
    if (write_in_format(picture, format, s.save_mask) == 0) {
      picture->has_file = true;
      picture->changed = false;
      return true;
    }
    // After a failed write the record names its old file again, and the loop shows the dialog once
    // more.
    picture->file_volume = old.vRefNum;
    picture->file_directory = old.parID;
    std::memcpy(picture->file_name, old.name, size_t(old.name[0]) + 1);
    picture->file_format = old_format;
    picture->save_uncompressed = old_uncompressed;
  }
}

namespace {

// Must run while the source is still current_picture, so clone_picture calls it before a new
// window is opened.
void make_current_the_clone_source() {
  clone_source_picture = current_picture;
  clone_source_set = true;
  clone_offset_pending = true;
  clone_offset = Point{0, 0};
  clone_base_offset = Point{0, 0};
}

}  // namespace

void clone_picture(SInt16 modifiers, const FSSpec* file) {
  PictureRecord* src = current_picture;
  if (src == nullptr || current_picture_window == nullptr) return;
  if (modifiers & kCloneOpenModifier) {
    make_current_the_clone_source();
    // Recorded only when the opening really brought a different picture to the front.
    if (open_document_file(file, kNoPaperColor) && current_picture != nullptr && current_picture != src)
      record_clone_open(current_picture->file_name);
    return;
  }
  // The name: the clone prefix and the picture's name, cut to 29 characters
  // with an ellipsis in the last place.
  Str255 name;
  GetIndString(name, res::string_list::message, res::message::untitled_prefix);
  append_pstring(name, src->file_name);
  // A name of 35 characters keeps its first 28 and gets the ellipsis as its 29th.
  if (name[0] > 29) {
    name[0] = 29;
    name[29] = 0xC9;
  }
  make_current_the_clone_source();
  FSSpec spec{};
  spec.vRefNum = src->file_volume;
  spec.parID = src->file_directory;
  std::memcpy(spec.name, name, size_t(name[0]) + 1);
  PictureRecord* copy = new_picture_record(src->height, src->width, &spec);
  if (copy == nullptr) {
    show_message(res::message::no_memory_to_resize);
    return;
  }
  copy->save_uncompressed = src->save_uncompressed;
  copy->codec_parameter = src->codec_parameter;
  copy->codec_method = 7;
  copy->pixels_per_unit = src->pixels_per_unit;
  copy->resolution_unit = src->resolution_unit;
  copy->file_format = src->file_format;
  copy->picture_paper_color = src->picture_paper_color;
  UInt32* row = reinterpret_cast<UInt32*>(NewPtr(SInt32(src->width) * 4));
  // When the floater buffer cannot be had, the row already allocated must still be freed.
  if (row == nullptr || !alloc_floater_row_buffer(src)) {
    if (row) DisposePtr(reinterpret_cast<Ptr>(row));
    show_message(res::message::out_of_memory);
    dispose_picture_record(copy);
    return;
  }
  Str255 title;
  GetIndString(title, res::string_list::message, res::message::writing_picture);
  begin_progress(title);
  bool ok = true;
  for (SInt32 y = 0; y < src->height && ok; y++) {
    ok = composite_floaters_into_row(src, y, 0, src->width, row);
    // The top byte is set whatever compositing left there: 0x00336699 is stored as 0xFF336699.
    for (SInt32 x = 0; x < src->width; x++) row[x] |= 0xFF000000u;
    ok = ok && tile_grid_write_row(&copy->pixel_grid, y, 0, src->width, row);
    // The full bar is 65535, so row 100 of 200 gives 32767. The 64-bit product matters beyond
    // 32768 rows, where (y + 1) * 65535 no longer fits a signed 32-bit value.
    update_progress(SInt32(int64_t(y + 1) * 65535 / src->height));
  }
  // Reached on success and failure alike, so the progress bar and both buffers are gone before ok
  // is looked at.
  end_progress();
  free_floater_row_buffer();
  DisposePtr(reinterpret_cast<Ptr>(row));
  if (!ok) {
    show_message(res::message::out_of_memory);
    dispose_picture_record(copy);
    return;
  }
  if (!document_window_opener.ask(false, copy)) return;
  // Only composited pixels were copied, not the source's outlines, so the copy starts with its
  // mask settings off.
  copy->mask_from_outlines = false;
  copy->mask_made_otherwise = false;
  copy->frisket_display_on = false;
  record_clone();
}
