// The PostScript a printed page is made of, as the printer driver receives
// it in picture comments; the transfer table; where the image lands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "fileio/postscript_page.h"
#include "fileio/postscript_text.h"
#include "fileio/print_settings.h"
#include "fileio/printing.h"
#include "picture/floater_walk.h"
#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "picture/tile_grid.h"
#include "picture/tile_spans.h"
#include "color/model/colour_maths.h"
#include "platform/memory/memory.h"
#include "platform/quickdraw/quickdraw.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/program_env.h"
#include "tests/picture/pool_fixture.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

namespace {

// Runs the printing and EPS code and compares the text, numbers and files it produces with values
// worked out by hand. PostScriptTest makes a port current whose comment procedure is capture, so
// picture comments sent through it land in comments_ by way of g_comments, and texts() picks out
// one kind. Code that takes a line callback fills g_lines through collect_line instead. The print
// settings and the transfer table are globals, so the tests that change them put them back and
// rebuild the table. EpsWriteTest extends the same fixture, writes plate files to a scratch folder
// and reads them back.
struct Comment {
  SInt16 kind;
  std::string text;
};
// Points at the running fixture's comments_, because a comment procedure is a plain function with
// no room for an object. It is null outside a test, and capture then drops what it gets.
std::vector<Comment>* g_comments = nullptr;

void capture(SInt16 kind, SInt16 size, Handle data) {
  if (!g_comments) return;
  std::string text;
  // The length comes from size and not from a closing zero, so the copy keeps every byte. A null
  // handle or a size of 0 is still recorded, with empty text, so the kind can be checked.
  if (data && size > 0) text.assign(*data, size_t(size));
  g_comments->push_back({kind, text});
}

void add_annotation(ListHead* list, SInt16 v, SInt16 h, const char* label) {
  auto* n = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
  n->a = Point{v, h};
  n->b = Point{SInt16(v + 5), SInt16(h + 7)};
  std::snprintf(n->label, sizeof n->label, "%s", label);
  // The list is a ring through its head, so inserting after list->prev puts the node last.
  list_insert_after(list->prev, &n->link);
}

std::vector<std::string> g_lines;
void collect_line(const char* line) { g_lines.push_back(line); }

class PostScriptTest : public PoolTest {
 protected:
  // The program's resource file must be open before a test asks for PostScript items or screens.
  // The old port and settings are saved before they are replaced, since TearDown restores them
  // from these copies.
  void SetUp() override {
    start_headless_screen();
    make_pool(24);
    resources_ = open_program_file();
    ASSERT_GT(resources_, 0);
    OpenCPort(&port_);
    procs_.commentProc = capture;
    port_.grafProcs = &procs_;
    GetPort(&saved_);
    SetPort(&port_);
    g_comments = &comments_;
    g_lines.clear();
    saved_settings_ = print_settings;
    show_annotations = false;
  }
  void TearDown() override {
    // Cleared first, so that a comment sent during the clean-up is dropped.
    g_comments = nullptr;
    SetPort(saved_);
    CloseCPort(&port_);
    print_settings = saved_settings_;
    // The table is worked out from print_settings and does not follow it by itself, so it is
    // rebuilt once the settings are back.
    build_transfer_table();
    show_annotations = false;
    if (resources_ > 0) CloseResFile(resources_);
    PoolTest::TearDown();
  }
  // Kind 192 carries the PostScript text; the page test expects one 190 before it and one 191
  // after it.
  std::vector<std::string> texts(SInt16 kind = 192) const {
    std::vector<std::string> out;
    for (const Comment& c : comments_)
      if (c.kind == kind) out.push_back(c.text);
    return out;
  }

