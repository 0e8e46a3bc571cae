// Playback of new, open, close and clone, the Edit commands, undo, tools,
// wet paint, the clone source, the portfolio and nested sessions.
#include <cstring>

#include "brush/clone_state.h"
#include "brush/wet_paint.h"
#include "fileio/document_files.h"
#include "fileio/document_open.h"
#include "picture/clipboard_commands.h"
#include "picture/floater_library_globals.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/portfolio_palette.h"
#include "picture/undo_level.h"
#include "platform/files/files.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/playback_shell_hooks.h"
#include "session/recording/playback_running.h"
#include "session/recording/session_library_files.h"
#include "session/recording/session_names.h"
#include "session/recording/session_opcodes.h"
#include "session/session_playback.h"
#include "session/session_reader.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/lists.h"
#include "shell/framework/program_env.h"
#include "shell/framework/program_hooks.h"
#include "shell/framework/strings.h"

namespace {

// A file of the program's folder, where sessions find the pictures they name.
void make_playback_file_ref(FSSpec* spec, ConstStringPtr name) {
  *spec = FSSpec{};
  // For a file that does not exist the call still fills in the spec and answers fnfErr, so a
  // missing picture comes to light when it is opened.
  FSMakeFSSpec(program_folder_volume, program_folder_dir_id, name, spec);
}

// When several open pictures share a title, the first in list order is taken; null means none has
// it.
PictureRecord* picture_titled(ConstStringPtr title) {
  ensure_open_pictures_list();
  // The list is circular with open_pictures itself as its end mark, so coming back to the head
  // ends the search. The null test covers a broken or unlinked chain.
  for (ListHead* l = open_pictures.next; l && l != &open_pictures; l = l->next) {
    PictureRecord* p = picture_of_link(l);
    if (equal_pstrings(p->file_name, title)) return p;
  }
  return nullptr;
}

bool play_new(PlaybackRun& run, PlaybackRecord& record) {
  SInt16 width, height, wunit, hunit, runit;
  double resolution;
  UInt32 paper;
  if (!record.s16(&width) || !record.s16(&height) || !record.real(&resolution) || !record.s16(&wunit) ||
      !record.s16(&hunit) || !record.s16(&runit) || !record.colour(&paper))
    return false;
  new_picture_requested(width, height, resolution, wunit, hunit, runit, paper);
  // The run's picture is refreshed after each handler that can change the current one; otherwise
  // it would go on naming the former picture.
  run.picture = current_picture;
  // From here on recorded points are used as they stand, since the handlers map coordinates just
  // while the mapping is active.
  playback_mapping.active = false;
  return true;
}

bool play_undo(PlaybackRun&, PlaybackRecord&) {
  undo_swap();
  return true;
}

// Serves six opcodes, told apart by the record header; there is no payload to read. Pasting into a
// new picture is the one case that updates the run's picture.
bool play_edit_command(PlaybackRun& run, PlaybackRecord& record) {
  PictureRecord* p = current_picture;
  switch (record.header().opcode) {
    case op_cut: cut_selection(p); break;
    case op_copy: copy_selection(p); break;
    case op_paste: paste_clipboard(); break;
    case op_clear: clear_selection(p); break;
    case op_paste_into_new_picture:
      paste_into_new_picture();
      run.picture = current_picture;
      break;
    case op_delete: selection_paper_fill_requested(p); break;
    default: break;
  }
  return true;
}

bool play_new_tool(PlaybackRun&, PlaybackRecord& record) {
  SInt16 tool;
  if (!record.s16(&tool)) return false;
  tool_chosen(tool);
  return true;
}

bool play_open(PlaybackRun& run, PlaybackRecord& record) {
  Str255 name;
  if (!record.file_name(name)) return false;
  FSSpec spec;
  make_playback_file_ref(&spec, name);
  // The opened document is given the paper colour of the picture in front, or white when no
  // picture is open.
  UInt32 paper = current_picture ? current_picture->picture_paper_color : 0x00FFFFFF;
  // A picture that cannot be opened ends the playback, since the records after it would act on
  // whichever picture happened to be current.
  if (!open_document_file(&spec, paper)) return cancel_playback();
  run.picture = current_picture;
  return true;
}

bool play_clone_open(PlaybackRun& run, PlaybackRecord& record) {
  Str255 name;
  if (!record.file_name(name)) return false;
  FSSpec spec;
  make_playback_file_ref(&spec, name);
  // The first argument is -1 together with a file here, and 0 without a file in play_clone.
  clone_picture(SInt16(0xFFFF), &spec);
  run.picture = current_picture;
  return true;
}

bool play_close(PlaybackRun& run, PlaybackRecord&) {
  // Tested before the close is requested, so a cancel leaves the picture open.
  if (user_cancelled()) return false;
  document_close_requested.ask(false, nullptr);
  // The closed picture's record must not stay in the run; the current picture after the close
  // takes its place.
  run.picture = current_picture;
  return true;
}

bool play_clone(PlaybackRun& run, PlaybackRecord&) {
  clone_picture(0, nullptr);
  run.picture = current_picture;
  return true;
}

bool play_change_file(PlaybackRun& run, PlaybackRecord& record) {
  Str255 title;
  if (!record.pstring(title)) return false;
  // A title that matches no open picture leaves the current one in front and still counts as
  // played.
  if (PictureRecord* p = picture_titled(title)) document_current_requested(p);
  run.picture = current_picture;
  return true;
}

bool play_wet_paint(PlaybackRun&, PlaybackRecord& record) {
  PictureRecord* p = current_picture;
  // The on or off state travels in the header's subcode, not in a payload.
  const Boolean on = record.header().subcode != 0;
  // The request is a toggle, so it is made just when the layer's state differs from the recorded
  // one; otherwise it would be asked of a layer already in that state.
  if (p->wet_layer_on != on) wet_layer_toggle_requested(p, on);
  return true;
}

bool play_dry(PlaybackRun&, PlaybackRecord&) {
  if (current_picture->wet_layer_painted) dry_wet_layer(current_picture);
  return true;
}

bool play_set_clone_source(PlaybackRun&, PlaybackRecord& record) {
  Str255 title;
  if (!record.pstring(title)) return false;
  // With no open picture of that title the former clone source stays in force.
  if (PictureRecord* p = picture_titled(title)) {
    clone_source_picture = p;
    clone_source_set = true;
    // The offset belonged to the former source, so it is cleared and marked pending along with the
    // change.
    clone_offset = Point{0, 0};
    clone_offset_pending = true;
  }
  return true;
}

bool play_portfolio_change(PlaybackRun&, PlaybackRecord& record) {
  Str255 name, local;
  if (!record.pstring(name)) return false;
  if (name[0] == 0) return true;  // recorded while no portfolio was open
  // The name is opened on the portfolio's own volume, so anything but a plain file name fails the
  // record.
  if (!is_bare_file_name(name)) return false;
  // The comparison below needs the name as used on this machine; with the recorded one, a
  // portfolio that is already open could be opened again.
  local_library_name(name, res::file_name::portfolio_portable, res::file_name::portfolio_portable, local);
  if (!equal_pstrings(local, floater_library_name)) open_portfolio(local, floater_library_volume);
  return true;
}

bool play_portfolio_place(PlaybackRun&, PlaybackRecord& record) {
  SInt16 x, y;
  Str255 name;
  if (!record.s16(&x) || !record.s16(&y) || !record.pstring(name)) return false;
  // The record holds x before y, but the mapping takes the vertical coordinate first, as does the
  // Point below.
  if (playback_mapping.active) map_playback_short_point(&y, &x);
  // The item is found by its name again: its place in the file may differ.
  std::memcpy(portfolio_item_name, name, size_t(name[0]) + 1);
  // Clearing the address drops the one left by an earlier item, leaving the name to identify this
  // one.
  portfolio_item_address = AttrAddress{};
  place_portfolio_item(Point{y, x});
  return true;
}

// A session played while this one was recorded plays again, the reader and
// the mapping kept for this one.
bool play_nested_session(PlaybackRun& run, PlaybackRecord& record) {
  Str255 name;
  if (!record.pstring(name)) return false;
  // The rest of this record is consumed before the reader is copied, so the outer session
  // continues after it once the copy is put back.
  if (!record.skip_rest()) return false;
  const SessionStreamReader reader = session_reader;
  const PlaybackMapping mapping = playback_mapping;
  session_reader.chunk = nullptr;  // the outer chunk stays ours
  SInt16 id = 0;
  bool found = false;
  if (session_library_file >= 0 && name[0]) {
    const SInt16 saved = CurResFile();
    UseResFile(session_library_file);
    // Just the resource's id is wanted, so its data is not loaded. The setting is global and goes
    // back on at once, or later resource calls would return empty handles.
    SetResLoad(false);
    Handle h = Get1NamedResource(kSessionFirstChunkType, name);
    SetResLoad(true);
    if (h) {
      ResType t;
      GetResInfo(h, &id, &t, nullptr);
      found = true;
    }
    UseResFile(saved);
  }
  // Nested sessions are always recorded sessions, whatever plays them.
  const bool played = !found || play_session(id, kSessionStreamRecorded) || !cancel_requested;
  // Closes the nested session's stream. It must come before the outer reader is restored, or it
  // would act on the outer stream instead.
  close_session_stream();
  session_reader = reader;
  playback_mapping = mapping;
  run.picture = current_picture;
  // The outer session is still playing, whatever state the nested one left this flag in.
  playback_running = true;
  // False just when the nested session was found, failed and a cancel was requested. One that is
  // not in the library, or that fails without a cancel, does not stop the outer session.
  return played;
}

// The times and the artist are the session's own information.
bool play_ignored(PlaybackRun&, PlaybackRecord& record) { return record.skip_rest(); }

}  // namespace

// The table is indexed by opcode, so it must reach the highest opcode entered here. The edit
// opcodes share one handler that looks at the header again.
void add_document_handlers(PlaybackHandler t[]) {
  t[op_new] = play_new;
  t[op_undo] = play_undo;
  t[op_cut] = play_edit_command;
  t[op_copy] = play_edit_command;
  t[op_paste] = play_edit_command;
  t[op_paste_into_new_picture] = play_edit_command;
  t[op_clear] = play_edit_command;
  t[op_delete] = play_edit_command;
  t[op_new_tool] = play_new_tool;
  t[op_open] = play_open;
  t[op_clone_open] = play_clone_open;
  t[op_close] = play_close;
  t[op_clone] = play_clone;
  t[op_change_file] = play_change_file;
  t[op_wet_paint] = play_wet_paint;
  t[op_dry] = play_dry;
  t[op_set_clone_source] = play_set_clone_source;
  t[op_portfolio_change] = play_portfolio_change;
  t[op_portfolio_place] = play_portfolio_place;
  t[op_playback_session] = play_nested_session;
  t[op_start_time] = play_ignored;
  t[op_end_time] = play_ignored;
  t[op_artist_name] = play_ignored;
}
