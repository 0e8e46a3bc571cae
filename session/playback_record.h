// One record under playback: its header and the payload bytes still unread.
// Every read is bounded by what the record holds, so a damaged length can
// never make a handler read into the next record.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"
#include "session/recording/session_stream.h"

struct PictureRecord;

enum PlaybackReadFailure : UInt8 {
  kPlaybackReadOk = 0,
  kPlaybackStreamEnded,   // the stream ended inside the record
  kPlaybackRecordDamaged, // the record is shorter than what it says it holds
};

class PlaybackRecord {
 public:
  // After the header was read; a long record's total is read here.
  bool begin(const SessionRecordHeader& header);
  const SessionRecordHeader& header() const { return header_; }
  SInt32 left() const { return left_; }
  PlaybackReadFailure failure() const { return failure_; }
  bool ok() const { return failure_ == kPlaybackReadOk; }

  bool u8(UInt8* v);
  bool s16(SInt16* v);
  bool s32(SInt32* v);
  bool fixed(Fixed* v) { return s32(v); }
  bool colour(UInt32* v);
  bool f32(float* v);
  bool real(double* v);
  bool rect(Rect* r);
  // Raw bytes (kind 0), or 32-bit values when `longs`.
  bool bytes(void* dest, SInt32 size, bool longs = false);
  bool distort(SessionDistortBlock* block);
  bool pstring(StringPtr s);
  // A string that names one file of a folder: no separator, not "." or "..".
  bool file_name(StringPtr s);
  // Passes over what the handler left unread.
  bool skip_rest();

 private:
  bool take(SInt32 size);
  bool result(SInt16 read);
  SessionRecordHeader header_{};
  SInt32 left_ = 0;
  PlaybackReadFailure failure_ = kPlaybackReadOk;
};

// True when the name could be a file of one folder.
bool is_plain_file_name(ConstStringPtr name);
