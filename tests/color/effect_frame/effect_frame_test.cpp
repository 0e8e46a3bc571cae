// The effect frame with a small test effect (inversion): the target rule,
// the coverage sources and their fallbacks, the merge through the mask,
// the preview rows, and the tone effects' order of rows, undo and changes.
#include "color/effect_frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "color/brightness_contrast.h"
#include "color/equalize.h"
#include "color/model/colour_maths.h"
#include "resources/resource_ids.h"
#include "color/tone_table.h"
#include "picture/canvas_redraw.h"
#include "picture/picture_globals.h"
#include "picture/tile_spans.h"
#include "picture/undo_level.h"
#include "platform/base/bigendian.h"
#include "platform/base/log.h"
#include "platform/memory/memory.h"
#include "selection/model/outline.h"
#include "shell/framework/preview_pane.h"
#include "tests/support/document_fixture.h"

namespace {

// Runs a small inverting effect and the tone commands over documents and checks which pixels
// change. The path is find_effect_target for the record, rectangle and selection limit,
// alloc_effect_rows for buffers as wide as that rectangle, run_effect_rows to put the rows through
// the effect, then free_effect_rows. The inversion keeps the mask byte and ignores its coverage
// and context arguments. The tone tests share the global tone table, which TearDown resets after
// clearing the undo level.
void invert(UInt32* px, const UInt8*, SInt32 n, void*) {
  for (SInt32 i = 0; i < n; ++i) px[i] = (px[i] & 0xFF000000u) | (~px[i] & 0x00FFFFFFu);
}

class EffectFrame : public DocumentTest {
 protected:
  static void SetUpTestSuite() { open_program_resources_as_the_programs(); }
  static void TearDownTestSuite() { close_program_resources_as_the_programs(); }
  void TearDown() override {
    clear_undo();
    reset_tone_table();
    DocumentTest::TearDown();
  }
  static std::vector<UInt32> row(PictureRecord* p, SInt32 y) {
    std::vector<UInt32> r(size_t(p->width));
    tile_grid_read_row(&p->pixel_grid, y, 0, p->width, r.data());
    return r;
  }
  static std::vector<UInt32> all(PictureRecord* p) {
    std::vector<UInt32> out;
    for (SInt32 y = 0; y < p->height; ++y) {
      auto r = row(p, y);
      out.insert(out.end(), r.begin(), r.end());
    }
    return out;
  }
  // A selected outline and a mask: columns 10-19 inside (0), 20-29 half (128),
  // 30-39 outside (255), rows 10-29; everything else outside.
  static void select_with_outline(PictureRecord* p) {
    OutlineRecord* o = new_outline(4);
    // Points are 16.16 fixed point, horizontal first, hence the shifts; the corners match
    // mask_bounds below, which lists top, left, bottom, right.
    OutlinePoint pts[4] = {{10 << 16, 10 << 16}, {40 << 16, 10 << 16}, {40 << 16, 30 << 16}, {10 << 16, 30 << 16}};
    ASSERT_TRUE(set_outline_points(o, pts, 4));
    o->flags |= kOutlineSelected;
    update_outline_bounds(o);
    append_outline(&p->outlines, o);
    p->frisket_display_on = true;
    p->mask_tint_on = false;
    p->mask_bounds = Rect{10, 10, 30, 40};
    for (SInt32 y = 0; y < p->height; ++y) {
      auto r = row(p, y);
      for (SInt32 x = 0; x < p->width; ++x) {
        UInt32 m = 255;
        if (y >= 10 && y < 30 && x >= 10 && x < 40) m = x < 20 ? 0 : x < 30 ? 128 : 255;
        r[size_t(x)] = (r[size_t(x)] & 0x00FFFFFFu) | (m << 24);
      }
      tile_grid_write_row(&p->pixel_grid, y, 0, p->width, r.data());
    }
  }
};

TEST_F(EffectFrame, WithNothingSelectedTheWholePictureIsTheTarget) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  EXPECT_EQ(t.record, p);
  EXPECT_EQ(t.rect.bottom, 40);
  EXPECT_EQ(t.rect.right, 50);
  EXPECT_TRUE(t.whole);
  EXPECT_FALSE(t.floater);
  EXPECT_FALSE(t.limit_to_selection);
}

