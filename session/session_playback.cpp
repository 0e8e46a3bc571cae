/*
 * Plays a stored session or look by reading its records in order and passing each to the handler
 * for its opcode. Between records play_session tends memory, redraws windows and looks for a
 * cancel, then reads a header and leaves the rest to play_record. A record whose needs are not met
 * is skipped, except that a missing picture stops playback. Failures found here set
 * cancel_requested, which turns the result false; simply reaching the end of the stream does not.
 * The playing array and depth record what is under way, so that a session cannot start itself
 * again.
 */
#include "session/session_playback.h"

#include <string>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_pool.h"
#include "platform/base/log.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "resources/resource_ids.h"
#include "session/playback_handlers.h"
#include "session/playback_mapping.h"
#include "session/playback_needs.h"
#include "session/recording/playback_running.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_opcodes.h"
#include "session/recording/session_recorder.h"
#include "session/session_reader.h"
#include "session/session_recording.h"
#include "shell/framework/dialog_events.h"
#include "shell/framework/window_objects.h"
#include "picture/selection_state.h"
#include "picture/undo_level.h"

namespace {

// Both parts are needed to tell streams apart, since sessions and looks are stored under different
// resource types and may share an id.
struct PlayingSession {
  SInt16 id;
  SInt16 kind;
};
// Used as a stack: the first depth entries are the streams under way, the innermost last.
PlayingSession playing[kMaxNestedSessions];
int depth = 0;

// Memory: the tile pool adjusts when the free heap strays from its floor.
void keep_memory() {
  // Worked out in 64 bits so that the sums cannot overflow. With a floor of 1,000,000 the pool is
  // adjusted above 1,300,000 or below 900,000 free bytes.
  const SInt64 free = FreeMem();
  if (free > SInt64(free_heap_floor) + 300000 || free < SInt64(free_heap_floor) - 100000) refill_tile_pool();
}

void run_update_method(WindowPtr window) {
  WindowObject* o = window_object_of(window);
  if (!o || !o->update) return;
  GrafPtr saved;
  GetPort(&saved);
  EventRecord e{};
  e.what = updateEvt;
  e.message = reinterpret_cast<intptr_t>(window);
  // BeginUpdate empties the window's update region and limits drawing to it. Without this pair the
  // same update would be reported again and again.
  BeginUpdate(window);
  SetPort(window);
  o->update(o, &e);
  EndUpdate(window);
  SetPort(saved);
}

// Screen: the picture's own window first, then every pending update of a
// window the program drew.
void serve_updates(PictureRecord* picture) {
  if (picture && picture->window) {
    // Reads the region directly, so this window is redrawn first whatever order the event queue
    // would give.
    RgnHandle pending = vx_peek(picture->window)->updateRgn;
    if (pending && !EmptyRgn(pending)) run_update_method(picture->window);
  }
  EventRecord e;
  // The mask takes update events alone; keys and clicks stay queued.
  while (GetNextEvent(updateMask, &e) && e.what == updateEvt) {
    auto window = reinterpret_cast<WindowPtr>(e.message);
    // An update nobody here can draw would come back at once, so the loop ends instead of spinning
    // on it.
    if (!window_object_of(window)) break;
    run_update_method(window);
  }
}

// Whether the record's needs other than a picture are met.
bool needs_met(UInt8 flags, PictureRecord* picture) {
  if (flags & (kNeedsFloater | kNeedsSelection | kNeedsNonRectangle)) {
    Boolean rectangular = false, floater = false;
    // Without a picture there is no selection, and each of the three needs below fails.
    const Boolean any = picture && get_selection_kind(picture, &rectangular, &floater);
    if ((flags & kNeedsSelection) && !any) return false;
    if ((flags & kNeedsFloater) && !(any && floater)) return false;
    if ((flags & kNeedsNonRectangle) && !(any && !rectangular)) return false;
  }
  if ((flags & kNeedsClipboard) && !clipboard_floater) return false;
  if ((flags & kNeedsUndo) && !undo_available) return false;
  if ((flags & kNeedsWetPaint) && !(picture && picture->wet_layer_painted)) return false;
  return true;
}

// A damaged stream stops playback as a failure, with a message; the end
// of the stream inside a record stops it without one.
bool stopped(const PlaybackRecord& record) {
  // The answer is false in either case, so callers can return it directly as the order to stop.
  if (record.failure() == kPlaybackRecordDamaged) {
    vx_log("session", "playback stopped: a record's length does not fit what it holds");
    show_session_message(res::message::session_damaged);
    cancel_requested = true;
  }
  return false;
}

// One record: its needs, its handler. False stops playback.
bool play_record(PlaybackRun& run, const SessionRecordHeader& header) {
  PlaybackRecord record;
  if (!record.begin(header)) return stopped(record);
  const SInt16 op = header.opcode;
  // An opcode beyond the table has no needs; whether it is played then depends on finding a
  // handler.
  const UInt8 flags = op < kSessionOpcodeCount ? session_opcode_flags[op] : 0;
  // Tested before the handler is looked up, so even a record that would be skipped stops playback
  // here when it needs a picture.
  if ((flags & kNeedsPicture) && !current_picture) {
    show_session_message(res::message::open_picture_first);
    cancel_requested = true;
    return false;
  }
  PlaybackHandler handler = playback_handler(op);
  const bool long_form = header.length == kLongRecordLength;
  // A long record's header holds a marker in place of a length, so the size is rebuilt from what
  // is left plus the prefix already read.
  const SInt32 length = long_form ? record.left() + kLongRecordPrefixSize : header.length;
  // Only the frisket record may take the long form.
  const bool fits = handler && length >= minimum_record_length(op) && (!long_form || op == op_frisket_selection);
  if (!fits || !needs_met(flags, run.picture)) {
    if (handler && !fits) vx_log("session", "record " + std::to_string(op) + " too short; skipped");
    // Skipping moves the stream to the next header, and playback goes on if that succeeds.
    return record.skip_rest() || stopped(record);
  }
  const bool go_on = handler(run, record);
  if (!record.ok()) return stopped(record);
  // A handler may leave bytes unread; they are passed over so that the next read starts at a
  // header.
  return go_on && (record.skip_rest() || stopped(record));
}

}  // namespace

