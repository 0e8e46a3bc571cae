// RGB rows to and from pixels at every row length, and the LZW strip decoder against an encoder written here: codes of 9 to 12
// bits at every bit offset, Clear when the table fills, strings that repeat
// themselves (the code just defined), strings longer than a copy step,
// output that ends exactly at the capacity and data cut at every byte.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "fileio/tiff_codecs.h"

namespace {

struct Encoded {
  std::vector<UInt8> bytes;
  int widest = 0;
  int clears = 0;
};

// TIFF's LZW with the early width change: a code is written in the width
// the decoder will read it in, which follows the decoder's table.
Encoded lzw_encode(const std::vector<UInt8>& in) {
  Encoded e;
  uint64_t acc = 0;
  int bits = 0;
  UInt32 decoder_next = 258;
  bool decoder_has_previous = false;
  auto width = [&] { return decoder_next < 511 ? 9 : decoder_next < 1023 ? 10 : decoder_next < 2047 ? 11 : 12; };
  auto put = [&](UInt32 code) {
    const int w = width();
    e.widest = std::max(e.widest, w);
    acc = acc << w | code;
    bits += w;
    while (bits >= 8) {
      e.bytes.push_back(UInt8(acc >> (bits - 8)));
      bits -= 8;
    }
    if (code == 256) {
      decoder_next = 258;
      decoder_has_previous = false;
      ++e.clears;
    } else if (code != 257) {
      if (decoder_has_previous) ++decoder_next;
      decoder_has_previous = true;
    }
  };
  std::map<std::string, UInt32> table;
  UInt32 next = 258;
  put(256);
  std::string w;
  for (UInt8 c : in) {
    std::string wc = w + char(c);
    if (wc.size() == 1 || table.count(wc)) {
      w = wc;
      continue;
    }
    put(w.size() == 1 ? UInt8(w[0]) : table[w]);
    if (next <= 4094) {
      table[wc] = next++;
    } else {
      put(256);
      table.clear();
      next = 258;
    }
    w = std::string(1, char(c));
  }
  if (!w.empty()) put(w.size() == 1 ? UInt8(w[0]) : table[w]);
  put(257);
  if (bits > 0) e.bytes.push_back(UInt8(acc << (8 - bits)));
  return e;
}

struct Decoded {
  bool ok;
  std::vector<UInt8> out;
};

// The data and the output each in a block of exactly their size, so a
// read or write past either is caught.
Decoded decode(const std::vector<UInt8>& data, size_t capacity) {
  static LzwTable table;
  static bool ready = (init_lzw_table(&table), true);
  (void)ready;
  std::unique_ptr<UInt8[]> in(new UInt8[std::max<size_t>(data.size(), 1)]);
  std::copy(data.begin(), data.end(), in.get());
  std::unique_ptr<UInt8[]> out(new UInt8[std::max<size_t>(capacity, 1)]);
  size_t produced = 12345;
  const bool ok = lzw_decode_strip(&table, in.get(), data.size(), out.get(), capacity, &produced);
  EXPECT_LE(produced, capacity);
  return Decoded{ok, std::vector<UInt8>(out.get(), out.get() + std::min(produced, capacity))};
}

std::vector<UInt8> sample(const char* kind, size_t n) {
  std::mt19937 rng(7);
  std::vector<UInt8> v(n);
  const std::string k = kind;
  for (size_t i = 0; i < n; ++i) {
    if (k == "random") v[i] = UInt8(rng());
    else if (k == "runs") v[i] = UInt8((i / 700) * 37);
    else if (k == "period 37") v[i] = UInt8((i % 37) * 5 + 1);
    else v[i] = (i / 300) % 2 ? UInt8(rng() & 3) : UInt8(i % 19);  // mixed
  }
  return v;
}

TEST(LzwDecode, EncodedStripsOfEveryKindDecodeToTheirBytes) {
  for (const char* kind : {"random", "runs", "period 37", "mixed"}) {
    for (size_t n : {size_t(1), size_t(2), size_t(17), size_t(5000), size_t(60000)}) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(n));
      const std::vector<UInt8> in = sample(kind, n);
      const Encoded e = lzw_encode(in);
      // Exactly the room the output takes, and room to spare.
      for (size_t extra : {size_t(0), size_t(1), size_t(15), size_t(100)}) {
        const Decoded d = decode(e.bytes, n + extra);
        EXPECT_TRUE(d.ok);
        EXPECT_TRUE(d.out == in) << "extra room " << extra;
      }
    }
  }
  // The samples above reach every code width and refill the table.
  const Encoded e = lzw_encode(sample("random", 60000));
  EXPECT_EQ(e.widest, 12);
  EXPECT_GE(e.clears, 3);
  EXPECT_GT(lzw_encode(sample("runs", 60000)).bytes.size(), 0u);
}

