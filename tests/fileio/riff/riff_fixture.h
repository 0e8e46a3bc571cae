// Pictures with a wet layer, floaters, outlines and annotations on a small
// tile pool, saved as native files in the test's scratch folder.
#pragma once
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "fileio/document_files.h"
#include "fileio/file_streams.h"
#include "fileio/riff_file.h"
#include "picture/tile_grid.h"
#include "selection/model/outline.h"
#include "tests/fileio/file_fixture.h"
#include "tests/picture/pool_fixture.h"

// Builds pictures on a limited tile pool and passes them through the native file format. SetUp
// places the swap file, caps the heap and only then starts the pool; full_picture makes the
// document that tests write, and read_path reads one back and keeps it in read_. TearDown releases
// those pictures while the pool still exists. A test that releases one itself must first take it
// out of read_, or it would be freed twice.
class RiffTest : public PoolTest {
 protected:
  // A pool of about `tiles` tiles; the exact count does not matter here.
  void SetUp() override {
    // An error injected by a test that stopped early would otherwise make this one fail.
    vx_files_clear_injected_errors();
    std::string scratch = vx_scratch_dir();
    SInt16 vref = 0;
    SInt32 dir_id = 0;
    Str255 name;
    ASSERT_EQ(vx_path_to_location(scratch + "/swap", &vref, &dir_id, name), noErr);
    set_swap_file_location(vref, dir_id);
    // The budget is counted from what is already in use, so earlier allocations do not shrink the
    // pool.
    vx_heap_set_budget(vx_heap_used() + 400000 + 96 * (kTileBlockBytes + 64));
    ASSERT_TRUE(init_tile_pool(false));
    ASSERT_GT(tiles_allocated, 40u);
    // Picture files get a folder apart from the swap file, so a test can count what a write leaves
    // behind.
    dir_ = scratch + "/docs";
    std::string cmd = "mkdir -p '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  void TearDown() override {
    for (PictureRecord* p : read_) release(p);
    read_.clear();
    PoolTest::TearDown();
  }

  // Annotations are freed here: the picture model leaves their nodes to their owner.
  static void free_annotations_of(PictureRecord* r) {
    free_color_annotations(&r->annotations);
    // Groups hold floaters of their own, so the walk goes down through every level. It ends at the
    // list head or at a null link.
    for (ListHead* l = r->floaters.next; l && l != &r->floaters; l = l->next) free_annotations_of(picture_of_link(l));
  }
  void release(PictureRecord* p) {
    if (!p) return;
    // Annotations go first, while the record still leads to them and to its floaters.
    free_annotations_of(p);
    dispose_picture_record(p);
  }

  std::string file_path(const char* leaf = "pic.rif") { return dir() + "/" + leaf; }
  const std::string& dir() const { return dir_; }

  void name_picture(PictureRecord* p, const std::string& path) {
    FSSpec spec = spec_for_path(path);
    p->file_volume = spec.vRefNum;
    p->file_directory = spec.parID;
    // The name is a Pascal string: its first byte is the length, hence the one extra byte copied.
    std::memcpy(p->file_name, spec.name, size_t(spec.name[0]) + 1);
  }

  static void add_outline(ListHead* list, Fixed left, Fixed top, Fixed size) {
    OutlineRecord* o = new_outline(4);
    // Coordinates are 16.16 fixed point, so 10 << 16 is 10. The corners run round the square from
    // top left.
    OutlinePoint pts[4] = {{left, top}, {left + size, top}, {left + size, top + size}, {left, top + size}};
    ASSERT_TRUE(set_outline_points(o, pts, 4));
    append_outline(list, o);
  }

  static void add_annotation(ListHead* list, SInt16 v, SInt16 h, const char* label) {
    auto* n = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
    n->a = Point{v, h};
    n->b = Point{SInt16(v + 5), SInt16(h + 7)};
    std::snprintf(n->label, sizeof n->label, "%s", label);
    list_insert_after(list->prev, &n->link);
  }

