#include "platform/print/spool_files.h"

#include <png.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win/module.h"

namespace vxprint {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void on_png_error(png_structp png, png_const_charp msg) {
  if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = msg;
  longjmp(png_jmpbuf(png), 1);
}
void on_png_warning(png_structp, png_const_charp) {}

}  // namespace

std::string spool_folder() {
  std::string folder;
  if (const char* s = std::getenv("VELMORIX_SPOOL"); s && *s) folder = s;
  else folder = vx_win_root() + "/SPOOL";
  ::mkdir(folder.c_str(), 0777);
  return folder;
}

std::string new_job_base(const std::string& title) {
  std::string name;
  for (char c : title) {
    if (c == '.') break;  // the extension goes
    if (std::isalnum(UInt8(c)) || c == '-' || c == '_') name += char(std::toupper(UInt8(c)));
    if (name.size() == 32) break;
  }
  if (name.empty()) name = "PRINT";
  const std::string folder = spool_folder();
  for (int n = 1;; ++n) {
    std::string base = folder + "/" + name + "-" + std::to_string(n);
    if (!exists(base + ".PS") && !exists(base + "-1.PNG") && !exists(base + ".PS.part") &&
        !exists(base + "-1.PNG.part"))
      return base;
  }
}

bool write_text_file(const std::string& path, const std::string& text, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    *why = std::strerror(errno);
    std::remove(path.c_str());
  }
  return ok;
}

bool write_page_png(const std::string& path, const std::vector<UInt32>& pixels, int width, int height,
                    std::string* why) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, why, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(size_t(width) * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    std::remove(path.c_str());
    if (why->empty()) *why = "out of memory";
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const UInt32* p = pixels.data() + size_t(y) * width;
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = png_byte(p[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  bool ok = std::fflush(f) == 0 && !std::ferror(f);
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    *why = std::strerror(errno);
    std::remove(path.c_str());
  }
  return ok;
}

}  // namespace vxprint
