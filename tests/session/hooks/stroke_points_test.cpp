// The stroke point buffer: lone points, packed records of 2 to 20 points,
// their flags, and positions rebuilt from the deltas within 1/256 pixel.
#include <random>

#include "platform/base/bigendian.h"
#include "brush/brush_recording.h"
#include "brush/stroke_point.h"
#include "tests/session/hooks/expected_bytes.h"
#include "tests/session/session_fixture.h"

namespace {

class StrokePointsTest : public SessionFileTest {
 protected:
  std::vector<UInt8> record_stroke(const std::vector<StrokePoint>& pts) {
    begin_stream();
    SInt16 first = SInt16(session_recorder.next_id);
    record_stroke_start();
    for (const StrokePoint& p : pts) record_session_stroke_point(p);
    record_stroke_end();
    end_stream();
    return stream_bytes(first);
  }
};

struct Record {
  UInt8 opcode, subcode;
  std::vector<UInt8> body;
};

std::vector<Record> split_records(const std::vector<UInt8>& s) {
  std::vector<Record> out;
  for (size_t at = 0; at + 4 <= s.size();) {
    size_t len = get_be16(&s[at + 2]);
    EXPECT_GE(len, 4u);
    EXPECT_LE(at + len, s.size());
    if (len < 4 || at + len > s.size()) break;
    out.push_back({s[at], s[at + 1], std::vector<UInt8>(s.begin() + at + 4, s.begin() + at + len)});
    at += len;
  }
  return out;
}

StrokePoint full_point(const UInt8* b) {
  return {SInt32(get_be32(b)), SInt32(get_be32(b + 4)), SInt32(get_be32(b + 8)),
          SInt32(get_be32(b + 12)), SInt32(get_be32(b + 16)), SInt32(get_be32(b + 20))};
}

// Rebuilds the points of a packed record as a reader of the stream would.
std::vector<StrokePoint> unpack(const Record& r) {
  const UInt8* b = r.body.data();
  int n = get_be16s(b);
  std::vector<StrokePoint> pts{full_point(b + 2)};
  size_t at = 26;
  for (int i = 1; i < n; ++i) {
    StrokePoint p = pts.back();
    if (r.subcode & 1) p.x = SInt32(UInt32(p.x) + get_be32(b + at)), at += 4;
    else p.x = SInt32(UInt32(p.x) + UInt32(get_be16s(b + at)) * 256u), at += 2;
    if (r.subcode & 2) p.y = SInt32(UInt32(p.y) + get_be32(b + at)), at += 4;
    else p.y = SInt32(UInt32(p.y) + UInt32(get_be16s(b + at)) * 256u), at += 2;
    p.time += b[at++];
    UInt8 prs = b[at++];
    p.pressure = prs == 255 ? 0x10000 : prs * 256;
    if (r.subcode & 4) p.tilt = get_be16(b + at), at += 2;
    if (r.subcode & 8) p.bearing = get_be16(b + at), at += 2;
    pts.push_back(p);
  }
  EXPECT_EQ(at, r.body.size());
  return pts;
}

StrokePoint pt(Fixed x, Fixed y, SInt32 t, Fixed prs = 0x8000, Fixed tilt = 0, Fixed brg = 0) {
  return {x, y, t, prs, tilt, brg};
}

TEST_F(StrokePointsTest, TwoPointsPackIntoOneRecordOfDeltas) {
  std::vector<UInt8> got = record_stroke({pt(0x10000, 0x20000, 100, 0x10000), pt(0x10300, 0x1FF00, 103, 0x10000)});
  std::vector<UInt8> want = Bytes()
                                .hex("01 00 00 04")
                                .hex("35 00 00 24 00 02")
                                .l(0x10000).l(0x20000).l(100).l(0x10000).l(0).l(0)
                                .hex("00 03 FF FF 03 FF")  // x +3/256 px, y -1/256 px, 3 ticks, full pressure
                                .hex("03 00 00 04")
                                .get();
  EXPECT_EQ(hex_of(got), hex_of(want));
}

TEST_F(StrokePointsTest, OnePointIsStoredWhole) {
  std::vector<UInt8> got = record_stroke({pt(0x123456, -0x10000, 7, 0x4000, 0x100, 0x200)});
  std::vector<UInt8> want = Bytes()
                                .hex("01 00 00 04 02 00 00 1C")
                                .l(0x123456).l(0xFFFF0000).l(7).l(0x4000).l(0x100).l(0x200)
                                .hex("03 00 00 04")
                                .get();
  EXPECT_EQ(hex_of(got), hex_of(want));
}

TEST_F(StrokePointsTest, TwentyOnePointsMakeAPackedRecordOfTwentyAndALonePoint) {
  std::vector<StrokePoint> pts;
  for (int i = 0; i < 21; ++i) pts.push_back(pt(0x10000 * i + 0x1234, 0x8000 * i, 10 + 2 * i));
  std::vector<Record> recs = split_records(record_stroke(pts));
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[1].opcode, op_packed_stroke_points);
  EXPECT_EQ(recs[1].subcode, 0);
  EXPECT_EQ(recs[1].body.size() + 4, size_t(30 + 19 * 6));
  std::vector<StrokePoint> back = unpack(recs[1]);
  ASSERT_EQ(back.size(), 20u);
  EXPECT_EQ(recs[2].opcode, op_stroke_point);
  EXPECT_EQ(full_point(recs[2].body.data()).x, pts[20].x);
  EXPECT_EQ(recs[3].opcode, op_stroke_end);
}