  SInt16 resources_ = 0;
  GrafPort port_{};
  CQDProcs procs_{};
  GrafPtr saved_ = nullptr;
  std::vector<Comment> comments_;
  PrintSettings saved_settings_{};
};

// 300 bytes are nine lines of 32 and one of 12. Two digits a byte and CR LF make 66 characters for
// a full line and 24 + 2 = 26 for the last.
TEST_F(PostScriptTest, HexadecimalRowsAreSentThirtyTwoBytesALine) {
  ASSERT_TRUE(open_postscript_text());
  std::vector<UInt8> row(300);
  for (size_t i = 0; i < row.size(); ++i) row[i] = UInt8(i * 7);
  put_postscript_hex(row.data(), SInt32(row.size()));
  close_postscript_text();
  const auto lines = texts();
  ASSERT_EQ(lines.size(), 10u) << "a 100-pixel row in colour is 300 bytes";
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(lines[i].size(), 66u);
  EXPECT_EQ(lines[9].size(), 26u);
  EXPECT_EQ(lines[0].substr(0, 8), "00070E15");
  for (const std::string& l : lines) EXPECT_EQ(l.substr(l.size() - 2), "\r\n");
  // Upper-case digits only.
  EXPECT_EQ(lines[1].substr(0, 4), "E0E7");
}

// One call gives one comment, even when the text holds several lines. A CR already at the end
// serves as the line end, so "line\r" gets no second one.
TEST_F(PostScriptTest, LinesEndInCrLfAndEveryCrBecomesOne) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"gsave", "gsave\r\n"},
      {"a\rb", "a\r\nb\r\n"},
      {"line\r", "line\r\n"},
      {"\r\r", "\r\n\r\n"},
  };
  ASSERT_TRUE(open_postscript_text());
  for (const Case& c : cases) put_postscript_line(c.in);
  close_postscript_text();
  const auto lines = texts();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].out) << cases[i].in;
}

TEST_F(PostScriptTest, ItemsAreFilledWithSafeTextAndPointedReals) {
  const PsArg args[] = {PsArg(12.5), PsArg(-3), PsArg('K'), PsArg("Copy (2).rif\x01\\x")};
  // Inside the string argument brackets and the backslash gain a backslash and the control byte 1
  // is dropped, while the brackets of the template itself stay as they are.
  EXPECT_EQ(fill_postscript_text("%g %d %c (%s) 100%%", args, 4), "12.5 -3 K (Copy \\(2\\).rif\\\\x) 100%");
  // Missing arguments leave their placeholders empty, not garbage.
  EXPECT_EQ(fill_postscript_text("%g|%d", args, 1), "12.5|");
  // The resource's own texts, in the order their placeholders stand.
  const PsArg box[] = {PsArg(1.5), PsArg(2.0), PsArg(3.25), PsArg(4.0)};
  EXPECT_EQ(fill_postscript_item(res::postscript::line, box, 4), "newpath 1.5 2 moveto 3.25 4 lineto stroke");
}

