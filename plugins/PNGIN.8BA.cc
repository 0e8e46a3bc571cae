// Acquire > PNG File: brings in the PNG file the settings file names (the
// last one Export wrote).
#include <png.h>

#include <string>
#include <vector>

#include "fileio/plugin_records.h"
#include "plugins/module_resources.h"
#include "plugins/png_file.h"

unsigned char VX_RESOURCES[16384];
uint32_t VX_RESOURCES_SIZE = 0;

namespace {
int described = [] {
  describe("_8BAM", 1, "PNG File", "");
  return 0;
}();

constexpr int kBand = 64;
constexpr int16_t kReadError = -30000;
std::vector<uint8_t> pixels;
int next_row = 0;
}  // namespace

VX_EXPORT void ENTRYPOINT1(short selector, void* record, int*, short* result) {
  auto* r = static_cast<AcquireRecord*>(record);
  *result = 0;
  if (selector == kAcquireStart) {
    const std::string path = png_settings_file();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (path.empty() || !png_image_begin_read_from_file(&image, path.c_str())) {
      *result = kReadError;
      return;
    }
    image.format = PNG_FORMAT_RGB;
    if (image.width > 0x7FFF || image.height > 0x7FFF) {
      png_image_free(&image);
      *result = -30201;  // too large
      return;
    }
    pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
      *result = kReadError;
      return;
    }
    r->image_mode = kPluginModeRGB;
    r->depth = 8;
    r->planes = 3;
    r->image_width = int16_t(image.width);
    r->image_height = int16_t(image.height);
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 4 && (name.substr(name.size() - 4) == ".png" || name.substr(name.size() - 4) == ".PNG"))
      name.erase(name.size() - 4);
    if (name.size() > 63) name.resize(63);
    r->file_name[0] = uint8_t(name.size());
    std::copy(name.begin(), name.end(), r->file_name + 1);
    next_row = 0;
  } else if (selector == kAcquireContinue) {
    if (next_row >= r->image_height) return;  // no data: the image is complete
    const int bottom = next_row + kBand < r->image_height ? next_row + kBand : r->image_height;
    r->data = pixels.data() + size_t(next_row) * size_t(r->image_width) * 3;
    r->the_rect = PluginRect{int16_t(next_row), 0, int16_t(bottom), r->image_width};
    r->lo_plane = 0;
    r->hi_plane = 2;
    r->col_bytes = 3;
    r->row_bytes = r->image_width * 3;
    r->plane_bytes = 1;
    next_row = bottom;
    r->progress_proc(next_row, r->image_height);
  } else if (selector == kAcquireFinish) {
    pixels.clear();
    pixels.shrink_to_fit();
  }
}
