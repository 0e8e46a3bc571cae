#include "fileio/tiff_codecs.h"

#include <algorithm>
#include <cstring>

namespace {

// The one-dimensional codes of ITU-T T.4: run length, code length, code.
struct RunCode {
  UInt16 run;
  UInt8 bits;
  UInt16 code;
};

constexpr RunCode kWhiteCodes[] = {
    {0, 8, 0b00110101}, {1, 6, 0b000111}, {2, 4, 0b0111}, {3, 4, 0b1000}, {4, 4, 0b1011}, {5, 4, 0b1100},
    {6, 4, 0b1110}, {7, 4, 0b1111}, {8, 5, 0b10011}, {9, 5, 0b10100}, {10, 5, 0b00111}, {11, 5, 0b01000},
    {12, 6, 0b001000}, {13, 6, 0b000011}, {14, 6, 0b110100}, {15, 6, 0b110101}, {16, 6, 0b101010},
    {17, 6, 0b101011}, {18, 7, 0b0100111}, {19, 7, 0b0001100}, {20, 7, 0b0001000}, {21, 7, 0b0010111},
    {22, 7, 0b0000011}, {23, 7, 0b0000100}, {24, 7, 0b0101000}, {25, 7, 0b0101011}, {26, 7, 0b0010011},
    {27, 7, 0b0100100}, {28, 7, 0b0011000}, {29, 8, 0b00000010}, {30, 8, 0b00000011}, {31, 8, 0b00011010},
    {32, 8, 0b00011011}, {33, 8, 0b00010010}, {34, 8, 0b00010011}, {35, 8, 0b00010100}, {36, 8, 0b00010101},
    {37, 8, 0b00010110}, {38, 8, 0b00010111}, {39, 8, 0b00101000}, {40, 8, 0b00101001}, {41, 8, 0b00101010},
    {42, 8, 0b00101011}, {43, 8, 0b00101100}, {44, 8, 0b00101101}, {45, 8, 0b00000100}, {46, 8, 0b00000101},
    {47, 8, 0b00001010}, {48, 8, 0b00001011}, {49, 8, 0b01010010}, {50, 8, 0b01010011}, {51, 8, 0b01010100},
    {52, 8, 0b01010101}, {53, 8, 0b00100100}, {54, 8, 0b00100101}, {55, 8, 0b01011000}, {56, 8, 0b01011001},
    {57, 8, 0b01011010}, {58, 8, 0b01011011}, {59, 8, 0b01001010}, {60, 8, 0b01001011}, {61, 8, 0b00110010},
    {62, 8, 0b00110011}, {63, 8, 0b00110100},
    {64, 5, 0b11011}, {128, 5, 0b10010}, {192, 6, 0b010111}, {256, 7, 0b0110111}, {320, 8, 0b00110110},
    {384, 8, 0b00110111}, {448, 8, 0b01100100}, {512, 8, 0b01100101}, {576, 8, 0b01101000},
    {640, 8, 0b01100111}, {704, 9, 0b011001100}, {768, 9, 0b011001101}, {832, 9, 0b011010010},
    {896, 9, 0b011010011}, {960, 9, 0b011010100}, {1024, 9, 0b011010101}, {1088, 9, 0b011010110},
    {1152, 9, 0b011010111}, {1216, 9, 0b011011000}, {1280, 9, 0b011011001}, {1344, 9, 0b011011010},
    {1408, 9, 0b011011011}, {1472, 9, 0b010011000}, {1536, 9, 0b010011001}, {1600, 9, 0b010011010},
    {1664, 6, 0b011000}, {1728, 9, 0b010011011},
};

constexpr RunCode kBlackCodes[] = {
    {0, 10, 0b0000110111}, {1, 3, 0b010}, {2, 2, 0b11}, {3, 2, 0b10}, {4, 3, 0b011}, {5, 4, 0b0011},
    {6, 4, 0b0010}, {7, 5, 0b00011}, {8, 6, 0b000101}, {9, 6, 0b000100}, {10, 7, 0b0000100},
    {11, 7, 0b0000101}, {12, 7, 0b0000111}, {13, 8, 0b00000100}, {14, 8, 0b00000111}, {15, 9, 0b000011000},
    {16, 10, 0b0000010111}, {17, 10, 0b0000011000}, {18, 10, 0b0000001000}, {19, 11, 0b00001100111},
    {20, 11, 0b00001101000}, {21, 11, 0b00001101100}, {22, 11, 0b00000110111}, {23, 11, 0b00000101000},
    {24, 11, 0b00000010111}, {25, 11, 0b00000011000}, {26, 12, 0b000011001010}, {27, 12, 0b000011001011},
    {28, 12, 0b000011001100}, {29, 12, 0b000011001101}, {30, 12, 0b000001101000}, {31, 12, 0b000001101001},
    {32, 12, 0b000001101010}, {33, 12, 0b000001101011}, {34, 12, 0b000011010010}, {35, 12, 0b000011010011},
    {36, 12, 0b000011010100}, {37, 12, 0b000011010101}, {38, 12, 0b000011010110}, {39, 12, 0b000011010111},
    {40, 12, 0b000001101100}, {41, 12, 0b000001101101}, {42, 12, 0b000011011010}, {43, 12, 0b000011011011},
    {44, 12, 0b000001010100}, {45, 12, 0b000001010101}, {46, 12, 0b000001010110}, {47, 12, 0b000001010111},
    {48, 12, 0b000001100100}, {49, 12, 0b000001100101}, {50, 12, 0b000001010010}, {51, 12, 0b000001010011},
    {52, 12, 0b000000100100}, {53, 12, 0b000000110111}, {54, 12, 0b000000111000}, {55, 12, 0b000000100111},
    {56, 12, 0b000000101000}, {57, 12, 0b000001011000}, {58, 12, 0b000001011001}, {59, 12, 0b000000101011},
    {60, 12, 0b000000101100}, {61, 12, 0b000001011010}, {62, 12, 0b000001100110}, {63, 12, 0b000001100111},
    {64, 10, 0b0000001111}, {128, 12, 0b000011001000}, {192, 12, 0b000011001001}, {256, 12, 0b000001011011},
    {320, 12, 0b000000110011}, {384, 12, 0b000000110100}, {448, 12, 0b000000110101},
    {512, 13, 0b0000001101100}, {576, 13, 0b0000001101101}, {640, 13, 0b0000001001010},
    {704, 13, 0b0000001001011}, {768, 13, 0b0000001001100}, {832, 13, 0b0000001001101},
    {896, 13, 0b0000001110010}, {960, 13, 0b0000001110011}, {1024, 13, 0b0000001110100},
    {1088, 13, 0b0000001110101}, {1152, 13, 0b0000001110110}, {1216, 13, 0b0000001110111},
    {1280, 13, 0b0000001010010}, {1344, 13, 0b0000001010011}, {1408, 13, 0b0000001010100},
    {1472, 13, 0b0000001010101}, {1536, 13, 0b0000001011010}, {1600, 13, 0b0000001011011},
    {1664, 13, 0b0000001100100}, {1728, 13, 0b0000001100101},
};

// Make-up codes both colours share.
constexpr RunCode kExtendedCodes[] = {
    {1792, 11, 0b00000001000}, {1856, 11, 0b00000001100}, {1920, 11, 0b00000001101},
    {1984, 12, 0b000000010010}, {2048, 12, 0b000000010011}, {2112, 12, 0b000000010100},
    {2176, 12, 0b000000010101}, {2240, 12, 0b000000010110}, {2304, 12, 0b000000010111},
    {2368, 12, 0b000000011100}, {2432, 12, 0b000000011101}, {2496, 12, 0b000000011110},
    {2560, 12, 0b000000011111},
};

constexpr int kLookBits = 13;

// Every 13-bit prefix gives the code it starts with: its run and length
// (length 0: no code).
struct RunLookup {
  UInt16 run[1 << kLookBits];
  UInt8 bits[1 << kLookBits];
};

template <size_t N>
void fill_lookup(RunLookup* t, const RunCode (&codes)[N]) {
  for (const RunCode& c : codes) {
    const int shift = kLookBits - c.bits;
    for (int v = c.code << shift, end = (c.code + 1) << shift; v < end; ++v) {
      t->run[v] = c.run;
      t->bits[v] = c.bits;
    }
  }
}

struct RunLookups {
  RunLookup white{}, black{};
  RunLookups() {
    fill_lookup(&white, kWhiteCodes);
    fill_lookup(&white, kExtendedCodes);
    fill_lookup(&black, kBlackCodes);
    fill_lookup(&black, kExtendedCodes);
  }
};

const RunLookups& lookups() {
  static const RunLookups t;
  return t;
}

// The next 13 bits (zeros past the end).
UInt32 peek_bits(const CodeBits* b) {
  const size_t byte = b->position >> 3;
  UInt32 v = 0;
  for (size_t i = 0; i < 3; ++i) v = (v << 8) | (byte + i < b->size ? b->data[byte + i] : 0u);
  return (v >> (11 - (b->position & 7))) & ((1u << kLookBits) - 1);
}

SInt32 read_run(CodeBits* b, const RunLookup& t, bool* valid) {
  SInt32 sum = 0;
  bool any = false;
  const size_t total = b->size * 8;
  for (;;) {
    const UInt32 v = peek_bits(b);
    const UInt8 n = t.bits[v];
    if (n == 0 || b->position + n > total) break;
    b->position += n;
    any = true;
    sum += t.run[v];
    if (t.run[v] < 64) break;
  }
  *valid = any;
  return sum;
}

void set_bits(UInt8* row, SInt32 from, SInt32 count) {
  SInt32 to = from + count;
  while (from < to && (from & 7)) {
    row[from >> 3] |= UInt8(0x80 >> (from & 7));
    ++from;
  }
  if (to - from >= 8) {
    std::memset(row + (from >> 3), 0xFF, size_t((to - from) >> 3));
    from += (to - from) & ~7;
  }
  while (from < to) {
    row[from >> 3] |= UInt8(0x80 >> (from & 7));
    ++from;
  }
}

}  // namespace