TEST_F(EffectFrame, AFloaterIsWorkedOnWholeAndLeavesTheChangedFlag) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  PictureRecord* f = new_floater_record(8, 12);
  ASSERT_NE(f, nullptr);
  paint(&f->pixel_grid, 12, 8, 3);
  p->marked = true;
  // The floater is attached by hand: with the picture marked and current_floater set, it becomes
  // the target instead of the picture.
  p->current_floater = f;
  p->changed = false;
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  EXPECT_EQ(t.record, f);
  EXPECT_EQ(t.rect.bottom, 8);
  EXPECT_EQ(t.rect.right, 12);
  EXPECT_FALSE(t.limit_to_selection);
  EffectRows rows;
  ASSERT_TRUE(alloc_effect_rows(&rows, 12));
  run_effect_rows(t, &rows, Coverage::uniform, invert, nullptr, res::message::adjusting_brightness, false);
  free_effect_rows(&rows);
  finish_effect(t);
  EXPECT_FALSE(p->changed);
  EXPECT_EQ(row(f, 3)[5] & 0x00FFFFFFu, ~test_pixel(5, 3, 3) & 0x00FFFFFFu);
  // Detached before it is freed, so the picture is not left pointing at a disposed record.
  p->current_floater = nullptr;
  p->marked = false;
  dispose_floater_record(f);
}

TEST_F(EffectFrame, OutlinesLimitTheWorkToTheMaskAndTheMaskMixes) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  select_with_outline(p);
  const auto before = all(p);
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  EXPECT_TRUE(t.limit_to_selection);
  // The helper select_with_outline writes no selection_rect itself; after the target is found it
  // spans the outline's columns, 10 up to but not including 40.
  EXPECT_EQ(p->selection_rect.left, 10);
  EXPECT_EQ(p->selection_rect.right, 40);
  EffectRows rows;
  ASSERT_TRUE(alloc_effect_rows(&rows, t.rect.right - t.rect.left));
  run_effect_rows(t, &rows, Coverage::uniform, invert, nullptr, res::message::adjusting_brightness, false);
  free_effect_rows(&rows);
  const auto after = all(p);
  for (SInt32 y = 0; y < 40; ++y)
    for (SInt32 x = 0; x < 50; ++x) {
      const UInt32 old = before[size_t(y * 50 + x)], now = after[size_t(y * 50 + x)];
      const UInt32 m = old >> 24;
      EXPECT_EQ(now >> 24, m);  // every pixel keeps its mask byte
      // The new colour's weight is 65535 - 257 * mask: mask 0 gives 65535, 255 gives 0, and 128
      // gives 32639, just under half. The two ends are compared exactly, the middle through
      // blend_pixels.
      if (m == 255) EXPECT_EQ(now, old) << x << "," << y;
      else if (m == 0) EXPECT_EQ(now & 0x00FFFFFFu, ~old & 0x00FFFFFFu) << x << "," << y;
      else EXPECT_EQ(now & 0x00FFFFFFu, blend_pixels(old, (~old & 0x00FFFFFFu), UInt16(65535 - 257 * m)));
    }
}

TEST_F(EffectFrame, CoverageSourcesAndTheirFallbacks) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  // White, half-masked red and black tell the sources apart: their masks are 0, 128 and 255, their
  // luminances 255, 76 and 0.
  const UInt32 px[3] = {0x00FFFFFFu, 0x80FF0000u, 0xFF000000u};
  UInt8 out[3];
  fill_coverage_row(Coverage::uniform, px, 0, 0, 3, out);
  EXPECT_EQ(out[1], 255);
  fill_coverage_row(Coverage::mask, px, 0, 0, 3, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0x80);
  EXPECT_EQ(out[2], 0xFF);
  fill_coverage_row(Coverage::image_luminance, px, 0, 0, 3, out);
  EXPECT_EQ(out[0], 255);
  EXPECT_EQ(out[1], 30 * 255 / 100);
  EXPECT_EQ(out[2], 0);
  clone_source_picture = nullptr;
  EXPECT_EQ(available_coverage(p, Coverage::clone_luminance), Coverage::paper_grain);
  EXPECT_EQ(available_coverage(p, Coverage::mask), Coverage::paper_grain);
  EXPECT_EQ(available_coverage(p, Coverage::image_luminance), Coverage::image_luminance);
  // The same request for the mask now holds, where without this flag it fell back to paper grain.
  p->mask_made_otherwise = true;
  EXPECT_EQ(available_coverage(p, Coverage::mask), Coverage::mask);
  // The document serves as its own clone source. TearDown does not clear this global, so the test
  // does so below.
  clone_source_picture = p;
  EXPECT_EQ(available_coverage(p, Coverage::clone_luminance), Coverage::clone_luminance);
  clone_source_picture = nullptr;
}

