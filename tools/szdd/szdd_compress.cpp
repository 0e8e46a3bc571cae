#include "tools/szdd/szdd_compress.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kWindow = 4096;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;
// The decoder writes its first byte at 4080 of a window of spaces: the
// stream is coded as if 4,096 spaces came before the data.
constexpr int kStart = kWindow - 16;
constexpr int kMaxDistance = kWindow - 1;
constexpr int kHashBits = 15;
constexpr int kChainDepth = 512;

struct Matcher {
  const uint8_t* s;  // spaces, then the data
  size_t n;
  std::vector<int32_t> head, prev;

  explicit Matcher(const std::vector<uint8_t>& buf)
      : s(buf.data()), n(buf.size()), head(size_t(1) << kHashBits, -1), prev(buf.size(), -1) {}

  uint32_t hash(size_t i) const {
    uint32_t v = uint32_t(s[i]) << 16 | uint32_t(s[i + 1]) << 8 | s[i + 2];
    return (v * 2654435761u) >> (32 - kHashBits);
  }
  void insert(size_t i) {
    if (i + kMinMatch > n) return;
    uint32_t h = hash(i);
    prev[i] = head[h];
    head[h] = int32_t(i);
  }
  // Longest match for position i among the previous kMaxDistance positions.
  int longest(size_t i, size_t* from) const {
    if (i + kMinMatch > n) return 0;
    int best = 0;
    int limit = int(std::min<size_t>(kMaxMatch, n - i));
    int depth = kChainDepth;
    for (int32_t c = head[hash(i)]; c >= 0 && depth-- > 0; c = prev[size_t(c)]) {
      if (i - size_t(c) > size_t(kMaxDistance)) break;
      if (s[size_t(c) + size_t(best)] != s[i + size_t(best)]) continue;
      int len = 0;
      while (len < limit && s[size_t(c) + size_t(len)] == s[i + size_t(len)]) len++;
      if (len > best) {
        best = len;
        *from = size_t(c);
        if (len == limit) break;
      }
    }
    return best;
  }
};

}  // namespace

std::vector<uint8_t> szdd_compress(const uint8_t* data, size_t size, char last_char) {
  std::vector<uint8_t> out = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', uint8_t(last_char)};
  for (int i = 0; i < 4; i++) out.push_back(uint8_t(uint32_t(size) >> (8 * i)));
  std::vector<uint8_t> buf(size_t(kWindow) + size, uint8_t(' '));
  if (size > 0) std::memcpy(buf.data() + kWindow, data, size);
  Matcher m(buf);
  for (size_t i = 0; i < size_t(kWindow); i++) m.insert(i);

  size_t flag_at = 0;
  int bits = 8;
  auto put_item = [&](bool literal) {
    if (bits == 8) {
      flag_at = out.size();
      out.push_back(0);
      bits = 0;
    }
    if (literal) out[flag_at] |= uint8_t(1u << bits);
    bits++;
  };
  // Positions enter the chains once every search before them is done.
  size_t inserted = size_t(kWindow);
  auto advance_to = [&](size_t p) {
    while (inserted < p) m.insert(inserted++);
  };
  size_t i = size_t(kWindow);
  while (i < buf.size()) {
    advance_to(i);
    size_t from = 0;
    int len = m.longest(i, &from);
    // One step of lazy matching: a longer match at the next byte wins.
    if (len >= kMinMatch && len < kMaxMatch && i + 1 < buf.size()) {
      advance_to(i + 1);
      size_t later = 0;
      if (m.longest(i + 1, &later) > len) len = 0;
    }
    if (len >= kMinMatch) {
      // Buffer index b was written at window index (b + 4080) mod 4096.
      size_t pos = (from + size_t(kStart)) & size_t(kWindow - 1);
      put_item(false);
      out.push_back(uint8_t(pos & 0xFF));
      out.push_back(uint8_t(((pos >> 4) & 0xF0) | size_t(len - kMinMatch)));
      i += size_t(len);
    } else {
      put_item(true);
      out.push_back(buf[i]);
      i++;
    }
  }
  return out;
}

std::string szdd_disk_name(const std::string& name) {
  if (name.empty()) return name;
  std::string r = name;
  r.back() = '_';
  return r;
}