SInt32 ccitt_white_run(CodeBits* bits, bool* valid) { return read_run(bits, lookups().white, valid); }
SInt32 ccitt_black_run(CodeBits* bits, bool* valid) { return read_run(bits, lookups().black, valid); }

bool ccitt_decode_row(CodeBits* bits, UInt8* row, SInt32 width) {
  bits->position = (bits->position + 7) & ~size_t(7);
  std::memset(row, 0, size_t((width + 7) / 8));
  bool black = false;
  for (SInt32 x = 0; x < width; black = !black) {
    bool valid = false;
    SInt32 run = black ? ccitt_black_run(bits, &valid) : ccitt_white_run(bits, &valid);
    if (!valid) return false;
    run = std::min(run, width - x);
    if (black) set_bits(row, x, run);
    x += run;
  }
  return true;
}

void init_lzw_table(LzwTable* t) {
  for (int i = 0; i < 256; ++i) t->code[i] = LzwCode{0, 1};
}

namespace {

// The code bits are held at the top of a 64-bit word. A refill ORs in the
// next eight bytes shifted under what is held; bytes it counts as not yet
// taken come again at the same place next time, so they OR in unchanged.
struct LzwBits {
  uint64_t bits = 0;
  int held = 0;
  size_t at = 0;
};

inline void refill_lzw_bits(LzwBits* b, const UInt8* data, size_t size) {
  if (b->at + 8 <= size) {
    uint64_t w;
    std::memcpy(&w, data + b->at, 8);
    w = __builtin_bswap64(w);
    b->bits |= w >> b->held;
    const int taken = (63 - b->held) >> 3;
    b->at += size_t(taken);
    b->held += taken * 8;
    return;
  }
  while (b->held <= 56 && b->at < size) {
    b->bits |= uint64_t(data[b->at++]) << (56 - b->held);
    b->held += 8;
  }
}

// `n` bytes from src to dst, src + n <= dst. In 16-byte steps when `room`
// (bytes writable from dst) allows: what a step writes past n is made
// again by the strings that follow.
inline void copy_lzw_string(UInt8* dst, const UInt8* src, size_t n, size_t room) {
  if (((n + 15) & ~size_t(15)) <= room) {
    for (size_t k = 0; k < n; k += 16) std::memcpy(dst + k, src + k, 16);
  } else {
    std::memcpy(dst, src, n);
  }
}

}  // namespace