TEST_F(EffectFrame, PreviewRowsGoToThePaneWithWhiteBeyond) {
  PictureRecord* p = open_doc(20, 30);
  ASSERT_NE(p, nullptr);
  // The pane is 4 rows and 10 columns larger than the picture, which leaves an edge for the white
  // fill.
  Rect bounds{0, 0, 20, 30}, pane{0, 0, 24, 40};
  ASSERT_TRUE(begin_preview(nullptr, p, &bounds, &pane));
  EffectTarget t;
  ASSERT_TRUE(find_effect_target(&t));
  PictureRecord* src;
  // Replaces the target's rectangle with the part the pane shows, so it has to come before the
  // rows are sized from it.
  preview_source_rect(&src, &t.rect);
  EffectRows rows;
  ASSERT_TRUE(alloc_effect_rows(&rows, t.rect.right - t.rect.left));
  const auto before = all(p);
  run_effect_rows(t, &rows, Coverage::uniform, invert, nullptr, res::message::adjusting_brightness, true);
  free_effect_rows(&rows);
  // The pixmap is reached through a handle, hence the double dereference; a row is 40 pixels, so
  // index 3 * 40 + 4 is column 4 of row 3.
  auto* px = reinterpret_cast<UInt32*>((**preview_pixmap).baseAddr);
  EXPECT_EQ(px[3 * 40 + 4] & 0x00FFFFFFu, ~test_pixel(4, 3, 1) & 0x00FFFFFFu);
  EXPECT_EQ(px[3 * 40 + 35], 0x00FFFFFFu);
  EXPECT_EQ(px[22 * 40 + 4], 0x00FFFFFFu);
  EXPECT_EQ(all(p), before);  // a preview changes no pixel
  end_preview();
}

TEST_F(EffectFrame, BrightnessAppliedThenUndoneRestoresEveryByte) {
  PictureRecord* p = open_doc(30, 40);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  run_brightness_contrast(30000, -20000, 1);
  EXPECT_NE(all(p), before);
  EXPECT_TRUE(p->changed);
  // Once applied, the table and the setting are back at neutral; otherwise the live preview would
  // tone the already changed pixels a second time.
  EXPECT_TRUE(tone_table_identity);
  EXPECT_EQ(brightness_value, 0);
  ASSERT_TRUE(undo_available);
  undo_swap();
  EXPECT_EQ(all(p), before);
}

TEST_F(EffectFrame, WithoutRowsMessage11ShowsOnceAndNothingChanges) {
  PictureRecord* p = open_doc(10, 3000);
  ASSERT_NE(p, nullptr);
  p->changed = false;
  clear_undo();
  const auto before = all(p);
  const uint64_t budget = vx_heap_budget();
  ASSERT_TRUE(vx_drive_answer("1"));
  vx_log_clear();
  vx_heap_set_budget(vx_heap_used() + 8000);  // less than one row of 12,000 bytes
  brightness_value = 30000;
  apply_brightness_contrast();
  // Put back before the checks, so nothing after the command runs under the tight limit.
  vx_heap_set_budget(budget);
  int alerts = 0;
  for (const std::string& line : vx_log_lines()) alerts += line.rfind("alert: 6", 0) == 0;
  EXPECT_EQ(alerts, 1);
  EXPECT_FALSE(undo_available);
  EXPECT_FALSE(p->changed);
  EXPECT_EQ(all(p), before);
  brightness_value = 0;
}

TEST_F(EffectFrame, EqualizeInsideAnOutlineLeavesPixelsOutsideTheMaskAlone) {
  PictureRecord* p = open_doc(40, 50);
  ASSERT_NE(p, nullptr);
  select_with_outline(p);
  const auto before = all(p);
  UInt8 payload[10];
  // After the first field come black 20, white 200, midtone 80 and track length 178, stored high
  // byte first.
  const SInt16 values[5] = {0, 20, 200, 80, 178};
  for (int i = 0; i < 5; ++i) put_be16(payload + 2 * i, UInt16(values[i]));
  ASSERT_TRUE(replay_equalize(payload, 10));
  EXPECT_EQ(equalize_levels.black, 20);
  EXPECT_EQ(equalize_levels.track_length, 178);
  UInt8 table[256];
  fill_equalize_table(equalize_levels, table);
  const auto after = all(p);
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    const UInt32 m = before[i] >> 24;
    if (m == 255) EXPECT_EQ(after[i], before[i]) << i;
    if (m == 0) {
      const UInt32 o = before[i];
      const UInt32 want = (o & 0xFF000000u) | (UInt32(table[(o >> 16) & 0xFF]) << 16) |
                          (UInt32(table[(o >> 8) & 0xFF]) << 8) | table[o & 0xFF];
      EXPECT_EQ(after[i], want) << i;
      changed += after[i] != before[i];
    }
  }
  // Guards against a table that maps the colours to themselves, with which the comparisons above
  // would prove nothing.
  EXPECT_GT(changed, 0);
  EXPECT_TRUE(tone_table_identity);
}

