/*
 * Finds the handler for an opcode in a table built on the first lookup, and gives handlers a way
 * to stop playback and to look ahead in the stream. A matching look-ahead consumes the header, so
 * the caller must go on with that record.
 */
#include "session/playback_handlers.h"

#include "session/playback_needs.h"
#include "session/session_reader.h"
#include "shell/framework/dialog_events.h"

namespace {

// Entries start as null, so an opcode that no group registers has no handler.
struct HandlerTable {
  PlaybackHandler entries[kSessionOpcodeCount] = {};
  HandlerTable() {
    add_stroke_handlers(entries);
    add_selection_handlers(entries);
    add_floater_handlers(entries);
    add_document_handlers(entries);
    add_effect_handlers(entries);
    add_comb_and_drop_handlers(entries);
  }
};

}  // namespace

PlaybackHandler playback_handler(SInt16 opcode) {
  static const HandlerTable table;
  if (opcode < 1 || opcode >= kSessionOpcodeCount) return nullptr;
  return table.entries[opcode];
}

bool cancel_playback() {
  cancel_requested = true;
  return false;
}

// The caller's header is written only on a match; otherwise it keeps its old contents.
NextRecordAnswer next_record_is(SInt16 opcode, SInt16 subcode, SessionRecordHeader* header) {
  const SessionStreamPosition at = tell_session_stream();
  SessionRecordHeader next{};
  if (read_session_header(&next) == kSessionItemRead && next.opcode == opcode &&
      (subcode < 0 || next.subcode == subcode)) {
    *header = next;
    return kNextIsSame;
  }
  // At the end of the stream there is nothing to go back to: the loop ends there.
  if (!session_stream_holds_chunk()) return kNextIsOther;
  return seek_session_stream(at) ? kNextIsOther : kNextFailed;
}