bool lzw_decode_strip(LzwTable* t, const UInt8* data, size_t size, UInt8* out, size_t capacity,
                      size_t* produced) {
  constexpr UInt32 kClear = 256, kEnd = 257, kFirst = 258;
  LzwBits in;
  size_t made = 0;
  int width = 9;
  UInt32 next = kFirst;
  bool have_previous = false;
  size_t last_at = 0, last_length = 0;  // where the previous code's string was made
  bool ok = true;
  for (;;) {
    if (in.held < width) {
      refill_lzw_bits(&in, data, size);
      if (in.held < width) break;  // the data end without an end code: what was made stands
    }
    const UInt32 code = UInt32(in.bits >> (64 - width));
    in.bits <<= width;
    in.held -= width;
    if (code == kEnd) break;
    if (code == kClear) {
      next = kFirst;
      width = 9;
      have_previous = false;
      continue;
    }
    size_t n;
    if (code < 256) {
      n = 1;
      if (made >= capacity) {
        ok = false;
        break;
      }
      out[made] = UInt8(code);
    } else if (!have_previous || code > next) {
      ok = false;
      break;
    } else {
      n = code == next ? last_length + 1 : t->code[code].length;
      if (n > capacity - made) {
        ok = false;
        break;
      }
      if (code == next) {
        // The string just defined: the previous one and its own first byte.
        copy_lzw_string(out + made, out + last_at, last_length, capacity - made);
        out[made + last_length] = out[last_at];
      } else {
        copy_lzw_string(out + made, out + t->code[code].at, n, capacity - made);
      }
    }
    if (have_previous) {
      if (next >= 4096) {
        ok = false;
        break;
      }
      t->code[next] = LzwCode{UInt32(last_at), UInt32(last_length + 1)};
      ++next;
      if (next == 511) width = 10;
      else if (next == 1023) width = 11;
      else if (next == 2047) width = 12;
    }
    last_at = made;
    last_length = n;
    made += n;
    have_previous = true;
  }
  *produced = made;
  return ok;
}

