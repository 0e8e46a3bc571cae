/*
 * Reads a record's payload from the session stream piece by piece, charging each piece to the
 * bytes the record has left before the stream is touched. The first failure sticks: later reads
 * are refused until begin starts another record. One object can therefore serve several records in
 * turn, and after a handler skip_rest brings the stream to the record's end.
 */
#include "session/playback_record.h"

#include "session/session_reader.h"

bool PlaybackRecord::begin(const SessionRecordHeader& header) {
  header_ = header;
  failure_ = kPlaybackReadOk;
  if (header.length == kLongRecordLength) {
    SInt32 total = 0;
    // The long form stores its real length in the next four bytes. Allowing 4 lets s32 pass its
    // own bounds check; the total counts the prefix as well, which is then taken off.
    left_ = 4;
    if (!s32(&total)) return false;
    if (total < kLongRecordPrefixSize) {
      failure_ = kPlaybackRecordDamaged;
      return false;
    }
    left_ = total - kLongRecordPrefixSize;
    return true;
  }
  if (header.length < kRecordHeaderSize) {
    failure_ = kPlaybackRecordDamaged;
    left_ = 0;
    return false;
  }
  // The stored length includes the header, so a record of 12 leaves 8 bytes to read.
  left_ = SInt32(header.length) - kRecordHeaderSize;
  return true;
}

bool PlaybackRecord::take(SInt32 size) {
  if (failure_ != kPlaybackReadOk) return false;
  // A refused size takes nothing from left_, and the stream stays where it was.
  if (size < 0 || size > left_) {
    failure_ = kPlaybackRecordDamaged;
    return false;
  }
  left_ -= size;
  return true;
}

bool PlaybackRecord::result(SInt16 read) {
  if (read == kSessionItemRead) return true;
  failure_ = read == kSessionStreamEnded ? kPlaybackStreamEnded : kPlaybackRecordDamaged;
  return false;
}

bool PlaybackRecord::u8(UInt8* v) { return take(1) && result(read_session_item(v, 1, kItemRaw)); }
bool PlaybackRecord::s16(SInt16* v) { return take(2) && result(read_session_item(v, 2, kItemShorts)); }
bool PlaybackRecord::s32(SInt32* v) { return take(4) && result(read_session_item(v, 4, kItemLongs)); }
bool PlaybackRecord::colour(UInt32* v) { return take(4) && result(read_session_item(v, 4, kItemColors)); }
bool PlaybackRecord::f32(float* v) { return take(4) && result(read_session_item(v, 4, kItemFloats)); }
bool PlaybackRecord::real(double* v) {
  return take(kStoredRealSize) && result(read_session_item(v, 8, kItemReal));
}
// Stored as top, left, bottom, right. Reading stops at the first failure, so the later fields may
// be unset when this returns false.
bool PlaybackRecord::rect(Rect* r) {
  return s16(&r->top) && s16(&r->left) && s16(&r->bottom) && s16(&r->right);
}
bool PlaybackRecord::bytes(void* dest, SInt32 size, bool longs) {
  return take(size) && result(read_session_item(dest, size, longs ? kItemLongs : kItemRaw));
}
bool PlaybackRecord::distort(SessionDistortBlock* block) {
  return take(kStoredDistortSize) && result(read_session_item(block, kStoredDistortSize, kItemDistort));
}

bool PlaybackRecord::pstring(StringPtr s) {
  // Emptied first, so the caller holds a valid empty string if a read fails.
  s[0] = 0;
  UInt8 length = 0;
  if (!u8(&length)) return false;
  // The characters and the pad byte that makes the string's size even.
  const SInt32 rest = (length & 1) ? length : length + 1;
  // Length 3 reads 3 more bytes and length 4 reads 5, giving even totals of 4 and 6. Lengths 254
  // and 255 both read 255, which the buffer holds.
  UInt8 buf[256];
  if (!bytes(buf, rest)) return false;
  s[0] = length;
  for (int i = 0; i < length; ++i) s[1 + i] = buf[i];
  return true;
}

bool is_plain_file_name(ConstStringPtr name) {
  const int n = name[0];
  if (n == 0) return false;
  if ((n == 1 && name[1] == '.') || (n == 2 && name[1] == '.' && name[2] == '.')) return false;
  for (int i = 1; i <= n; ++i)
    if (name[i] == ':' || name[i] == '/' || name[i] == '\\' || name[i] == 0) return false;
  return true;
}

bool PlaybackRecord::file_name(StringPtr s) {
  if (!pstring(s)) return false;
  if (is_plain_file_name(s)) return true;
  // A name that is refused marks the record as damaged, so the reads after it fail too.
  failure_ = kPlaybackRecordDamaged;
  return false;
}

bool PlaybackRecord::skip_rest() {
  if (failure_ != kPlaybackReadOk) return false;
  constexpr SInt32 kStep = 32000;
  while (left_ > 0) {
    // With 70000 bytes left the steps are 32000, 32000 and 6000.
    const SInt32 n = left_ < kStep ? left_ : kStep;
    left_ -= n;
    if (!result(read_session_item(nullptr, n, kItemRaw))) return false;
  }
  return true;
}
