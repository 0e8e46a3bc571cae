/*
 * Collects a record in a byte vector that opens with a four-byte header, its length left at zero
 * until the end. Items follow one another without tags, so calls must be made in the order the
 * reader expects. Finishing writes the length, or empties a record that is too long, and appending
 * passes on what remains.
 */
#include "session/recording/record_builder.h"

#include <cstring>

#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "resources/resource_ids.h"
#include "session/recording/session_items.h"
#include "session/recording/session_messages.h"
#include "session/recording/session_recorder.h"

SessionRecordBuilder::SessionRecordBuilder(SInt16 opcode, SInt16 subcode) {
  bytes_ = {UInt8(opcode), UInt8(subcode), 0, 0};
}

SessionRecordBuilder& SessionRecordBuilder::u8(UInt8 v) {
  bytes_.push_back(v);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::s16(SInt16 v) {
  encode_session_item(&v, 2, kItemShorts, bytes_);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::s32(SInt32 v) {
  encode_session_item(&v, 4, kItemLongs, bytes_);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::color(UInt32 v) {
  encode_session_item(&v, 4, kItemColors, bytes_);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::f32(float v) {
  encode_session_item(&v, 4, kItemFloats, bytes_);
  return *this;
}
// Eight bytes in memory become twelve in the stream.
SessionRecordBuilder& SessionRecordBuilder::real(double v) {
  encode_session_item(&v, 8, kItemReal, bytes_);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::rect(const Rect& r) {
  return s16(r.top).s16(r.left).s16(r.bottom).s16(r.right);
}
SessionRecordBuilder& SessionRecordBuilder::pstring(ConstStringPtr s) {
  static const unsigned char kEmpty[1] = {0};
  // A null string is stored as an empty one.
  if (!s) s = kEmpty;
  size_t at = bytes_.size();
  // The new space is zeroed, so bytes beyond the text have a fixed value.
  bytes_.resize(at + size_t(stored_pstring_size(s)), 0);
  std::memcpy(bytes_.data() + at, s, size_t(s[0]) + 1);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::raw(const void* data, SInt32 size) {
  if (data && size > 0) encode_session_item(data, size, kItemRaw, bytes_);
  return *this;
}
SessionRecordBuilder& SessionRecordBuilder::distort(const SessionDistortBlock& block) {
  encode_session_item(&block, SInt32(sizeof block), kItemDistort, bytes_);
  return *this;
}

// The length counts the header, so a record with a single s16 gets 6. Dropping a record removes
// its header too, so the builder cannot be used for another one afterwards.
const std::vector<UInt8>& SessionRecordBuilder::finish() {
  if (bytes_.size() >= kLongRecordLength) {
    // Only the frisket record has a long form; a record this long is dropped.
    vx_log("session", "record too long to store; not recorded");
    show_session_message(res::message::not_recorded);
    bytes_.clear();
  } else if (bytes_.size() >= 4) {
    put_be16(bytes_.data() + 2, UInt16(bytes_.size()));
  }
  return bytes_;
}

void SessionRecordBuilder::append() {
  // Leaving before finish means a record that is too long raises no message when nothing is being
  // recorded.
  if (!session_hooks_active()) return;
  const std::vector<UInt8>& b = finish();
  if (!b.empty()) append_session_bytes(b.data(), SInt32(b.size()));
}
