// Export > PNG File: writes the picture as NAME.png beside it (NAME its
// file name without the extension) and notes the file for Acquire.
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
  describe("_8BEM", 1, "PNG File", "");
  return 0;
}();

constexpr int kBand = 64;
constexpr int16_t kWriteError = -30000;
std::vector<uint8_t> pixels;

std::string target(const ExportRecord* r) {
  std::string name(reinterpret_cast<const char*>(r->file_name + 1), r->file_name[0]);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) name = "Untitled";
  std::string folder = r->folder;
  if (folder.empty()) folder = ".";
  return folder + "/" + name + ".png";
}

void next_band(ExportRecord* r, int top) {
  if (top >= r->image_height) {
    r->the_rect = PluginRect{0, 0, 0, 0};
    return;
  }
  const int bottom = top + kBand < r->image_height ? top + kBand : r->image_height;
  r->the_rect = PluginRect{int16_t(top), 0, int16_t(bottom), r->image_width};
}
}  // namespace

VX_EXPORT void ENTRYPOINT1(short selector, void* record, int*, short* result) {
  auto* r = static_cast<ExportRecord*>(record);
  *result = 0;
  if (selector == kExportStart) {
    pixels.assign(size_t(r->image_width) * size_t(r->image_height) * 3, 0);
    r->lo_plane = 0;
    r->hi_plane = 2;
    next_band(r, 0);
  } else if (selector == kExportContinue) {
    const int rows = r->the_rect.bottom - r->the_rect.top, bytes = r->image_width * 3;
    const auto* in = static_cast<const uint8_t*>(r->data);
    for (int y = 0; y < rows; ++y)
      std::copy(in + size_t(y) * size_t(r->row_bytes), in + size_t(y) * size_t(r->row_bytes) + size_t(bytes),
                pixels.begin() + std::ptrdiff_t(size_t(r->the_rect.top + y) * size_t(bytes)));
    r->progress_proc(r->the_rect.bottom, r->image_height);
    if (r->abort_proc()) return;
    const int bottom = r->the_rect.bottom;
    next_band(r, bottom);
    if (bottom < r->image_height) return;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(r->image_width);
    image.height = png_uint_32(r->image_height);
    image.format = PNG_FORMAT_RGB;
    const std::string path = target(r);
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
      *result = kWriteError;
      return;
    }
    set_png_settings_file(path);
  } else if (selector == kExportFinish) {
    pixels.clear();
    pixels.shrink_to_fit();
  }
}
