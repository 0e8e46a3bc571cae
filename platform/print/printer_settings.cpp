// The printer of the stand-in's WIN.INI.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/print/print_internal.h"
#include "platform/win/profile.h"

namespace vxprint {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(UInt8(c)));
  return s;
}

std::string profile(const std::string& section, const char* key, const char* fallback) {
  char buf[256] = {};
  GetProfileString(section.c_str(), key, fallback, buf, sizeof buf);
  return buf;
}

// A resolution from 1 to 2400 dots per inch; anything else keeps the default.
SInt16 resolution_of(const std::string& text, SInt16 fallback) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  return v >= 1 && v <= 2400 ? SInt16(v) : fallback;
}

}  // namespace

Printer current_printer() {
  Printer p;
  std::string device = profile("windows", "device", "");
  std::string name = device.substr(0, device.find(','));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return p;
  p.name = name;
  p.postscript = lower(profile(name, "Kind", "PostScript")) != "raster";
  std::string res = lower(profile(name, "Resolution", "300"));
  p.hres = p.vres = resolution_of(res, 300);
  if (size_t x = res.find('x'); x != std::string::npos) p.vres = resolution_of(res.substr(x + 1), p.hres);
  std::string paper = lower(profile(name, "Paper", "Letter"));
  if (paper == "a4") {
    p.paper_width = 8.27;
    p.paper_height = 11.69;
  } else if (paper == "legal") {
    p.paper_height = 14.0;
  } else if (size_t x = paper.find('x'); x != std::string::npos) {
    double w = std::atof(paper.c_str()), h = std::atof(paper.c_str() + x + 1);
    if (w >= 1.0 && w <= 60.0 && h >= 1.0 && h <= 60.0) {
      p.paper_width = w;
      p.paper_height = h;
    }
  }
  p.landscape = lower(profile(name, "Orientation", "Portrait")) == "landscape";
  std::string bands = lower(profile(name, "Bands", "Rows 256"));
  size_t digits = bands.find_first_of("0123456789");
  long size = digits == std::string::npos ? 0 : std::strtol(bands.c_str() + digits, nullptr, 10);
  if (bands.rfind("columns", 0) == 0) p.bands = BandKind::Columns;
  else if (bands.rfind("page", 0) == 0) p.bands = BandKind::Page;
  else if (bands.rfind("empty", 0) == 0) p.bands = BandKind::Empty;
  if (size >= 8 && size <= 30000) p.band_size = SInt16(size);
  p.whole_page_first = GetProfileInt(name.c_str(), "WholePageFirst", 0) != 0;
  p.no_graphics_band = int(GetProfileInt(name.c_str(), "NoGraphicsBand", 0));
  p.spool = GetProfileInt(name.c_str(), "Spool", 1) != 0;
  std::string fail = profile(name, "FailAfterRows", "");
  if (!fail.empty()) p.fail_after_rows = std::strtol(fail.c_str(), nullptr, 10);
  p.fail_error = SInt16(GetProfileInt(name.c_str(), "FailError", iPrAbort));
  return p;
}

void printer_rects(const Printer& p, bool landscape, Rect* paper, Rect* page) {
  double w = landscape ? p.paper_height : p.paper_width;
  double h = landscape ? p.paper_width : p.paper_height;
  // A quarter inch all round cannot be printed.
  const SInt16 mh = SInt16(p.hres / 4), mv = SInt16(p.vres / 4);
  const SInt16 pw = SInt16(std::min(w * p.hres + 0.5, 32000.0)), ph = SInt16(std::min(h * p.vres + 0.5, 32000.0));
  *paper = Rect{SInt16(-mv), SInt16(-mh), SInt16(ph - mv), SInt16(pw - mh)};
  *page = Rect{0, 0, SInt16(ph - 2 * mv), SInt16(pw - 2 * mh)};
}

}  // namespace vxprint
