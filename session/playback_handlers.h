// The record handlers of session playback, one per opcode, and the state
// one playback call keeps while they run.
#pragma once
#include "platform/base/mactypes.h"
#include "session/playback_record.h"

struct PictureRecord;

struct PlaybackRun {
  SInt16 kind = 1;                   // 1 a recorded session, 2 a look
  PictureRecord* picture = nullptr;  // the picture played on
  Boolean first_point = false;       // the next point starts the stroke
  Boolean skip_stroke = false;       // the stroke under way is not painted
  Boolean bucket_limit_set = false;  // the paint bucket's limit rectangle was recorded
};

// A handler reads its record's payload and carries the command out; false
// stops playback.
using PlaybackHandler = bool (*)(PlaybackRun& run, PlaybackRecord& record);

// The handler of an opcode; none for opcodes without one.
PlaybackHandler playback_handler(SInt16 opcode);

// Each group fills its opcodes' entries of the table.
void add_stroke_handlers(PlaybackHandler table[]);
void add_selection_handlers(PlaybackHandler table[]);
void add_floater_handlers(PlaybackHandler table[]);
void add_document_handlers(PlaybackHandler table[]);
void add_effect_handlers(PlaybackHandler table[]);
void add_comb_and_drop_handlers(PlaybackHandler table[]);  // marbling and blobs

// Stops playback as the user's cancel does.
bool cancel_playback();
// Reads the next header when it is another record of `opcode` and `subcode`
// (any sub-code when negative); otherwise returns to before it. False when
// the stream cannot go back.
enum NextRecordAnswer { kNextIsSame, kNextIsOther, kNextFailed };
NextRecordAnswer next_record_is(SInt16 opcode, SInt16 subcode, SessionRecordHeader* header);