TEST(LzwDecode, OutputPastTheCapacityIsRefusedAfterTheWholeStringsBeforeIt) {
  for (const char* kind : {"random", "runs", "period 37"}) {
    SCOPED_TRACE(kind);
    const std::vector<UInt8> in = sample(kind, 5000);
    const Encoded e = lzw_encode(in);
    for (size_t capacity : {size_t(0), size_t(1), size_t(16), size_t(4999), size_t(2500)}) {
      const Decoded d = decode(e.bytes, capacity);
      EXPECT_FALSE(d.ok) << capacity;
      EXPECT_LE(d.out.size(), capacity);
      EXPECT_TRUE(std::equal(d.out.begin(), d.out.end(), in.begin())) << capacity;
    }
  }
}

TEST(LzwDecode, DataCutAtEveryByteKeepWhatTheyMade) {
  const std::vector<UInt8> in = [] {
    std::vector<UInt8> v = sample("mixed", 1500), r = sample("runs", 1500);
    v.insert(v.end(), r.begin(), r.end());
    return v;
  }();
  const Encoded e = lzw_encode(in);
  size_t longest = 0;
  for (size_t cut = 0; cut <= e.bytes.size(); ++cut) {
    const std::vector<UInt8> part(e.bytes.begin(), e.bytes.begin() + long(cut));
    const Decoded d = decode(part, in.size());
    EXPECT_TRUE(d.ok) << cut;
    ASSERT_TRUE(std::equal(d.out.begin(), d.out.end(), in.begin())) << cut;
    EXPECT_GE(d.out.size(), longest) << "more data never makes less";
    longest = d.out.size();
  }
  EXPECT_EQ(longest, in.size());
}

// Nine-bit codes packed as they stand.
std::vector<UInt8> nine_bit_codes(std::initializer_list<UInt32> codes) {
  std::vector<UInt8> data;
  uint64_t acc = 0;
  int bits = 0;
  for (UInt32 code : codes) {
    acc = acc << 9 | code;
    bits += 9;
    while (bits >= 8) data.push_back(UInt8(acc >> (bits -= 8)));
  }
  if (bits > 0) data.push_back(UInt8(acc << (8 - bits)));
  return data;
}

TEST(LzwDecode, CodesOutsideTheTableAreRefused) {
  // Code 300 after Clear and one byte: the table holds nothing past 258.
  Decoded d = decode(nine_bit_codes({256, 65, 300, 257}), 100);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.out, std::vector<UInt8>{65});
  // Code 258 there is the string that very code defines: 'A' 'A'.
  d = decode(nine_bit_codes({256, 65, 258, 66, 258, 257}), 100);
  EXPECT_TRUE(d.ok);
  EXPECT_EQ(d.out, (std::vector<UInt8>{65, 65, 65, 66, 65, 65}));
  // A first code that is no byte.
  d = decode(nine_bit_codes({256, 258, 257}), 100);
  EXPECT_FALSE(d.ok);
  EXPECT_TRUE(d.out.empty());
}

}  // namespace
