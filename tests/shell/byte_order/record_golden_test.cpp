// The new-picture defaults ('NEWP'), the paper header ('QVPG', 'QVFP') and
// the preferences ('PTRP'), read, validated (or brought into range) and
// written through their field tables, give exactly what
// the hand-written code gave: digests taken from that code on the fixtures
// of record_golden_fixtures.h.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brush/paper_record.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/framework/preferences.h"
#include "tests/shell/byte_order/record_golden_fixtures.h"

namespace {

using namespace record_golden;

// Appends raw bytes in the host's own layout, so the digests hold for the member sizes and byte
// order of the machine they were taken on.
void add(std::vector<uint8_t>* all, const void* p, size_t n) {
  all->insert(all->end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
}

// Each outcome goes into one running byte string that is hashed once at the end. Changing the loop
// order, the sizes or a fixture seed therefore changes the digest even if the decoder is
// untouched.
TEST(RecordGolden, NewPictureDefaults) {
  std::vector<uint8_t> all;
  int accepted = 0;
  for (int k = 0; k < 600; ++k) {
    const auto v = newp_block(k);
    for (int size : {22, 21, 23}) {
      // A fresh copy for each size, since resizing to 21 drops the last byte for good and 23
      // appends a zero.
      std::vector<uint8_t> block = v;
      block.resize(size_t(size), 0);
      NewPictureDefaults d;
      const bool ok = decode_new_picture_defaults(block.data(), size, &d);
      all.push_back(ok);
      accepted += ok;
      if (!ok) continue;
      // Members are added one by one because padding inside the struct has no fixed value and
      // would make the digest unstable.
      add(&all, &d.width, 8);
      add(&all, &d.height, 8);
      add(&all, &d.resolution, 8);
      add(&all, &d.width_unit, 2);
      add(&all, &d.height_unit, 2);
      add(&all, &d.resolution_unit, 2);
      add(&all, &d.paper_color, 4);
    }
  }
  EXPECT_EQ(golden_digest(all), 0xcfeaaf48dc3787ebull);
  // Counted apart from the digest, so a failure shows whether the number of accepted blocks moved
  // or only the decoded values. It is out of 600 * 3 = 1800 calls.
  EXPECT_EQ(accepted, 108);

  all.clear();
  for (int k = 0; k < 300; ++k) {
    const NewpValues x = newp_values(k);
    NewPictureDefaults d;
    d.width = x.width;
    d.height = x.height;
    d.resolution = x.resolution;
    d.width_unit = x.width_unit;
    d.height_unit = x.height_unit;
    d.resolution_unit = x.resolution_unit;
    d.paper_color = x.paper_color;
    // Starts uninitialised and is hashed whole, so the encoder has to write every byte for the
    // digest to be repeatable.
    UInt8 out[kNewPictureDefaultsSize];
    encode_new_picture_defaults(d, out);
    add(&all, out, sizeof out);
  }
  EXPECT_EQ(golden_digest(all), 0x48b2c7a94ff1428aull);
}

TEST(RecordGolden, PaperHeader) {
  std::vector<uint8_t> all;
  int accepted = 0;
  for (int k = 0; k < 700; ++k) {
    const PaperCase c = paper_record(k);
    PaperHeader h;
    // An empty record is passed as a null pointer with size 0, and the colour flag must match the
    // byte order in which the fixture planted its fields.
    const bool ok = read_paper_header(c.bytes.empty() ? nullptr : c.bytes.data(), SInt32(c.bytes.size()), c.colour, &h);
    all.push_back(ok);
    accepted += ok;
    // Added even after a refused read, unlike in the other two tests, so the digest also fixes
    // what the header holds then. Each case gives 1 + 5 * 2 + 3 * 4 = 23 bytes.
    for (const SInt16* w : {&h.kind, &h.width, &h.height, &h.word6, &h.word8}) add(&all, w, 2);
    for (const SInt32* l : {&h.resolution, &h.long14, &h.grain_offset}) add(&all, l, 4);
  }
  EXPECT_EQ(golden_digest(all), 0x98fa4840bc2a7d18ull);
  EXPECT_EQ(accepted, 57);

  all.clear();
  for (int k = 0; k < 100; ++k) {
    const auto b = golden_bytes(22, 8800u + uint64_t(k));
    PaperHeader h;
    h.kind = SInt16(get_le16(&b[0]));
    h.width = SInt16(get_le16(&b[2]));
    h.height = SInt16(get_le16(&b[4]));
    h.word6 = SInt16(get_le16(&b[6]));
    h.word8 = SInt16(get_le16(&b[8]));
    h.resolution = Fixed(get_le32(&b[10]));
    h.long14 = SInt32(get_le32(&b[14]));
    h.grain_offset = SInt32(get_le32(&b[18]));
    // The first 22 bytes start out random too, so a header field left unwritten would show in the
    // digest.
    auto out = golden_bytes(30, 8900u + uint64_t(k));  // bytes past the header stay
    write_grey_paper_header(h, out.data());
    add(&all, out.data(), out.size());
  }
  EXPECT_EQ(golden_digest(all), 0x67cf14ae763b6e95ull);
}

TEST(RecordGolden, Preferences) {
  std::vector<uint8_t> all;
  int accepted = 0;
  for (int k = 0; k < 400; ++k) {
    const auto v = preference_block(k);
    // One byte short, exact and one byte over, as a record's size is part of what the decoder
    // judges.
    for (int size : {424, 423, 425}) {
      auto block = v;
      block.resize(size_t(size), 0);
      PreferenceRecord r;
      const bool ok = decode_preference_record(block.data(), size, &r);
      all.push_back(ok);
      accepted += ok;
      if (ok) {
        const auto m = preference_bytes(r);
        all.insert(all.end(), m.begin(), m.end());
      }
    }
  }
  EXPECT_EQ(golden_digest(all), 0x14461012f65e050full);
  // As many as there are blocks, out of 1200 calls, although many blocks carry a cursor choice,
  // name length or margin past its limit.
  EXPECT_EQ(accepted, 400);

  all.clear();
  for (int k = 0; k < 100; ++k) {
    UInt8 out[kPreferenceRecordSize];
    // The record is filled from unrestricted random bytes, so the encoder also meets values
    // outside the ranges.
    encode_preference_record(preference_values(k), out);
    add(&all, out, sizeof out);
  }
  EXPECT_EQ(golden_digest(all), 0x56c37e62d5bbfda7ull);
}

}  // namespace
