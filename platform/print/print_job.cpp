// A print job: the printer port, its pages and bands, the PostScript the
// program hands over in picture comments, and the job's spool files.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "platform/print/print_internal.h"
#include "platform/print/spool_files.h"
#include "platform/quickdraw/quickdraw.h"

namespace vxprint {
namespace {

constexpr SInt16 kCommentPostScriptBegin = 190, kCommentPostScriptEnd = 191, kCommentPostScriptText = 192;

struct Band {
  Rect r;
  SInt16 kind;
};

struct Job {
  bool open = false;
  THPrint record = nullptr;
  Printer printer;
  TPrint settings;
  TPPrPort port = nullptr;
  bool port_ours = false;
  GrafPtr saved_port = nullptr;
  std::string base;        // spool path without extension
  std::string postscript;  // the job's file so far
  int pages = 0;
  bool page_open = false;
  bool in_postscript = false;
  std::vector<UInt32> page;  // raster page pixels
  PixMapHandle page_map = nullptr;
  PixMapHandle dummy_map = nullptr;
  UInt32 dummy_pixel = 0;
  std::vector<Band> bands;
  size_t band = 0;
  std::vector<std::string> parts;  // files written under .part names, renamed when the job is finished
};
Job g_job;
std::string g_title = "Untitled";
std::string g_last_file;

const Rect& page_rect() { return g_job.settings.prInfo.rPage; }
SInt16 page_width() { return SInt16(page_rect().right - page_rect().left); }
SInt16 page_height() { return SInt16(page_rect().bottom - page_rect().top); }

bool is_hex_line(const char* p, SInt16 n) {
  if (n < 3 || p[n - 2] != '\r' || p[n - 1] != '\n') return false;
  for (SInt16 i = 0; i < n - 2; ++i)
    if (!std::isxdigit(UInt8(p[i]))) return false;
  return true;
}

void take_comment(SInt16 kind, SInt16 size, Handle data) {
  if (!g_job.open || !g_job.printer.postscript) return;
  if (kind == kCommentPostScriptBegin) {
    g_job.in_postscript = true;
  } else if (kind == kCommentPostScriptEnd) {
    g_job.in_postscript = false;
  } else if (kind == kCommentPostScriptText && g_job.in_postscript && data && *data && size > 0) {
    SInt16 n = SInt16(std::min<Size>(size, GetHandleSize(data)));
    g_job.postscript.append(*data, size_t(n));
    if (is_hex_line(*data, n)) count_row();
  }
}

std::string real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  for (char* c = buf; *c; ++c)
    if (*c == ',') *c = '.';
  return buf;
}

// Each page in device dots: the origin at the printable area's top left, y down.
std::string page_setup_text(int number) {
  const TPrint& s = g_job.settings;
  const double hres = s.prInfo.iHRes, vres = s.prInfo.iVRes;
  const double paper_w = s.rPaper.right - s.rPaper.left, paper_h = s.rPaper.bottom - s.rPaper.top;
  const std::string n = std::to_string(number);
  std::string t = "%%Page: " + n + " " + n + "\n";
  t += "<< /PageSize [" + real(paper_w * 72.0 / hres) + " " + real(paper_h * 72.0 / vres) + "] >> setpagedevice\n";
  t += "save\n";
  t += "72 " + real(hres) + " div 72 " + real(vres) + " div scale\n";
  t += real(-s.rPaper.left) + " " + real(paper_h + s.rPaper.top) + " translate 1 -1 scale\n";
  return t;
}

PixMapHandle map_over(UInt32* pixels, const Rect& bounds) {
  PixMapHandle pm = NewPixMap();
  if (!pm) return nullptr;
  PixMap& p = **pm;
  p.baseAddr = reinterpret_cast<Ptr>(pixels);
  p.bounds = bounds;
  p.rowBytes = SInt32((bounds.right - bounds.left) * 4) | kPixMapFlag;
  p.pixelType = kPixTypeDirect;
  p.pixelSize = 32;
  p.cmpCount = 3;
  p.cmpSize = 8;
  p.hRes = Fixed(g_job.settings.prInfo.iHRes) << 16;
  p.vRes = Fixed(g_job.settings.prInfo.iVRes) << 16;
  return pm;
}

void point_port_at(PixMapHandle pm, const Rect& visible) {
  GrafPtr saved;
  GetPort(&saved);
  SetPort(&g_job.port->gPort);
  SetPortPix(pm);
  SetPort(saved);
  g_job.port->gPort.portRect = page_rect();
  RectRgn(g_job.port->gPort.visRgn, &visible);
}

void make_bands() {
  g_job.bands.clear();
  g_job.band = 0;
  const Printer& p = g_job.printer;
  const Rect whole = page_rect();
  if (p.whole_page_first) g_job.bands.push_back({whole, kBandNoGraphics});
  int graphics = 0;
  auto add = [&](Rect r) {
    ++graphics;
    g_job.bands.push_back({r, SInt16(graphics == p.no_graphics_band ? kBandNoGraphics : kBandGraphics)});
  };
  switch (p.bands) {
    case BandKind::Empty: break;
    case BandKind::Page: add(whole); break;
    case BandKind::Rows:
      for (int top = whole.top; top < whole.bottom; top += p.band_size)
        add(Rect{SInt16(top), whole.left, SInt16(std::min<int>(top + p.band_size, whole.bottom)), whole.right});
      break;
    case BandKind::Columns:
      for (int left = whole.left; left < whole.right; left += p.band_size)
        add(Rect{whole.top, SInt16(left), whole.bottom, SInt16(std::min<int>(left + p.band_size, whole.right))});
      break;
  }
  g_job.bands.push_back({Rect{0, 0, 0, 0}, kBandEmpty});
}

void show_band() {
  const Band& b = g_job.bands[g_job.band];
  Rect visible = b.kind == kBandGraphics ? b.r : Rect{0, 0, 0, 0};
  point_port_at(g_job.page_map, visible);
}

void open_page() {
  if (g_job.page_open) return;
  g_job.page_open = true;
  ++g_job.pages;
  if (g_job.printer.postscript) {
    g_job.postscript += page_setup_text(g_job.pages);
    return;
  }
  const Rect r = page_rect();
  g_job.page.assign(size_t(page_width()) * size_t(page_height()), 0x00FFFFFFu);
  if (g_job.page_map) DisposePixMap(g_job.page_map);
  g_job.page_map = map_over(g_job.page.data(), r);
  if (!g_job.page_map) {
    set_error(memFullErr);
    return;
  }
  point_port_at(g_job.page_map, r);
}

bool finish_file(const std::string& path, bool ok, const std::string& why) {
  if (!ok) {
    vx_log("print", "cannot write " + path + ": " + why);
    set_error(kPrDiskFull);
    return false;
  }
  g_job.parts.push_back(path);
  return true;
}

void close_page() {
  if (!g_job.page_open) return;
  g_job.page_open = false;
  g_job.in_postscript = false;
  if (g_job.printer.postscript) {
    g_job.postscript += "restore showpage\n";
    return;
  }
  std::string path = g_job.base + "-" + std::to_string(g_job.pages) + ".PNG.part", why;
  bool ok = write_page_png(path, g_job.page, page_width(), page_height(), &why);
  finish_file(path, ok, why);
  g_job.page.clear();
  g_job.page.shrink_to_fit();
  point_port_at(g_job.dummy_map, Rect{0, 0, 0, 0});
  if (g_job.page_map) DisposePixMap(g_job.page_map);
  g_job.page_map = nullptr;
}

// The job's files get their own names: the job is printed.
void publish_parts() {
  for (const std::string& part : g_job.parts) {
    std::string final_name = part.substr(0, part.size() - 5);
    if (std::rename(part.c_str(), final_name.c_str()) == 0) {
      vx_log("print", "spooled " + final_name);
      g_last_file = final_name;
    } else {
      std::remove(part.c_str());
      set_error(kPrDiskFull);
    }
  }
  g_job.parts.clear();
}

void drop_parts() {
  for (const std::string& part : g_job.parts) std::remove(part.c_str());
  if (!g_job.parts.empty()) vx_log("print", "job dropped");
  g_job.parts.clear();
}

}  // namespace

