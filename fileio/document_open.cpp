/*
 * Reads a picture file into a new record, then either opens it in a window of its own or moves its
 * contents into the current document. The file's Finder type, not its name, picks the reader, and
 * main_file_stream is bound to the open file with its error cleared before a reader runs. Opening
 * and reverting both go through read_document_file. A revert keeps the document's own record and
 * window and exchanges what the record holds, so a failed read leaves the document as it was.
 */
#include "fileio/document_open.h"
#include "fileio/format_readers.h"

#include <cstring>

#include "fileio/document_files.h"
#include "fileio/file_dialogs.h"
#include "fileio/file_streams.h"
#include "fileio/riff_file.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/undo_level.h"
#include "platform/base/errors.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "picture/picture_recording.h"
#include "resources/resource_ids.h"
#include "shell/framework/cursor_globals.h"
#include "picture/picture_clients.h"
#include "shell/framework/messages.h"

namespace {

constexpr UInt32 kProgramPaperColor = 0x00FFFFFF;

// The new-picture defaults' paper colour ('NEWP' 0 of the settings file,
// the long at 18), else the program's own.
UInt32 default_paper_color() {
  Handle h = GetResource(FOURCC("NEWP"), 0);
  // The long fills bytes 18 to 21, so a shorter resource cannot supply it and the program's white
  // is used.
  if (h != nullptr && *h != nullptr && GetHandleSize(h) >= 22) {
    UInt32 v;
    std::memcpy(&v, *h + 18, 4);  // machine order after the resource byte-order hook
    return v;
  }
  return kProgramPaperColor;
}

PictureRecord* read_foreign_format(const FSSpec* file, SInt16 format) {
  switch (format) {
    case kFormatTiff: return read_tiff(file, false);
    case kFormatPict: return read_pict_file(file, false);
    case kFormatPhotoshop: return read_psd_file(file, false, true);
    case kFormatPhotoshopResource: return read_psd_file(file, false, false);
    case kFormatBmp: return read_bmp_file(file, false);
    case kFormatPcx: return read_pcx_file(file, false);
    case kFormatTarga: return read_targa_file(file, false);
    default: return nullptr;  // a type not in the table reads nothing
  }
}

// Moves every node of list `from` to the empty list `to`.
void move_list(ListHead* from, ListHead* to) {
  list_init(to);
  if (from->next == nullptr) return;
  while (!list_is_empty(from)) {
    ListHead* n = from->next;
    list_unlink(n);
    // Inserting after to->prev, the last node, keeps the nodes in their order.
    list_insert_after(to->prev, n);
  }
}

// The nodes are relinked one by one because the end nodes' links lead back to their list head;
// swapping the two heads' values would leave those links pointing at the wrong record. Each target
// is already empty when its turn comes: t at first, then a, then b.
void swap_lists(ListHead* a, ListHead* b) {
  ListHead t;
  move_list(a, &t);
  move_list(b, a);
  move_list(&t, b);
}

void swap_grids(PictureRecord* a, PictureRecord* b, TileGrid PictureRecord::*grid) {
  std::swap(a->*grid, b->*grid);
  // A grid keeps its owner, so after the swap each must be pointed at its new record; a grid
  // without entries is passed over.
  if ((a->*grid).entries != nullptr) set_tile_grid_owner(&(a->*grid), a);
  if ((b->*grid).entries != nullptr) set_tile_grid_owner(&(b->*grid), b);
}

// The document takes everything the file gave `fresh`; `fresh` leaves with
// the document's old contents and is disposed.
void adopt_picture_contents(PictureRecord* doc, PictureRecord* fresh) {
  clear_undo();
  swap_grids(doc, fresh, &PictureRecord::pixel_grid);
  swap_grids(doc, fresh, &PictureRecord::wet_grid);
  swap_grids(doc, fresh, &PictureRecord::undo_grid);
  swap_lists(&doc->floaters, &fresh->floaters);
  swap_lists(&doc->outlines, &fresh->outlines);
  swap_lists(&doc->annotations, &fresh->annotations);
  std::swap(doc->height, fresh->height);
  std::swap(doc->width, fresh->width);
  doc->wet_layer_on = fresh->wet_layer_on;
  doc->wet_layer_painted = fresh->wet_layer_painted;
  doc->wet_rect = fresh->wet_rect;
  // The fresh record now holds the document's old wet grid, so its flag must follow that grid and
  // no longer the file's.
  fresh->wet_layer_on = fresh->wet_grid.entries != nullptr;
  doc->save_uncompressed = fresh->save_uncompressed;
  doc->pixels_per_unit = fresh->pixels_per_unit;
  doc->resolution_unit = fresh->resolution_unit;
  doc->codec_parameter = fresh->codec_parameter;
  doc->codec_method = fresh->codec_method;
  doc->file_format = fresh->file_format;
  doc->picture_paper_color = fresh->picture_paper_color;
  doc->current_floater = fresh->current_floater;
  doc->floater_selected = fresh->floater_selected;
  doc->selection_rect = fresh->selection_rect;
  doc->selection_window_rect = fresh->selection_window_rect;
  doc->mask_from_outlines = fresh->mask_from_outlines;
  doc->mask_made_otherwise = fresh->mask_made_otherwise;
  doc->frisket_display_on = fresh->frisket_display_on;
  doc->outlines_changed = true;
  doc->changed = false;
  // This floater now sits in the document's list; the fresh record must not keep a pointer to it
  // when it is disposed.
  fresh->current_floater = nullptr;
  dispose_picture_record(fresh);
}

PictureRecord* read_given_file(const FSSpec* file) {
  SInt16 ref = 0;
  OSErr err = HOpen(file->vRefNum, file->parID, file->name, fsRdPerm, &ref);
  if (err != noErr) {
    show_message(err == tmfoErr ? res::message::disk_full : res::message::file_not_opened_for_writing);
    return nullptr;
  }
  FInfo info{};
  (void)HGetFInfo(file->vRefNum, file->parID, file->name, &info);
  SInt16 format = format_from_file_type(info.fdType);
  stream_bind_file(&main_file_stream, ref, file->vRefNum);
  // An error left by an earlier file would otherwise be reported against this one.
  main_file_stream.sticky_error = noErr;
  show_watch_cursor();
  PictureRecord* p = nullptr;
  if (format == kFormatNative) {
    p = read_riff_file(file, false);
  } else if (format != 0) {
    p = read_foreign_format(file, format);
  }
  FSClose(ref);
  show_arrow_cursor();
  if (p == nullptr) return nullptr;
  p->file_format = format;
  if (p->pixels_per_unit == 0) p->pixels_per_unit = 72.0f;
  OSErr sticky = main_file_stream.sticky_error;
  // Running into the end of the file is passed over in silence; another error shows a message, yet
  // the picture is still returned.
  if (sticky != noErr && sticky != eofErr) show_message(res::message::file_not_opened_for_writing);
  return p;
}

}  // namespace