// Emits the yellow screen twice, first with 'SCRE' 2 present and then without it. The frequency
// and angle, 60 and 90, stay the same; only the spot function and its name change.
TEST_F(PostScriptTest, AMissingScreenFallsBackToRoundDotsWithABlankLetter) {
  print_settings.screens = kColourScreens;
  // With its own screen, the yellow plate names its letter.
  emit_plate_screens(print_settings.screens, kScreenPerInk, kPrintSeparations, 2, collect_line);
  ASSERT_GE(g_lines.size(), 3u);
  EXPECT_EQ(g_lines.front(), "/vxspotY {");
  EXPECT_EQ(g_lines.back(), "60 90 /vxspotY load setscreen");
  // A copy of the resource file without 'SCRE' 2.
  const std::string copy = vx_scratch_dir() + "/copy.rsr";
  // Closing a changed resource file writes the change to disk, so the resource is removed from a
  // scratch copy.
  std::filesystem::copy_file(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", copy);
  SInt16 ref = vx_open_res_path(copy, fsRdWrPerm);
  ASSERT_GT(ref, 0);
  // Only the copy stays open, so the removed screen cannot be found in the original. Handing ref
  // to resources_ lets TearDown close it.
  CloseResFile(resources_);
  resources_ = ref;
  Handle yellow = Get1Resource(FOURCC("SCRE"), 2);
  ASSERT_NE(yellow, nullptr);
  RemoveResource(yellow);
  ASSERT_EQ(Get1Resource(FOURCC("SCRE"), 2), nullptr);
  g_lines.clear();
  emit_plate_screens(print_settings.screens, kScreenPerInk, kPrintSeparations, 2, collect_line);
  ASSERT_GE(g_lines.size(), 3u);
  // The second space stands where the ink letter would be: "/vxspotY {" and "/vxspot  {" are
  // equally long.
  EXPECT_EQ(g_lines.front(), "/vxspot  {");
  EXPECT_EQ(g_lines[1], "dup mul exch dup mul add 1 exch sub") << "the round dots of 'SCRE' -1";
  EXPECT_EQ(g_lines.back(), "60 90 /vxspot  load setscreen");
}

// Prints the same page with annotations off and on. The image rows must come out alike both times;
// only the notes and the label may differ.
TEST_F(PostScriptTest, PageSendsItsRowsAndAnnotationsOnlyWhenShown) {
  PictureRecord* p = open_picture(3, 100);
  ASSERT_NE(p, nullptr);
  const Rect all{0, 0, 3, 100};
  fill_image_rect(p, &all, 0x00FF8000u, true, false);
  add_annotation(&p->annotations, 1, 2, "Sky (light)");
  std::vector<UInt32> row(100 + 4);
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    comments_.clear();
    show_annotations = shown;
    // Allocated before the page is printed and freed after it, once for each pass.
    ASSERT_TRUE(alloc_floater_row_buffer(p));
    PostScriptPage page{p, kPrintColourPostScript, 0, 1000, 100, 3, 2.0, 2.0, 10, 20, 200, 6,
                        Rect{0, 0, 3, 100}, 144, 144, row.data()};
    EXPECT_TRUE(print_postscript_page(page));
    free_floater_row_buffer();
    ASSERT_GE(comments_.size(), 3u);
    EXPECT_EQ(comments_.front().kind, 190);
    EXPECT_EQ(comments_.back().kind, 191);
    const auto lines = texts();
    size_t hex = 0, notes = 0, labels = 0;
    for (const std::string& l : lines) {
      // A line counts as image data when it holds nothing but upper-case hex digits and its line
      // end. Each row of 300 bytes takes ten such lines.
      if (l.find_first_not_of("0123456789ABCDEF\r\n") == std::string::npos) ++hex;
      if (l.find("colour annotations on a page 1000 dots high") != std::string::npos) ++notes;
      if (l.find("annotations placed at 10 20 on a page 1000") != std::string::npos) ++notes;
      if (l.find("(Sky \\(light\\)) show") != std::string::npos) ++labels;
    }
    EXPECT_EQ(hex, 30u) << "three rows of ten lines";
    EXPECT_EQ(notes, shown ? 2u : 0u);
    EXPECT_EQ(labels, shown ? 1u : 0u);
    // Orange in RGB bytes.
    bool orange = false;
    // rfind with position 0 matches at the start of the line only, so the colour must begin on a
    // pixel boundary.
    for (const std::string& l : lines) orange = orange || l.rfind("FF8000FF8000", 0) == 0;
    EXPECT_TRUE(orange);
  }
  // Disposing of a picture does not free its annotation nodes, so the test does.
  free_color_annotations(&p->annotations);
}

// Every change of gamma or dot gain is followed by build_transfer_table, as the table would
// otherwise keep its old values. Gamma 1 without dot gain must give back each byte unchanged.
TEST(TransferTable, FollowsGammaAndDotGain) {
  const PrintSettings saved = print_settings;
  print_settings.gamma = 1.0f;
  print_settings.dot_gain = 0;
  build_transfer_table();
  for (int i = 0; i < 256; ++i) ASSERT_EQ(transfer_table[i], i) << i;
  print_settings.gamma = 1.8f;
  print_settings.dot_gain = 15;
  build_transfer_table();
  EXPECT_EQ(transfer_table[128], 111);
  EXPECT_EQ(transfer_table[0], 0);
  EXPECT_EQ(transfer_table[255], 255);
  for (int i = 1; i < 256; ++i) EXPECT_GE(transfer_table[i], transfer_table[i - 1]);
  // The inverse of printed = v + 4a v (1 - v).
  const double v = inverse_dot_gain(0.5);
  EXPECT_NEAR(v + 4 * 0.15 * v * (1 - v), 0.5, 1e-12);
  // A gamma no dialog lets through is taken as 1, never a NaN in the table.
  for (float bad : {0.0f, -1.0f, NAN}) {
    print_settings.gamma = bad;
    print_settings.dot_gain = 0;
    build_transfer_table();
    EXPECT_EQ(transfer_table[200], 200);
  }
  UInt8 bytes[3] = {0, 128, 255};
  print_settings.gamma = 1.8f;
  print_settings.dot_gain = 15;
  build_transfer_table();
  // Works in place, one table lookup for each byte.
  apply_transfer_table(bytes, 3);
  EXPECT_EQ(bytes[1], 111);
  print_settings = saved;
  build_transfer_table();
}