void drop_unfinished_job() { drop_parts(); }

bool raster_page_open() { return g_job.open && g_job.page_open && !g_job.printer.postscript; }

}  // namespace vxprint

using namespace vxprint;

void ASI_SETPRINTFILENAME(const char* name) { g_title = name && *name ? name : "Untitled"; }

void ASI_ABORTTOTOP() { vx_log("print", "printing \"" + g_title + "\": the cancel key ends the job"); }

TPPrPort PrOpenDoc(THPrint record, TPPrPort port, Ptr) {
  drop_parts();
  if (!record || !*record) {
    set_error(kPrNoPrinter);
    return nullptr;
  }
  if (PrError() != 0) return nullptr;
  g_job = Job{};
  g_job.open = true;
  g_job.record = record;
  g_job.printer = current_printer();
  g_job.settings = **record;
  g_job.port_ours = port == nullptr;
  g_job.port = port ? port : new TPrPort;
  g_job.base = new_job_base(g_title);
  GetPort(&g_job.saved_port);
  OpenCPort(&g_job.port->gPort);
  g_job.port->gProcs = CQDProcs{};
  g_job.port->gProcs.commentProc = take_comment;
  g_job.port->gPort.grafProcs = &g_job.port->gProcs;
  g_job.dummy_map = map_over(&g_job.dummy_pixel, Rect{0, 0, 1, 1});
  point_port_at(g_job.dummy_map, Rect{0, 0, 0, 0});
  SetPort(&g_job.port->gPort);
  if (g_job.printer.postscript) {
    g_job.postscript = "%!PS-Adobe-3.0\n%%Title: " + g_title + "\n%%Pages: (atend)\n%%EndComments\n";
  }
  vx_log("print", "job \"" + g_title + "\" on " + g_job.printer.name);
  return g_job.port;
}

