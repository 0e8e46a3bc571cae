// Item conversions: each kind's stored bytes, and the 12-byte extended real
// checked against the x86 80-bit long double, which holds the same value.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "session/recording/session_items.h"

namespace {

// The stored 12 bytes of an 80-bit long double: sign/exponent word, a zero
// word, the 64-bit mantissa, most significant byte first.
std::vector<UInt8> stored_from_long_double(long double v) {
  // A long double takes 16 bytes here but only 10 carry the value; the rest is padding and is not
  // copied.
  UInt8 raw[16] = {};
  std::memcpy(raw, &v, 10);  // x86-64: mantissa little-endian, then the sign/exponent word
  std::vector<UInt8> out(12, 0);
  // Reversing the bytes puts the highest first; bytes 2 and 3 keep their zero fill. 1.0 becomes 3F
  // FF 00 00 80 followed by seven zero bytes.
  out[0] = raw[9];
  out[1] = raw[8];
  for (int i = 0; i < 8; ++i) out[size_t(4 + i)] = raw[7 - i];
  return out;
}

// Starts from an empty vector, so the result is one item alone. The size describes the source, not
// the stored form: 8 for a real stored in 12 bytes, 1 for the distort block stored in 400.
std::vector<UInt8> encode(const void* data, SInt32 size, SessionItemKind kind) {
  std::vector<UInt8> out;
  encode_session_item(data, size, kind, out);
  return out;
}

// Where long double has another layout, the 10 copied bytes would mean something else, so the
// build stops instead.
static_assert(std::numeric_limits<long double>::digits == 64, "the oracle needs the 80-bit extended format");

TEST(ExtendedReal, DoublesWidenExactlyAndComeBackUnchanged) {
  // The denormals matter: DBL_TRUE_MIN has no leading one bit as a double but is a normal number
  // in the wider format, so its mantissa must be shifted up and the exponent lowered.
  const double cases[] = {0.0, -0.0, 1.0, -1.5, M_PI, 1e300, -1e-300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
                          -DBL_TRUE_MIN * 3, 65536.0, 0.1};
  for (double d : cases) {
    SCOPED_TRACE(d);
    std::vector<UInt8> stored = encode(&d, 8, kItemReal);
    ASSERT_EQ(stored.size(), 12u);
    EXPECT_EQ(stored, stored_from_long_double(static_cast<long double>(d)));
    double back = 0;
    decode_session_item(stored.data(), &back, 8, kItemReal);
    // Compared by bytes, because == would accept 0.0 for -0.0.
    EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0);
  }
  // Infinity: the 68881 ignores the integer bit, so the FPU's form (bit set)
  // and the zero mantissa both read back as infinity.
  for (double inf : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    std::vector<UInt8> stored = encode(&inf, 8, kItemReal);
    std::vector<UInt8> fpu = stored_from_long_double(static_cast<long double>(inf));
    // Only the sign, exponent and zero word have to agree; the mantissa may differ between the two
    // forms.
    EXPECT_EQ(std::vector<UInt8>(stored.begin(), stored.begin() + 4), std::vector<UInt8>(fpu.begin(), fpu.begin() + 4));
    for (const std::vector<UInt8>& form : {stored, fpu}) {
      double back = 0;
      decode_session_item(form.data(), &back, 8, kItemReal);
      EXPECT_EQ(back, inf);
    }
  }
  double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<UInt8> stored = encode(&nan, 8, kItemReal);
  double back = 0;
  decode_session_item(stored.data(), &back, 8, kItemReal);
  // NaN is unequal even to itself, so only its kind is checked, not its bits.
  EXPECT_TRUE(std::isnan(back));
}

TEST(ExtendedReal, ExtendedValuesRoundToTheNearestDoubleAsTheFpuDoes) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 20000; ++i) {
    // Random mantissas and exponents, including ones below and above the double range.
    UInt64 m = rng() | (1ull << 63);
    // The value lies between 2^e and 2^(e+1), with e from -1150 to 1149. From 1024 up a double
    // overflows to infinity, below -1022 it is denormal, and the smallest values round to zero.
    int e = int(rng() % 2300) - 1150;
    long double v = std::ldexp(static_cast<long double>(m), e - 63);
    if (rng() & 1) v = -v;
    std::vector<UInt8> stored = stored_from_long_double(v);
    double back = 0;
    decode_session_item(stored.data(), &back, 8, kItemReal);
    // The processor's own narrowing is the reference; the decoder must match it bit for bit,
    // signed zeros and infinities included.
    double want = static_cast<double>(v);
    ASSERT_EQ(std::memcmp(&back, &want, sizeof want), 0) << "extended " << v;
  }
}

TEST(ItemKinds, EachKindStoresBigEndian) {
  const UInt16 shorts[2] = {0x1234, 0xFEDC};
  EXPECT_EQ(encode(shorts, 4, kItemShorts), (std::vector<UInt8>{0x12, 0x34, 0xFE, 0xDC}));
  const UInt32 longs[2] = {0x00A1B2C3, 0x80000001};
  const std::vector<UInt8> longBytes = {0x00, 0xA1, 0xB2, 0xC3, 0x80, 0x00, 0x00, 0x01};
  EXPECT_EQ(encode(longs, 8, kItemColors), longBytes);
  EXPECT_EQ(encode(longs, 8, kItemLongs), longBytes);
  const float f = -2.5f;  // 0xC0200000
  EXPECT_EQ(encode(&f, 4, kItemFloats), (std::vector<UInt8>{0xC0, 0x20, 0x00, 0x00}));
  // Opcode and subcode are single bytes and keep their places; only the length has a byte order.
  const SessionRecordHeader h = {53, 0x0B, 0x0123};
  EXPECT_EQ(encode(&h, 4, kItemHeader), (std::vector<UInt8>{53, 0x0B, 0x01, 0x23}));
  const UInt8 raw[3] = {1, 2, 3};
  EXPECT_EQ(encode(raw, 3, kItemRaw), (std::vector<UInt8>{1, 2, 3}));
}

TEST(ItemKinds, TheDistortBlockIsFourZeroBytesAndThirtyThreeReals) {
  SessionDistortBlock b;
  // A lead that is not zero shows that the encoder writes zeros there whatever the block holds.
  std::memset(b.lead, 0xAA, 4);
  for (int i = 0; i < kDistortValues; ++i) b.values[i] = i * 0.25 - 3.0;
  std::vector<UInt8> stored = encode(&b, 1, kItemDistort);
  // 4 + 33 * 12 = 400. Value i sits at 4 + 12 * i, so the last one, i = 32, takes bytes 388 to
  // 399.
  ASSERT_EQ(stored.size(), 400u);
  EXPECT_EQ(std::vector<UInt8>(stored.begin(), stored.begin() + 4), std::vector<UInt8>(4, 0));
  for (int i = 0; i < kDistortValues; ++i)
    EXPECT_EQ(std::vector<UInt8>(stored.begin() + 4 + 12 * i, stored.begin() + 16 + 12 * i),
              stored_from_long_double(static_cast<long double>(b.values[i])));
  SessionDistortBlock back;
  // The 0x55 fill proves that decoding really writes the lead zeros and does not just leave them
  // there.
  std::memset(&back, 0x55, sizeof back);
  decode_session_item(stored.data(), &back, 0, kItemDistort);
  EXPECT_EQ(std::vector<UInt8>(back.lead, back.lead + 4), std::vector<UInt8>(4, 0));
  for (int i = 0; i < kDistortValues; ++i) EXPECT_EQ(back.values[i], b.values[i]);
}

}  // namespace