class PlacementTest : public PoolTest {};

// open_picture takes rows before columns, so this picture is 600 wide and 300 high. Sizes in dots
// must grow with the printer's resolution while the inches stay the same.
TEST_F(PlacementTest, SizeOnPaperFollowsThePictureNotThePrinter) {
  make_pool(24);
  PictureRecord* p = open_picture(300, 600);
  ASSERT_NE(p, nullptr);
  const PrintSettings saved = print_settings;
  print_settings.fit_to_page = false;
  for (SInt16 dpi : {72, 300, 600}) {
    SCOPED_TRACE(dpi);
    TPrint r;
    r.prInfo.iHRes = r.prInfo.iVRes = dpi;
    r.prInfo.rPage = Rect{0, 0, SInt16(10 * dpi), SInt16(8 * dpi)};
    p->pixels_per_unit = 300;
    PrintPlacement g;
    compute_print_placement(p, false, kPrintColourPostScript, r, &g);
    EXPECT_EQ(g.width, 2 * dpi) << "600 pixels at 300 ppi are 2 inches";
    EXPECT_EQ(g.height, dpi);
    // Centred across the page: at 300 dots per inch, (2400 - 600) / 2 = 900.
    EXPECT_EQ(g.left, (8 * dpi - 2 * dpi) / 2);
    // A resolution of 0 scales as 72 pixels per inch.
    p->pixels_per_unit = 0;
    compute_print_placement(p, false, kPrintColourPostScript, r, &g);
    // At 300 dots per inch this is 2500, wider than the 2400 dots of the page; without fit to page
    // the size is not cut down.
    EXPECT_EQ(g.width, SInt32(600.0 / 72 * dpi + 0.5));
  }
  // Fit to page with separations leaves 2 inches down and 1.5 across, less half a percent.
  print_settings.fit_to_page = true;
  TPrint r;
  r.prInfo.iHRes = r.prInfo.iVRes = 100;
  r.prInfo.rPage = Rect{0, 0, 1000, 800};
  PrintPlacement g;
  compute_print_placement(p, false, kPrintSeparations, r, &g);
  // The scale is in inches per pixel. Width decides here: 6.5 / 600 is less than 8 / 300, so the
  // scale is about 0.01078 and the width 647 dots.
  const double scale = std::min((10.0 - 2.0) / 300, (8.0 - 1.5) / 600) * 0.995;
  EXPECT_DOUBLE_EQ(g.scale, scale);
  EXPECT_EQ(g.width, SInt32(600 * 100 * scale + 0.5));
  EXPECT_GE(g.left, 60) << "0.6 inch left for the marks";
  EXPECT_LE(g.top + g.height, 1000 - 100) << "an inch below for the colour bar";
  compute_print_placement(p, false, kPrintColourPostScript, r, &g);
  EXPECT_DOUBLE_EQ(g.scale, std::min(10.0 / 300, 8.0 / 600) * 0.995);
  // Only the selection: its rectangle, kept within the picture, is the image.
  print_settings.fit_to_page = false;
  p->pixels_per_unit = 100;
  // Rect holds top, left, bottom, right. The bottom of 400 lies below the 300 rows of the picture
  // and is cut to 300, which leaves 200 rows.
  p->selection_rect = Rect{100, 200, 400, 300};
  compute_print_placement(p, true, kPrintColourPostScript, r, &g);
  EXPECT_EQ(g.image_rect.top, 100);
  EXPECT_EQ(g.image_rect.bottom, 300);
  EXPECT_EQ(g.rows, 200);
  EXPECT_EQ(g.columns, 100);
  EXPECT_EQ(g.width, 100);
  EXPECT_EQ(g.left, (800 - 100) / 2);
  print_settings = saved;
}

}  // namespace

#include "fileio/eps_export.h"
#include "fileio/file_streams.h"