void PrOpenPage(TPPrPort port, const Rect*) {
  if (!g_job.open || port != g_job.port) return;
  open_page();
}

void PrClosePage(TPPrPort port) {
  if (!g_job.open || port != g_job.port) return;
  close_page();
}

void PrCloseDoc(TPPrPort port) {
  if (!g_job.open || port != g_job.port) return;
  close_page();
  if (g_job.printer.postscript && g_job.pages > 0) {
    g_job.postscript += "%%Trailer\n%%Pages: " + std::to_string(g_job.pages) + "\n%%EOF\n";
    std::string path = g_job.base + ".PS.part", why;
    finish_file(path, write_text_file(path, g_job.postscript, &why), why);
  }
  g_job.postscript.clear();
  // A draft job prints as it goes; a spooled one waits for PrPicFile.
  if ((**g_job.record).prJob.bJDocLoop != bSpoolLoop) {
    if (PrError() == 0) publish_parts();
    else drop_parts();
  }
  CloseCPort(&g_job.port->gPort);
  if (g_job.dummy_map) DisposePixMap(g_job.dummy_map);
  if (g_job.page_map) DisposePixMap(g_job.page_map);
  g_job.dummy_map = g_job.page_map = nullptr;
  if (g_job.port_ours) delete g_job.port;
  g_job.port = nullptr;
  SetPort(g_job.saved_port);
  g_job.open = false;
}

void PrPicFile(THPrint, TPPrPort, Ptr, Ptr, TPrStatus* status) {
  if (status) {
    status->iTotPages = SInt16(g_job.pages);
    status->iCurPage = SInt16(g_job.pages);
  }
  if (PrError() == 0) publish_parts();
  else drop_parts();
}

SInt16 ASI_PROPENPAGEBAND(TPPrPort port, Boolean first) {
  if (!g_job.open || port != g_job.port) return PrError();
  if (first) {
    open_page();
    if (PrError() != 0) return PrError();
    if (g_job.printer.postscript) return PrError();
    make_bands();
  } else if (!g_job.printer.postscript && g_job.band + 1 < g_job.bands.size()) {
    ++g_job.band;
  }
  if (!g_job.printer.postscript) show_band();
  return PrError();
}

SInt16 ASI_BANDINFO(TPPrPort port, Rect* band) {
  Rect empty{0, 0, 0, 0};
  if (!g_job.open || port != g_job.port || g_job.printer.postscript || g_job.bands.empty()) {
    // A PostScript page is one band, the whole page.
    bool whole = g_job.open && port == g_job.port && g_job.page_open;
    if (band) *band = whole ? page_rect() : empty;
    return whole ? kBandGraphics : kBandEmpty;
  }
  const Band& b = g_job.bands[g_job.band];
  if (band) *band = b.r;
  return b.kind;
}

std::string vx_print_spool_folder() { return spool_folder(); }
const std::string& vx_print_last_job_file() { return g_last_file; }

void vx_print_reset() {
  drop_parts();
  g_job = Job{};
  g_title = "Untitled";
  g_last_file.clear();
}