PictureRecord* read_document_file(const FSSpec* file, Boolean into_current) {
  FSSpec chosen;
  if (file == nullptr) {
    if (!run_open_dialog(&chosen)) return nullptr;
    file = &chosen;
  }
  PictureRecord* doc = into_current ? current_picture : nullptr;
  if (into_current && doc == nullptr) return nullptr;
  PictureRecord* p = read_given_file(file);
  if (p == nullptr) return nullptr;
  // Done before the contents are adopted, so a reverted document gets the default as well.
  if (p->picture_paper_color == kNoPaperColor) p->picture_paper_color = default_paper_color();
  if (!into_current) {
    p->has_file = true;
    return p;
  }
  adopt_picture_contents(doc, p);
  if (doc->file_format != kFormatNative) {
    doc->mask_from_outlines = false;
    doc->frisket_display_on = false;
  }
  if (doc->window != nullptr) document_changed();
  return doc;
}

Boolean open_document_file(const FSSpec* file, UInt32 paperColor) {
  // The answer does not matter here: the document itself is opened whether or not a leftover was
  // found.
  if (file) (void)keep_unfinished_save(file->vRefNum, file->parID, file->name);
  PictureRecord* p = read_document_file(file, false);
  if (p == nullptr) return false;
  // A file with no paper colour of its own takes the caller's.
  if (p->file_format != kFormatNative && paperColor != kNoPaperColor) p->picture_paper_color = paperColor;
  if (!document_window_opener.ask(false, p)) return false;
  record_open(p->file_name);
  return true;
}

Boolean revert_document() {
  PictureRecord* doc = current_picture;
  // A document that has no file has nothing to go back to.
  if (doc == nullptr || !doc->has_file) return false;
  FSSpec spec = picture_file_spec(doc);
  return read_document_file(&spec, true) != nullptr;
}