namespace {

TEST(EpsSizes, PreviewIsBoundedAndCutIntoStrips) {
  struct Case {
    SInt32 width, height;
    double resolution;
    // In these cases a strip takes as many rows of 3-byte pixels as fit in 12000 bytes, but at
    // least one: 288 * 3 * 13 = 11232 fits, 14 rows would not. The strips are the preview rows
    // divided by that, rounded up, so 144 / 13 gives 12. The widest preview, 21845 * 3, is 65535
    // bytes.
    SInt32 box_w, box_h, preview_w, preview_h, rows_per_strip, strips;
  } cases[] = {
      // 720 x 720 points: t = 0.4969, d = 201, 72000 / 201 rounded up.
      {720, 720, 72, 720, 720, 359, 359, 11, 33},
      // Small enough to keep the bounding box; 100 wide gives strips of 40 rows.
      {100, 90, 72, 100, 90, 100, 90, 40, 3},
      {100, 30, 72, 100, 30, 100, 30, 40, 1},
      // 300 pixels per inch: a quarter of the points; a resolution of 0 is 72.
      {1200, 600, 300, 288, 144, 288, 144, 13, 12},
      {50, 50, 0, 50, 50, 50, 50, 80, 1},
      // A long thin picture: the preview keeps its rows within 16-bit strip byte counts.
      {32000, 1, 72, 32000, 1, 21845, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const EpsSizes z = eps_sizes(c.width, c.height, c.resolution, true);
    EXPECT_EQ(z.width_pt, c.box_w);
    EXPECT_EQ(z.height_pt, c.box_h);
    EXPECT_EQ(z.preview_width, c.preview_w);
    EXPECT_EQ(z.preview_height, c.preview_h);
    EXPECT_EQ(z.rows_per_strip, c.rows_per_strip);
    EXPECT_EQ(z.strips, c.strips);
    EXPECT_LE(z.composite_width, c.width);
  }
}

// The cut is by count and does not look for a dot; a name of four characters or fewer leaves just
// the plate's ending.
TEST(EpsNames, PlateNamesReplaceTheLastFourCharacters) {
  EXPECT_EQ(eps_plate_name("PICTURE.EPS", ".C"), "PICTURE.C");
  EXPECT_EQ(eps_plate_name("ABCD", ".K"), ".K");
  EXPECT_EQ(eps_plate_name("AB", ".M"), ".M") << "a short name never reaches before its start";
  EXPECT_EQ(eps_plate_name("", ".Y"), ".Y");
}

TEST(EpsRows, LuminanceIsOneBytePerPixel) {
  UInt32 row[3] = {0x00FFFFFFu, 0x00FF0000u, 0x12345678u};
  // The bytes are packed into the start of the row itself. Byte i never lies beyond pixel i, so no
  // pixel is overwritten before it is read.
  luminance_row(row, 3);
  const auto* b = reinterpret_cast<const UInt8*>(row);
  EXPECT_EQ(b[0], 255);
  EXPECT_EQ(b[1], 30 * 255 / 100);
  // The top byte 0x12 plays no part. The sum is 7954, and the division drops the fraction to give
  // 79.
  EXPECT_EQ(b[2], (30 * 0x34 + 59 * 0x56 + 11 * 0x78) / 100);
}

}  // namespace

#include <fstream>
#include <sstream>

#include "color/model/separation_engine.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/fileio/file_fixture.h"

namespace {

std::string read_file(const std::string& path) {
  // Binary mode keeps raw image bytes unchanged. A file that cannot be opened reads as an empty
  // string.
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The export itself, on a small picture: what each plate file carries.
class EpsWriteTest : public PostScriptTest {
 protected:
  void SetUp() override {
    PostScriptTest::SetUp();
    vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
    separation_resource_file = open_program_file("SEPARATE.SEP");
    ASSERT_GT(separation_resource_file, 0);
    // Opening the separation file made it the current resource file; this makes the program's own
    // file current again.
    UseResFile(resources_);
    dir_ = vx_scratch_dir();
    saved_options_ = eps_options;
  }
  void TearDown() override {
    eps_options = saved_options_;
    if (separation_resource_file > 0) CloseResFile(separation_resource_file);
    // Zero marks the file as closed, so its old reference number is not used again.
    separation_resource_file = 0;
    PostScriptTest::TearDown();
  }
  // The image bytes of a file: `rows` x `bytes_per_row` after the line that draws it.
  static std::string image_bytes(const std::string& file, size_t count) {
    const std::string text = read_file(file);
    const size_t at = text.find("\nvximage\n");
    if (at == std::string::npos) return {};
    // The marker is 9 characters long with its two line ends. The result is shorter than count
    // when the file ends early, so callers check its size.
    return text.substr(at + 9, count);
  }
  std::string dir_;
  EpsOptions saved_options_{};
};

// Writes the plates, then separates red, white and a half blend with the same setup to get the
// expected inks.
TEST_F(EpsWriteTest, PlatesCarryTheirOwnInkAndWhiteOutsideTheSelection) {
  PictureRecord* p = open_picture(4, 10);
  ASSERT_NE(p, nullptr);
  // Red, with the mask 0 on the left, 128 in column 5 and 255 on the right.
  std::vector<UInt32> row(10);
  // The mask sits in the top byte, above the red, green and blue.
  for (int x = 0; x < 10; ++x) row[size_t(x)] = (x < 5 ? 0u : x == 5 ? 128u : 255u) << 24 | 0x00FF0000u;
  for (int y = 0; y < 4; ++y) tile_grid_write_row(&p->pixel_grid, y, 0, 10, row.data());
  FSSpec spec = spec_for_path(dir_ + "/RED.EPS");
  p->file_volume = spec.vRefNum;
  p->file_directory = spec.parID;
  std::memcpy(p->file_name, spec.name, size_t(spec.name[0]) + 1);
  p->has_file = true;
  eps_options = EpsOptions{false, false, false, true, false, kScreenRound, false, false};
  ASSERT_EQ(write_eps_set(p), 0);
  Str255 name;
  separation_setup_name(name);
  ASSERT_TRUE(load_separation_setup(name));
  UInt32 red = 0x00FF0000u, white = 0x00FFFFFFu;
  UInt32 red_inks = 0, white_inks = 0, half_inks = 0;
  rgb_to_inks(&red, &red_inks, 1);
  rgb_to_inks(&white, &white_inks, 1);
  // 257 stretches 8 bits to 16, as 255 * 257 = 65535. The weight is 32639, or 257 * 127. The blend
  // is made in RGB and separated afterwards, so it need not equal the average of the two ink
  // values.
  UInt32 half = blend_pixels(white, red, UInt16(65535 - 257 * 128));
  rgb_to_inks(&half, &half_inks, 1);
  free_separation_tables();
  const char* plates[4] = {"RED.C", "RED.M", "RED.Y", "RED.K"};
  const char* colours[4] = {"Cyan", "Magenta", "Yellow", "Black"};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(plates[k]);
    const std::string text = read_file(dir_ + "/" + plates[k]);
    EXPECT_NE(text.find(std::string("%%DocumentProcessColors: ") + colours[k] + "\n"), std::string::npos)
        << "each plate names its own ink";
    const std::string bytes = image_bytes(dir_ + "/" + plates[k], 40);
    ASSERT_EQ(bytes.size(), 40u);
    // Cyan is in the top byte and black in the lowest, giving shifts of 24, 16, 8 and 0. The plate
    // holds 255 minus the ink, so 0 is full ink.
    const int shift = 24 - 8 * k;
    EXPECT_EQ(UInt8(bytes[0]), 255 - ((red_inks >> shift) & 255)) << "inside the selection";
    EXPECT_EQ(UInt8(bytes[5]), 255 - ((half_inks >> shift) & 255)) << "half outside";
    EXPECT_EQ(UInt8(bytes[9]), 255 - ((white_inks >> shift) & 255)) << "outside: white";
    // Byte 39 is the last pixel of the fourth row, which shows that rows follow each other without
    // padding.
    EXPECT_EQ(UInt8(bytes[39]), UInt8(bytes[9]));
  }
  // The main file names the plates and keeps no image of its own.
  const std::string main = read_file(dir_ + "/RED.EPS");
  EXPECT_NE(main.find("%%BlackPlate: RED.K\n"), std::string::npos);
  EXPECT_EQ(main.find("\nvximage\n"), std::string::npos);
}

}  // namespace
