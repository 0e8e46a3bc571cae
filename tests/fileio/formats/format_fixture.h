// Pictures read from and written to the outside formats in the test's
// scratch folder, with outside tools (libtiff's, ImageMagick, netpbm and
// Python's imaging library) making fixtures and reading back what we wrote.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fileio/format_readers.h"
#include "fileio/format_writers.h"
#include "fileio/size_probes.h"
#include "platform/base/bigendian.h"
#include "picture/tile_pool.h"
#include "platform/base/log.h"
#include "tests/fileio/riff/riff_fixture.h"

using FormatReader = PictureRecord* (*)(const FSSpec*, Boolean);
// The Photoshop reader in its data form, as document open calls it for '8BPS'.
inline PictureRecord* read_psd_file_data(const FSSpec* file, Boolean into_current) {
  return read_psd_file(file, into_current, true);
}

// Pixels as R, G, B bytes, row by row.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

class FormatTest : public RiffTest {
 protected:
  static bool run(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0;
  }

  // A binary PPM (P6, maximum 255) as netpbm writes it.
  static RgbImage read_ppm(const std::string& path) {
    const auto bytes = read_host_file(path);
    RgbImage im;
    size_t at = 2;
    int fields[3] = {};
    for (int& f : fields) {
      while (at < bytes.size() && std::isspace(bytes[at])) ++at;
      while (at < bytes.size() && std::isdigit(bytes[at])) f = f * 10 + (bytes[at++] - '0');
    }
    ++at;
    im.width = fields[0];
    im.height = fields[1];
    if (bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == '6' && at <= bytes.size())
      im.rgb.assign(bytes.begin() + long(at), bytes.end());
    if (im.rgb.size() != size_t(im.width) * im.height * 3) ADD_FAILURE() << path << " is no 8-bit PPM";
    return im;
  }

  // A test image with smooth parts, flat runs and edges, so every coding
  // has something to do.
  static RgbImage pattern(int w, int h) {
    RgbImage im{w, h, std::vector<uint8_t>(size_t(w) * h * 3)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &im.rgb[(size_t(y) * w + x) * 3];
        const bool flat = (x / 8 + y / 5) % 3 == 0;
        p[0] = flat ? 200 : uint8_t(x * 7 + y * 3);
        p[1] = flat ? 40 : uint8_t(x * y + 11);
        p[2] = flat ? 90 : uint8_t(255 - x * 5 + y);
      }
    return im;
  }

  static void write_ppm(const std::string& path, const RgbImage& im) {
    std::string head = "P6\n" + std::to_string(im.width) + " " + std::to_string(im.height) + "\n255\n";
    std::vector<uint8_t> bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), im.rgb.begin(), im.rgb.end());
    write_host_file(path, bytes);
  }

  // Any picture file as Python's imaging library reads it, as RGB.
  RgbImage pil_read(const std::string& path) {
    const std::string out = path + ".rgb";
    const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]);"
                            " im.load(); im=im.convert('RGB'); "
                            "open(sys.argv[2],'wb').write(b'%d %d\\n' % im.size + im.tobytes())\" '" +
                            path + "' '" + out + "'";
    RgbImage im;
    if (!run(cmd)) {
      ADD_FAILURE() << "PIL could not read " << path;
      return im;
    }
    auto bytes = read_host_file(out);
    auto nl = std::find(bytes.begin(), bytes.end(), uint8_t('\n'));
    std::sscanf(std::string(bytes.begin(), nl).c_str(), "%d %d", &im.width, &im.height);
    im.rgb.assign(nl + 1, bytes.end());
    return im;
  }

  // Runs a Python statement on PIL with `src` and `dst` bound to paths.
  static bool pil(const std::string& statement, const std::string& src, const std::string& dst) {
    return run("/usr/bin/python3 -c \"import sys; from PIL import Image; src, dst = sys.argv[1], sys.argv[2]; " +
               statement + "\" '" + src + "' '" + dst + "'");
  }

  PictureRecord* read_with(FormatReader reader, const std::string& path) {
    vx_log_clear();
    FSSpec spec = spec_for_path(path);
    SInt16 ref = 0;
    if (HOpen(spec.vRefNum, spec.parID, spec.name, fsRdPerm, &ref) != noErr) return nullptr;
    stream_bind_file(&main_file_stream, ref, spec.vRefNum);
    PictureRecord* p = reader(&spec, false);
    FSClose(ref);
    EXPECT_EQ(io_buffer.size, 0) << "the reader keeps the I/O buffer";
    if (p) read_.push_back(p);
    return p;
  }

  // The first pixel where the picture and the image differ (mask byte
  // left out), as "x,y: ours theirs", or "" when all match.
  static std::string compare(PictureRecord* p, const RgbImage& im) {
    if (p == nullptr) return "no picture";
    if (p->width != im.width || p->height != im.height)
      return "size " + std::to_string(p->width) + "x" + std::to_string(p->height) + " against " +
             std::to_string(im.width) + "x" + std::to_string(im.height);
    std::vector<UInt32> row(size_t(p->width));
    for (int y = 0; y < p->height; ++y) {
      tile_grid_read_row(&p->pixel_grid, y, 0, p->width, row.data());
      for (int x = 0; x < p->width; ++x)
        if ((row[size_t(x)] & 0xFFFFFF) != im.at(x, y)) {
          char b[96];
          std::snprintf(b, sizeof b, "%d,%d: %06X %06X", x, y, row[size_t(x)] & 0xFFFFFF, im.at(x, y));
          return b;
        }
    }
    return "";
  }

  // A picture holding the image, opaque, named for `path`.
  PictureRecord* picture_of(const RgbImage& im, const std::string& path) {
    PictureRecord* p = open_picture(SInt16(im.height), SInt16(im.width));
    EXPECT_NE(p, nullptr);
    std::vector<UInt32> row(size_t(im.width));
    for (int y = 0; y < im.height; ++y) {
      for (int x = 0; x < im.width; ++x) row[size_t(x)] = 0xFF000000u | im.at(x, y);
      tile_grid_write_row(&p->pixel_grid, y, 0, im.width, row.data());
    }
    p->pixels_per_unit = 72.0f;
    name_picture(p, path);
    return p;
  }

  static bool message_shown(SInt16 id) { return vx_log_contains("message", std::to_string(id)); }
};

// Little- and big-endian byte builders for hand-made files.
struct Bytes {
  std::vector<uint8_t> b;
  bool big = false;
  Bytes& u8(uint32_t v) {
    b.push_back(uint8_t(v));
    return *this;
  }
  Bytes& u16(uint32_t v) {
    if (big) u8(v >> 8), u8(v);
    else u8(v), u8(v >> 8);
    return *this;
  }
  Bytes& u32(uint32_t v) {
    if (big) u16(v >> 16), u16(v);
    else u16(v), u16(v >> 16);
    return *this;
  }
  Bytes& raw(const std::vector<uint8_t>& v) {
    b.insert(b.end(), v.begin(), v.end());
    return *this;
  }
  size_t size() const { return b.size(); }
};