TEST_F(StrokePointsTest, FlagsWidenDeltasAndAddTiltAndBearingOnlyWhenNeeded) {
  struct Case {
    const char* what;
    std::vector<StrokePoint> pts;
    UInt8 flags;
    int per_point;
  } cases[] = {
      {"small moves", {pt(0, 0, 0), pt(0x7F0000, -0x7F0000, 1)}, 0, 6},
      {"128 px in x", {pt(0, 0, 0), pt(0x10000, 0, 1), pt(0x810000, 0, 2)}, 0x01, 8},
      {"128 px up in y", {pt(0, 0x900000, 0), pt(0, 0x100000, 1)}, 0x02, 8},
      {"tilt changes", {pt(0, 0, 0, 0x8000, 0x100), pt(1, 1, 1, 0x8000, 0x200)}, 0x04, 8},
      {"bearing changes", {pt(0, 0, 0, 0x8000, 5, 0x100), pt(1, 1, 1, 0x8000, 5, 0x300)}, 0x08, 8},
      {"tilt and bearing equal throughout", {pt(0, 0, 0, 0x8000, 7, 9), pt(1, 1, 1, 0x8000, 7, 9)}, 0, 6},
      // The reader rebuilds x from written deltas, 255 behind here; a move the
      // exact test allows would overflow the 16-bit delta, so x goes wide.
      {"rebuilt position lag", {pt(255, 0, 0), pt(510, 0, 1), pt(510 + 8388606, 0, 2)}, 0x01, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> recs = split_records(record_stroke(c.pts));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[1].subcode, c.flags);
    EXPECT_EQ(recs[1].body.size() + 4, size_t(30 + (c.pts.size() - 1) * c.per_point));
    std::vector<StrokePoint> back = unpack(recs[1]);
    ASSERT_EQ(back.size(), c.pts.size());
    for (size_t i = 0; i < back.size(); ++i) {
      EXPECT_LE(std::abs(SInt64(c.pts[i].x) - back[i].x), 255) << i;
      EXPECT_LE(std::abs(SInt64(c.pts[i].y) - back[i].y), 255) << i;
      EXPECT_EQ(back[i].tilt, c.pts[i].tilt);
      EXPECT_EQ(back[i].bearing, c.pts[i].bearing);
    }
  }
}

TEST_F(StrokePointsTest, TimeGapsOver255TicksAndFullPressureAreClamped) {
  std::vector<Record> recs = split_records(record_stroke({pt(0, 0, 1000), pt(0, 0, 1300, 0x10000), pt(0, 0, 1301, 0)}));
  ASSERT_EQ(recs.size(), 3u);
  const std::vector<UInt8>& b = recs[1].body;
  EXPECT_EQ(b[26 + 4], 255);  // time
  EXPECT_EQ(b[26 + 5], 255);  // pressure 1.0
  EXPECT_EQ(b[32 + 4], 1);
  EXPECT_EQ(b[32 + 5], 0);
}

TEST_F(StrokePointsTest, RandomStrokesRebuildWithinAQuarterOfAPixelStep) {
  std::mt19937 rng(7);
  std::vector<StrokePoint> pts;
  Fixed x = 0x1000000, y = 0x800000;
  for (int i = 0; i < 20; ++i) {
    x += SInt32(rng() % 0x400000) - 0x200000;
    y += SInt32(rng() % 0x400000) - 0x200000;
    pts.push_back(pt(x, y, 5 * i, SInt32(rng() % 0x10001)));
  }
  std::vector<Record> recs = split_records(record_stroke(pts));
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].subcode, 0);
  std::vector<StrokePoint> back = unpack(recs[1]);
  for (size_t i = 0; i < pts.size(); ++i) {
    EXPECT_LE(pts[i].x - back[i].x, 255);
    EXPECT_GE(pts[i].x - back[i].x, 0);
    EXPECT_EQ(back[i].time, pts[i].time);
    EXPECT_EQ(back[i].pressure == 0x10000 ? 255 : back[i].pressure >> 8, std::min(pts[i].pressure, 0xFFFF) >> 8) << i;
  }
}

}  // namespace