int playing_session_depth() { return depth; }

bool session_is_playing(SInt16 id, SInt16 kind) {
  for (int i = 0; i < depth; ++i)
    if (playing[i].id == id && playing[i].kind == kind) return true;
  return false;
}

Boolean play_session(SInt16 id, SInt16 kind) {
  // Passing over counts as success, so an outer session goes on: if A plays B and B plays A, the
  // second A is ignored and B continues.
  if (depth >= kMaxNestedSessions || session_is_playing(id, kind)) {
    vx_log("session", "session " + std::to_string(id) + " is playing already; passed over");
    return true;
  }
  PlaybackRun run;
  run.kind = kind;
  run.picture = current_picture;
  playback_running = true;
  playback_mapping.active = false;
  cancel_requested = false;
  // Kept so that the recording state can be put back at the end.
  const Boolean wasRecording = session_recording;

  Str255 name;
  const SessionStreamKind streamKind = kind == kSessionStreamLook ? kSessionStreamLook : kSessionStreamRecorded;
  // Nothing has been pushed or switched off yet, so a failure has only playback_running to undo.
  if (!open_session_stream(id, streamKind, name) || !session_stream_holds_chunk()) {
    playback_running = false;
    return false;
  }
  // A look replays the brush state only: it is no command of the session.
  if (wasRecording && streamKind == kSessionStreamRecorded) record_playback_session(name);
  // Switched off after the entry above is made: the recording then holds one entry for the whole
  // session, not its records a second time.
  session_recording = false;
  playing[depth++] = PlayingSession{id, kind};
  vx_log("session", "playing session " + std::to_string(id));

  for (;;) {
    keep_memory();
    serve_updates(run.picture);
    if (user_cancelled()) break;
    SessionRecordHeader header{};
    if (read_session_header(&header) != kSessionItemRead) break;
    if (!play_record(run, header)) break;
    // A handler may have changed the current picture, and the next record and redraw must work on
    // the new one.
    run.picture = current_picture;
  }

  --depth;
  close_session_stream();
  playback_running = false;
  session_recording = wasRecording;
  vx_log("session", cancel_requested ? "playback cancelled" : "playback ended");
  return !cancel_requested;
}