bool packbits_decode_row(const UInt8* data, size_t size, size_t* at, UInt8* row, SInt32 bytes) {
  size_t i = *at;
  SInt32 filled = 0;
  while (filled < bytes) {
    if (i >= size) {
      *at = i;
      return false;
    }
    const int n = SInt8(data[i++]);
    if (n >= 0) {
      const size_t count = size_t(n) + 1;
      if (count > size - i) {
        *at = size;
        return false;
      }
      const size_t keep = std::min<size_t>(count, size_t(bytes - filled));
      std::memcpy(row + filled, data + i, keep);
      filled += SInt32(keep);
      i += count;
    } else if (n != -128) {
      if (i >= size) {
        *at = i;
        return false;
      }
      const SInt32 keep = std::min<SInt32>(1 - n, bytes - filled);
      std::memset(row + filled, data[i++], size_t(keep));
      filled += keep;
    }
  }
  *at = i;
  return true;
}

bool thunderscan_decode_row(const UInt8* data, size_t size, size_t* at, UInt8* row, SInt32 width) {
  static constexpr int kTwoBit[4] = {0, 1, 0, -1};
  static constexpr int kThreeBit[8] = {0, 1, 2, 3, 0, -3, -2, -1};
  std::memset(row, 0, size_t((width + 1) / 2));
  SInt32 x = 0;
  int value = 0;
  auto put = [&](int v) {
    if (x >= width) return;
    row[x >> 1] |= UInt8((x & 1) ? (v & 15) : (v & 15) << 4);
    ++x;
  };
  size_t i = *at;
  while (x < width) {
    if (i >= size) {
      *at = i;
      return false;
    }
    const UInt8 n = data[i++];
    switch (n >> 6) {
      case 0:
        for (int k = n & 63; k > 0 && x < width; --k) put(value);
        break;
      case 1:
        for (int s = 4; s >= 0; s -= 2) {
          const int d = (n >> s) & 3;
          if (d == 2) continue;
          value = (value + kTwoBit[d]) & 15;
          put(value);
        }
        break;
      case 2:
        for (int s = 3; s >= 0; s -= 3) {
          const int d = (n >> s) & 7;
          if (d == 4) continue;
          value = (value + kThreeBit[d]) & 15;
          put(value);
        }
        break;
      default:
        value = n & 15;
        put(value);
        break;
    }
  }
  *at = i;
  return true;
}

void undo_horizontal_predictor(UInt8* row, SInt32 bytes, SInt32 stride) {
  // The running sums stay in registers: reading back each byte just
  // stored would chain every step through memory.
  if (stride == 3) {
    UInt8 r = row[0], g = row[1], b = row[2];
    SInt32 i = 3;
    for (; i + 2 < bytes; i += 3) {
      r = UInt8(r + row[i]);
      g = UInt8(g + row[i + 1]);
      b = UInt8(b + row[i + 2]);
      row[i] = r;
      row[i + 1] = g;
      row[i + 2] = b;
    }
    for (; i < bytes; ++i) row[i] = UInt8(row[i] + row[i - 3]);
    return;
  }
  if (stride == 1) {
    UInt8 v = row[0];
    for (SInt32 i = 1; i < bytes; ++i) row[i] = v = UInt8(v + row[i]);
    return;
  }
  for (SInt32 i = stride; i < bytes; ++i) row[i] = UInt8(row[i] + row[i - stride]);
}
