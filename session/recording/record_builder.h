// Builds one whole record (header and payload, in stream order) and appends
// it; the length field is filled in from the bytes written.
#pragma once
#include <vector>

#include "platform/base/mactypes.h"
#include "session/recording/session_stream.h"

class SessionRecordBuilder {
 public:
  explicit SessionRecordBuilder(SInt16 opcode, SInt16 subcode = 0);
  SessionRecordBuilder& u8(UInt8 v);
  SessionRecordBuilder& s16(SInt16 v);
  SessionRecordBuilder& s32(SInt32 v);
  SessionRecordBuilder& fixed(Fixed v) { return s32(v); }
  SessionRecordBuilder& color(UInt32 v);
  SessionRecordBuilder& f32(float v);
  SessionRecordBuilder& real(double v);
  SessionRecordBuilder& rect(const Rect& r);
  SessionRecordBuilder& pstring(ConstStringPtr s);
  SessionRecordBuilder& raw(const void* data, SInt32 size);
  SessionRecordBuilder& distort(const SessionDistortBlock& block);
  // The finished record; empty when it would not fit a 16-bit length.
  const std::vector<UInt8>& finish();
  // Appends the finished record to the stream under way.
  void append();

 private:
  std::vector<UInt8> bytes_;
};
