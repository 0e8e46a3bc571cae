#include "tools/make_libraries/default_portfolio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/portfolio_floaters.h"
#include "picture/portfolio_store.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "picture/tile_spans.h"
#include "platform/files/files.h"

namespace {

// Mask 255 is transparent for a masked floater whose mask is not inverted.
using Shade = UInt32 (*)(SInt32 x, SInt32 y, SInt32 w, SInt32 h);

UInt32 sun(SInt32 x, SInt32 y, SInt32 w, SInt32 h) {
  const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
  const double r = std::sqrt(dx * dx + dy * dy);
  if (r > 1.0) return 0xFFFFFFFFu;
  const UInt32 g = UInt32(200 + 40 * (1 - r));
  return (0xFFu << 16) | (g << 8) | 0x30u;
}

UInt32 leaf(SInt32 x, SInt32 y, SInt32 w, SInt32 h) {
  const double u = (x + 0.5) / w, v = (y + 0.5) / h;
  const double half = std::sin(u * 3.14159265) * 0.45;
  if (std::fabs(v - 0.5) > half) return 0xFFFFFFFFu;
  const bool vein = std::fabs(v - 0.5) < 0.02;
  return vein ? 0x00A8D080u : 0x00388A2Cu;
}

UInt32 sky(SInt32, SInt32 y, SInt32, SInt32 h) {
  const UInt32 t = UInt32(255 * y / std::max<SInt32>(h - 1, 1));
  return (UInt32(90 + t * 100 / 255) << 16) | (UInt32(140 + t * 80 / 255) << 8) | 0xF0u;
}

PictureRecord* make_floater(const char* name, SInt16 h, SInt16 w, Shade shade, bool masked) {
  PictureRecord* f = new_floater_record(h, w);
  if (!f) return nullptr;
  std::vector<UInt32> row(static_cast<size_t>(w));
  for (SInt32 y = 0; y < h; ++y) {
    for (SInt32 x = 0; x < w; ++x) row[size_t(x)] = shade(x, y, w, h);
    tile_grid_write_row(&f->pixel_grid, y, 0, w, row.data());
  }
  f->selection_rect = Rect{0, 0, h, w};
  f->floater_opacity = 0xFFFF;
  f->is_masked = masked;
  f->picture_name[0] = UInt8(std::strlen(name));
  std::memcpy(f->picture_name + 1, name, f->picture_name[0]);
  return f;
}

}  // namespace

bool write_default_portfolio(const std::string& folder) {
  SInt16 vref = 0;
  SInt32 dir = 0;
  Str255 name;
  if (vx_path_to_location(folder + "/VELMORIX.POR", &vref, &dir, name) != noErr) return false;
  Str255 swap_name;
  if (vx_path_to_location(folder + "/make_libraries.swap", &vref, &dir, swap_name) != noErr) return false;
  set_swap_file_location(vref, dir);
  if (!init_tile_pool(false)) return false;
  ensure_open_pictures_list();
  // The folder becomes the default one, as at the program's start-up.
  Str255 host;
  host[0] = UInt8(std::min<size_t>(folder.size(), 255));
  std::memcpy(host + 1, folder.data(), host[0]);
  ParamBlockRec pb{};
  pb.volumeParam.ioNamePtr = host;
  PBSetVol(&pb, false);
  WDPBRec wd{};
  PBHGetVol(&wd, false);
  const SInt16 volume = wd.ioVRefNum;
  if (!portfolio_create(name, volume)) return false;
  PortfolioStore* store = portfolio_open(name, volume);
  if (!store) return false;
  bool ok = true;
  struct Item {
    const char* name;
    SInt16 h, w;
    Shade shade;
    bool masked;
  } items[] = {{"Sun", 96, 96, sun, true}, {"Leaf", 60, 140, leaf, true}, {"Evening Sky", 80, 200, sky, false}};
  for (const Item& it : items) {
    PictureRecord* f = make_floater(it.name, it.h, it.w, it.shade, it.masked);
    ok = ok && f && !portfolio_store_floater(store, f, f->picture_name, true, 0, 0).null();
    if (f) dispose_floater_record(f);
  }
  portfolio_close(store);
  return ok;
}