  PictureRecord* add_floater(ListHead* list, SInt16 top, SInt16 left, SInt16 h, SInt16 w, UInt32 seed) {
    // A failed allocation is reported with EXPECT, because ASSERT cannot be used in a function
    // that returns a value.
    PictureRecord* f = new_floater_record(h, w);
    EXPECT_NE(f, nullptr);
    if (!f) return nullptr;
    // Groups are made with size 0 x 0 and have no pixels to paint.
    if (h > 0) paint(&f->pixel_grid, w, h, seed);
    f->selection_rect = Rect{top, left, SInt16(top + h), SInt16(left + w)};
    // The seed also sets the opacity and method, so floaters that change places in the file can be
    // told apart. Up to 25535 the opacity fits in 16 bits.
    f->floater_opacity = UInt16(40000 + seed);
    f->composite_method = SInt16(seed % 6);
    f->picture_name[0] = 3;
    std::memcpy(f->picture_name + 1, "Flo", 3);
    list_insert_after(list->prev, &f->link);
    return f;
  }

  // A 150 x 130 picture (two tiles each way) with everything a document can hold.
  PictureRecord* full_picture() {
    PictureRecord* p = open_picture(130, 150);
    EXPECT_NE(p, nullptr);
    paint(&p->pixel_grid, 150, 130, 1);
    EXPECT_TRUE(create_tile_grid(&p->wet_grid, p, 150, 130, kGridEntriesOnly));
    p->wet_layer_on = true;
    p->wet_layer_painted = true;
    p->wet_rect = Rect{10, 20, 60, 141};
    // The wet rectangle spans columns 20 to 140, which is 121 pixels; x + 20 turns the row index
    // into a picture column.
    std::vector<UInt32> row(121);
    for (SInt32 y = 10; y < 60; y++) {
      for (SInt32 x = 0; x < 121; x++) row[size_t(x)] = test_pixel(x + 20, y, 9) & 0x03FFFFFF;
      tile_grid_write_row(&p->wet_grid, y, 20, 121, row.data());
    }
    p->picture_paper_color = 0x00E0D0C0;
    p->pixels_per_unit = 150.0f;
    add_outline(&p->outlines, 10 << 16, 12 << 16, 30 << 16);
    add_annotation(&p->annotations, 3, 4, "Cadmium Red");
    add_annotation(&p->annotations, 30, 40, "Ochre*");
    PictureRecord* a = add_floater(&p->floaters, 5, 6, 20, 30, 2);
    a->is_masked = true;
    a->mask_limit_on = true;
    a->is_feathered = true;
    // 2.5 in 16.16 fixed point, so a reader that drops the fraction is noticed.
    a->feather_radius_fixed = 0x00028000;
    a->kept_flag = 0x5A;
    add_outline(&a->outlines, 4 << 16, 5 << 16, 10 << 16);
    add_annotation(&a->annotations, 1, 2, "Umber");
    PictureRecord* g = add_floater(&p->floaters, 0, 0, 0, 0, 3);
    g->is_group = true;
    PictureRecord* m1 = add_floater(&g->floaters, 40, 50, 10, 200, 4);  // wider than the picture
    m1->is_mask_inverted = true;
    m1->mask_limit_outside = true;
    PictureRecord* inner = add_floater(&g->floaters, 0, 0, 0, 0, 5);
    inner->is_group = true;
    add_floater(&inner->floaters, 70, 80, 12, 14, 6);
    PictureRecord* top = add_floater(&p->floaters, 100, 110, 15, 16, 7);
    p->current_floater = top;
    return p;
  }

  // Reads the file as document open does; none when the reader refused it.
  PictureRecord* read_path(const std::string& path) {
    FSSpec spec = spec_for_path(path);
    SInt16 ref = 0;
    if (HOpen(spec.vRefNum, spec.parID, spec.name, fsRdPerm, &ref) != noErr) return nullptr;
    stream_bind_file(&main_file_stream, ref, spec.vRefNum);
    PictureRecord* p = read_riff_file(&spec, false);
    // Closed whether or not the read worked, so a refused file is not left open.
    FSClose(ref);
    if (p) read_.push_back(p);
    return p;
  }

  std::vector<PictureRecord*> read_;
  std::string dir_;
};