TEST_F(EffectFrame, ReplayedEqualizeValuesAreBroughtIntoRangeAndOtherLengthsRefused) {
  PictureRecord* p = open_doc(20, 20);
  ASSERT_NE(p, nullptr);
  const auto before = all(p);
  UInt8 payload[10] = {};
  // Payloads of 9 and 14 bytes are refused before a pixel is touched; 10 and 8 bytes are the forms
  // accepted below.
  EXPECT_FALSE(replay_equalize(payload, 9));
  EXPECT_FALSE(replay_equalize(payload, 14));
  EXPECT_EQ(all(p), before);
  // B 300, W -4, p -7, Wd 0: no division by zero, nothing written past the table.
  const SInt16 bad[5] = {1, 300, -4, -7, 0};
  for (int i = 0; i < 5; ++i) put_be16(payload + 2 * i, UInt16(bad[i]));
  ASSERT_TRUE(replay_equalize(payload, 10));
  // Black 300 and white -4 are out of range and in the wrong order; what is kept has black at 0 or
  // more and below white, and a track of at least 2.
  EXPECT_GE(equalize_levels.black, 0);
  EXPECT_LT(equalize_levels.black, equalize_levels.white);
  EXPECT_GE(equalize_levels.track_length, 2);
  // The 8-byte form keeps the track length it had.
  equalize_levels.track_length = 150;
  const SInt16 old_form[4] = {0, 10, 240, 60};
  for (int i = 0; i < 4; ++i) put_be16(payload + 2 * i, UInt16(old_form[i]));
  // The payload's last two bytes still hold the 0 written for Wd, so a replay that read them would
  // not leave 150.
  ASSERT_TRUE(replay_equalize(payload, 8));
  EXPECT_EQ(equalize_levels.track_length, 150);
  EXPECT_EQ(equalize_levels.midtone, 60);
}

TEST_F(EffectFrame, TheLivePreviewTonesThePictureOrOnlyItsCurrentFloaterNeverThePad) {
  PictureRecord* p = open_doc(60, 80);
  ASSERT_NE(p, nullptr);
  // An inverting table makes toned pixels easy to tell: 0x102030 comes out as 0xEFDFCF.
  for (int i = 0; i < 256; ++i) tone_table[i] = UInt8(255 - i);
  tone_table_changed(false);
  auto shown = [&](SInt16 x, SInt16 y) {
    draw_canvas_rect(p, nullptr, nullptr);
    const Point g = screen_point(p, x, y);
    return vx_drive_pixel(g.h, g.v) & 0x00FFFFFFu;
  };
  const UInt32 plain = test_pixel(5, 5, 1) & 0x00FFFFFFu;
  EXPECT_EQ(shown(5, 5), ~plain & 0x00FFFFFFu) << "the picture's rows are toned";
  // With a current floater only its rows are toned.
  PictureRecord* f = new_floater_record(10, 10);
  ASSERT_NE(f, nullptr);
  std::vector<UInt32> fr(10, 0xFF102030u);
  for (SInt32 y = 0; y < 10; ++y) tile_grid_write_row(&f->pixel_grid, y, 0, 10, fr.data());
  // The floater covers columns and rows 20 to 29, so (25, 25) lies on it and (5, 5) on bare
  // picture.
  f->selection_rect = Rect{20, 20, 30, 30};
  f->floater_opacity = 0xFFFF;
  list_insert_after(p->floaters.prev, &f->link);
  p->current_floater = f;
  EXPECT_EQ(shown(5, 5), plain);
  EXPECT_EQ(shown(25, 25), 0x00EFDFCFu);
  p->current_floater = nullptr;
  // Unlinked before it is disposed, so the list does not hold a freed record when the canvas is
  // next drawn.
  list_unlink(&f->link);
  dispose_floater_record(f);
  // The sample stroke pad is never toned.
  sample_stroke_picture = p;
  EXPECT_EQ(shown(5, 5), plain);
  sample_stroke_picture = nullptr;
  reset_tone_table();
  EXPECT_EQ(shown(5, 5), plain);
}

}  // namespace
