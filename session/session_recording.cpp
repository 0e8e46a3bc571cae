#include "session/session_recording.h"

#include "color/model/painting_colours.h"
#include "resources/resource_ids.h"
#include "shell/framework/volumes.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/osutils/osutils.h"
#include "platform/resources/resources.h"
#include "brush/brush_recording.h"
#include "session/session_recording.h"
#include "session/recording/session_library_files.h"
#include "session/session_name_dialog.h"
#include "session/recording/session_messages.h"
#include "session/recording/record_builder.h"
#include "session/recording/session_recorder.h"
#include "session/session_sources.h"
#include "session/script_reader.h"
#include "shell/framework/strings.h"

namespace {

SInt16 stream_volume(SessionStreamKind kind) {
  return kind == kSessionStreamLook ? looks_library_volume : session_library_volume;
}

void default_stream_name(StringPtr name) {
  GetIndString(name, res::string_list::message, res::message::untitled);
  if (name[0] == 0) copy_pstring(name, reinterpret_cast<ConstStringPtr>("\010Untitled"));
}

// Removes a stored stream: its first chunk and the continuation chunks that follow it.
void remove_stored_stream(const SessionRecorder& r, SInt16 firstId) {
  SInt16 saved = CurResFile();
  UseResFile(r.res_file);
  SetResLoad(false);
  for (SInt32 id = firstId; id <= 32767; ++id) {
    Handle h = Get1Resource(id == firstId ? r.first_type : r.next_type, SInt16(id));
    if (!h) break;
    RemoveResource(h);
    DisposeHandle(h);
  }
  SetResLoad(true);
  UseResFile(saved);
}

// Asks for the name; a stored stream of the name chosen is removed when the
// user confirmed replacing it.
StreamNameAnswer choose_stream_name(StringPtr name) {
  const SessionRecorder& r = session_recorder;
  bool replace = false;
  StreamNameAnswer a = ask_stream_name(r.stream_kind, name, &replace);
  SInt16 existingId = 0;
  if (a == kStreamNameChosen && replace && find_stored_stream(r.stream_kind, name, &existingId))
    remove_stored_stream(r, existingId);
  return a;
}

// Names the first chunk of the stream just stored and writes the library.
void name_first_chunk(ConstStringPtr name) {
  const SessionRecorder& r = session_recorder;
  SInt16 saved = CurResFile();
  UseResFile(r.res_file);
  SetResLoad(false);
  Handle h = Get1Resource(r.first_type, r.first_id);
  SetResLoad(true);
  if (h) {
    SetResInfo(h, r.first_id, name);
    ReleaseResource(h);
  }
  UpdateResFile(r.res_file);
  if (ResError() != noErr) show_session_message(res::message::file_not_written_disk_full);
  UseResFile(saved);
  flush_volume(stream_volume(r.stream_kind));
}

// After the stream was stored: ask its name and name it, or remove it.
bool name_or_discard_stream(StringPtr name) {
  SessionRecorder& r = session_recorder;
  if (!r.first_stored) return false;  // nothing of this stream is in the file
  StreamNameAnswer a = choose_stream_name(name);
  if (a == kStreamNameChosen) {
    name_first_chunk(name);
    return true;
  }
  if (a == kStreamNameCancelled) discard_session_chunks();
  // Without a dialog the chunks stay, unnamed.
  SInt16 saved = CurResFile();
  UseResFile(r.res_file);
  UpdateResFile(r.res_file);
  UseResFile(saved);
  flush_volume(stream_volume(r.stream_kind));
  return false;
}

}  // namespace

void start_session_recording() {
  if (session_recording || session_chunk_open()) return;
  if (session_library_file < 0) {
    SysBeep(1);
    return;
  }
  set_session_stream_kind(kSessionStreamRecorded);
  find_next_session_chunk_id(kSessionStreamRecorded);
  if (!new_session_chunk()) {
    show_session_message(res::message::out_of_memory);
    return;
  }
  session_recording = true;
  Str255 artist;
  get_artist_name(artist);
  record_string_command(op_artist_name, artist);
  record_time_stamp(op_start_time);
  if (current_picture && has_rectangle_selection(current_picture)) record_playback_reference_rectangle();
  if (record_brush_state_option) {
    record_brush_state();
    record_color(1, primary_color);
    record_color(0, secondary_color);
  }
}

void finish_session_recording() {
  if (!session_chunk_open()) {
    session_recording = false;
    return;
  }
  session_recording = true;  // a paused recording still gets its end time
  record_time_stamp(op_end_time);
  flush_session_chunk();
  session_recording = false;
  Str255 name;
  default_stream_name(name);
  name_or_discard_stream(name);
}

Boolean save_brush_look(StringPtr name, SInt16* id) {
  // A look saved while a session records has a recorder of its own.
  SessionRecorder sessionState = session_recorder;
  Boolean wasRecording = session_recording;
  session_recorder = SessionRecorder{};
  set_session_stream_kind(kSessionStreamLook);
  Boolean stored = false;
  if (looks_library_file >= 0) {
    find_next_session_chunk_id(kSessionStreamLook);
    if (new_session_chunk()) {
      session_recording = true;
      record_brush_state();
      flush_session_chunk();
      session_recording = false;
      default_stream_name(name);
      stored = name_or_discard_stream(name);
      if (stored && id) *id = session_recorder.first_id;
    } else {
      show_session_message(res::message::out_of_memory);
    }
  } else {
    SysBeep(1);
  }
  drop_session_chunk();
  session_recorder = sessionState;
  session_recording = wasRecording;
  return stored;
}

void run_recording_options() { record_brush_state_option = ask_recording_options(record_brush_state_option); }

void record_time_stamp(SInt16 opcode) {
  if (!session_hooks_active()) return;
  DateTimeRec d;
  GetTime(&d);
  SessionRecordBuilder(opcode).s16(d.year).s16(d.month).s16(d.day).s16(d.hour).s16(d.minute).s16(d.second).s16(d.dayOfWeek).append();
}

void record_playback_session(ConstStringPtr name) { record_string_command(op_playback_session, name); }

void record_playback_reference_rectangle() {
  if (!session_hooks_active() || !current_picture) return;
  SessionRecordBuilder(op_playback_reference_rectangle).rect(current_picture->selection_rect).append();
}

Boolean import_session_script(ConstStringPtr file, SInt16 volume) {
  if (session_recording || session_chunk_open() || session_library_file < 0) return false;
  set_session_stream_kind(kSessionStreamRecorded);
  Str255 name;
  default_stream_name(name);
  if (choose_stream_name(name) != kStreamNameChosen) return false;
  find_next_session_chunk_id(kSessionStreamRecorded);
  if (!new_session_chunk()) {
    show_session_message(res::message::out_of_memory);
    return false;
  }
  session_recording = true;
  const Boolean read = read_session_script(file, volume);
  session_recording = false;
  // A script with no commands still gives a session: one empty chunk, named.
  flush_session_chunk(read);
  const SessionRecorder& r = session_recorder;
  if (read && r.first_stored && !r.write_failed) {
    name_first_chunk(name);
    return true;
  }
  discard_session_chunks();
  SInt16 saved = CurResFile();
  UseResFile(r.res_file);
  UpdateResFile(r.res_file);
  UseResFile(saved);
  flush_volume(session_library_volume);
  return false;
}
