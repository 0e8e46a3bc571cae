// A picture drawn into an off-screen 32-bit colour port standing for its
// window, and a slow reference of what each window pixel must show.
#pragma once
#include <vector>

#include "picture/canvas_redraw.h"
#include "picture/composite_kernels.h"
#include "picture/display_kernels.h"
#include "picture/floater_walk.h"
#include "picture/view_mapping.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"

constexpr SInt16 kPortW = 400, kPortH = 300;
constexpr UInt32 kSentinel = 0x00123456;

class RedrawTest : public PoolTest {
 protected:
  static void SetUpTestSuite() { start_headless_screen(640, 480); }

  void SetUp() override {
    make_pool(40);
    pixels.assign(size_t(kPortW) * kPortH, kSentinel);
    pm = NewPixMap();
    (**pm).baseAddr = reinterpret_cast<Ptr>(pixels.data());
    (**pm).rowBytes = (kPortW * 4) | 0x8000;
    (**pm).bounds = Rect{0, 0, kPortH, kPortW};
    (**pm).pixelType = 16;
    (**pm).pixelSize = 32;
    (**pm).cmpCount = 3;
    (**pm).cmpSize = 8;
    OpenCPort(&port);
    SetPortPix(pm);
    port.portRect = (**pm).bounds;
    RectRgn(port.visRgn, &port.portRect);
    RectRgn(port.clipRgn, &port.portRect);
  }
  void TearDown() override {
    free_floater_row_buffer();
    mask_display_color = 0x00FF0000;
    ClosePort(&port);
    DisposePixMap(pm);
    dispose_display_pixmaps();
    PoolTest::TearDown();
  }

  PictureRecord* make_document(SInt16 height, SInt16 width, UInt32 seed = 1) {
    PictureRecord* p = open_picture(height, width);
    paint(&p->pixel_grid, width, height, seed);
    p->window = &port;
    p->content_rect = Rect{0, 0, kPortH, kPortW};
    return p;
  }


  void clear_port() { std::fill(pixels.begin(), pixels.end(), kSentinel); }
  UInt32 at(SInt32 x, SInt32 y) const { return pixels[size_t(y) * kPortW + x] & 0x00FFFFFF; }

  // What the user must see of picture pixel (x, y): the tint of the mask
  // when shown, then every floater over it bottom to top.
  UInt32 reference(PictureRecord* doc, SInt32 x, SInt32 y) {
    UInt32 p = 0;
    tile_grid_read_row(&doc->pixel_grid, y, x, 1, &p);
    if (doc->frisket_display_on && doc->mask_tint_on)
      p = (p & 0xFF000000u) | tint_pixel(p, p >> 24, !doc->mask_limit_outside, doc->mask_tint_half,
                                         mask_display_color);
    for (ListHead* l = doc->floaters.next; l != &doc->floaters; l = l->next) {
      PictureRecord* f = picture_of_link(l);
      const Rect& b = f->selection_rect;
      if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) continue;
      UInt32 s = 0;
      tile_grid_read_row(&f->pixel_grid, y - b.top, x - b.left, 1, &s);
      CompositeRowKernel k = composite_kernel_for(f->composite_method, f->floater_opacity,
                                                  f->is_masked ? kOwnMask : kOwnNone, kBackNone);
      k(&p, &s, 1);
    }
    return p & 0x00FFFFFF;
  }

  // The first window pixel of the content that differs from the reference,
  // as "x,y: got/want", or "" when all match; undrawn pixels keep the sentinel.
  std::string compare_view(PictureRecord* doc) {
    const SInt16 z = doc->zoom_level;
    const SInt32 f = zoom_factors[z < 0 ? -z : z];
    char msg[96];
    for (SInt32 wy = 0; wy < kPortH; ++wy)
      for (SInt32 wx = 0; wx < kPortW; ++wx) {
        SInt32 ix, iy;
        if (z >= 0) {
          ix = doc->scroll_h + wx / f;
          iy = doc->scroll_v + wy / f;
        } else {
          ix = doc->scroll_h + wx * f;
          iy = doc->scroll_v + wy * f;
        }
        const bool inside = ix < doc->width && iy < doc->height;
        const UInt32 want = inside ? reference(doc, ix, iy) : kSentinel;
        if (at(wx, wy) != want) {
          snprintf(msg, sizeof msg, "zoom %d at %d,%d: got %06x want %06x", z, wx, wy, at(wx, wy), want);
          return msg;
        }
      }
    return "";
  }

  std::vector<UInt32> pixels;
  PixMapHandle pm = nullptr;
  GrafPort port;
};
