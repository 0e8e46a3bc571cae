// The resource block a test module exports (the stand-in's FindResource
// reads it): entries are added at load time by the module's own code.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

VX_EXPORT unsigned char VX_RESOURCES[16384];
// Bytes of the block in use, which is also where the next entry starts.
VX_EXPORT uint32_t VX_RESOURCES_SIZE;

// Appends the type with its terminator, the number in two bytes and the length in four, high byte
// first, then the data. Number 16000 is stored as 62, 128; a four-letter type makes 11 bytes
// before the data.
inline void add_resource(const char* type, int number, const std::string& bytes) {
  unsigned char* p = VX_RESOURCES + VX_RESOURCES_SIZE;
  std::size_t t = std::strlen(type) + 1;
  std::memcpy(p, type, t);
  p += t;
  const uint32_t n = uint32_t(bytes.size());
  const unsigned char head[6] = {uint8_t(number >> 8), uint8_t(number), uint8_t(n >> 24), uint8_t(n >> 16),
                                 uint8_t(n >> 8), uint8_t(n)};
  std::memcpy(p, head, 6);
  std::memcpy(p + 6, bytes.data(), n);
  VX_RESOURCES_SIZE += uint32_t(t + 6 + n);
}

inline std::string kind_bytes(const std::string& text, int version = 3) {
  return std::string{char(version >> 8), char(version)} + text + std::string(1, '\0');
}

inline std::string pimi_bytes(const std::string& category, const char* host = "QVE5") {
  std::string b{0, 3};
  b += category;
  // A braced list keeps the zero bytes, at which a plain C string would end.
  b += std::string{0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 'x', 'y', 0, 0};
  b += host;
  return b;
}

// Both entries get the same number, which ties the kind to its PiMI.
inline void describe(const char* kind, int n, const std::string& text, const std::string& category,
                     const char* host = "QVE5", int version = 3) {
  add_resource(kind, n, kind_bytes(text, version));
  add_resource("PiMI", n, pimi_bytes(category, host));
}
