// The PostScript lines of a picture's annotations: the exact lines, floaters
// in picture coordinates, labels made safe, and Ghostscript running them.
#include "color/annotation_postscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "color/model/annotations.h"
#include "picture/annotation_tree.h"
#include "picture/picture_record.h"
#include "platform/memory/memory.h"
#include "shell/framework/postscript_text.h"
#include "tests/support/headless_screen.h"
#include "tests/support/scratch.h"

namespace {

std::vector<std::string> lines;
void collect(const char* line) { lines.emplace_back(line); }

std::string run_text(const std::string& cmd) {
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  char buf[512];
  while (fgets(buf, sizeof buf, pipe)) out += buf;
  pclose(pipe);
  return out;
}

class AnnotationPostScript : public ::testing::Test {
 protected:
  void SetUp() override {
    start_headless_screen();
    lines.clear();
    for (PictureRecord* r : {&picture_, &floater_}) {
      list_init(&r->annotations);
      list_init(&r->floaters);
    }
    floater_.zoom_level = kFloaterZoomLevel;
    floater_.selection_rect = Rect{100, 200, 150, 260};
    list_insert_after(picture_.floaters.prev, &floater_.link);
  }
  void TearDown() override {
    free_color_annotations(&picture_.annotations);
    free_color_annotations(&floater_.annotations);
  }
  static void add(PictureRecord* r, Point a, Point b, const char* label) {
    auto* n = reinterpret_cast<ColorAnnotation*>(NewPtrClear(sizeof(ColorAnnotation)));
    ASSERT_NE(n, nullptr);
    n->a = a;
    n->b = b;
    std::snprintf(n->label, sizeof n->label, "%s", label);
    list_insert_after(r->annotations.prev, &n->link);
  }
  static SInt16 width(const char* label) { return annotation_label_width(label); }
  PictureRecord picture_{};
  PictureRecord floater_{};
};

TEST_F(AnnotationPostScript, LinesOfThePictureThenItsFloatersInPictureCoordinates) {
  add(&picture_, Point{10, 20}, Point{12, 80}, "Ochre");        // more horizontal, B right of A
  add(&floater_, Point{5, 6}, Point{25, 26}, "Umber*");          // exact diagonal: vertical rule, B below
  write_annotations_postscript(&picture_, &picture_, collect);
  const SInt16 w2 = width("Umber*");
  ASSERT_GT(w2, 0) << "labels are measured in a real font";
  // Floater points move by its place (100, 200): A (105, 206), B (125, 226).
  char box2[64];
  std::snprintf(box2, sizeof box2, "%d %d moveto\r", 226 - w2 / 2 - 2 + 2, 125 + 2 + 9);
  const std::vector<std::string> want = {
      "0 setgray\r",          "0.5 setlinewidth\r",       "newpath 20 10 moveto\r", "80 12 lineto stroke\r",
      "82 12 moveto\r",       "(Ochre) show\r",           "newpath 206 105 moveto\r", "226 125 lineto stroke\r",
      box2,                   "(Umber*) show\r",
  };
  EXPECT_EQ(lines, want);

  // Started at the floater itself, there is no pen set-up.
  lines.clear();
  write_annotations_postscript(&picture_, &floater_, collect);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "newpath 206 105 moveto\r");
}

TEST_F(AnnotationPostScript, LeftwardAndUpwardLabelsFollowTheBoxRules) {
  add(&picture_, Point{50, 50}, Point{48, 10}, "Red");  // horizontal, B left of A: box ends at B
  add(&picture_, Point{50, 50}, Point{10, 52}, "Red");  // vertical, B above: box above B
  write_annotations_postscript(&picture_, &picture_, collect);
  ASSERT_EQ(lines.size(), 10u);
  const SInt16 w = width("Red");
  EXPECT_EQ(lines[4], std::to_string(10 - w - 4 + 2) + " " + std::to_string(48 - 9 + 9) + " moveto\r");
  EXPECT_EQ(lines[8], std::to_string(52 - w / 2 - 2 + 2) + " " + std::to_string(10 - 14 + 9) + " moveto\r");
}

TEST(PostScriptText, DropsControlCharactersAndEscapesTheThreeSpecials) {
  struct Case {
    const char* text;
    size_t room;
    const char* want;
  } cases[] = {
      {"Plain", 32, "Plain"},
      {"a(b)c\\d", 32, "a\\(b\\)c\\\\d"},
      {"line\rbreak\n\x01\x7F!", 32, "linebreak!"},
      {"((((", 6, "\\(\\("},  // a cut never splits an escape
      {"abc", 1, ""},
  };
  for (const Case& c : cases) {
    char out[64];
    const size_t n = postscript_string_text(c.text, out, c.room);
    EXPECT_STREQ(out, c.want) << c.text;
    EXPECT_EQ(n, std::strlen(c.want));
  }
}

TEST_F(AnnotationPostScript, GhostscriptRunsTheLinesAndShowsTheLabelsAsWritten) {
  add(&picture_, Point{40, 40}, Point{42, 120}, "Madder (deep) \\ 1");
  add(&floater_, Point{5, 5}, Point{30, 8}, "Close) show quit (");
  // A hostile label's controls go too.
  add(&picture_, Point{60, 60}, Point{80, 62}, "Rose\r(x) show\r");
  write_annotations_postscript(&picture_, &picture_, collect);
  const std::string dir = vx_scratch_dir();
  const std::string path = dir + "/labels.ps";
  {
    std::ofstream f(path, std::ios::binary);
    // Picture coordinates run downwards; a printing prologue flips them.
    f << "%!PS\n0 792 translate 1 -1 scale\n/Helvetica findfont [9 0 0 -9 0 0] makefont setfont\n";
    for (const std::string& l : lines) f << l << '\n';
    f << "showpage\n";
  }
  const std::string text = run_text("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=txtwrite -o - '" + path + "' 2>&1");
  EXPECT_EQ(text.find("Error"), std::string::npos) << text;
  EXPECT_NE(text.find("Madder (deep) \\ 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Close) show quit ("), std::string::npos) << text;
  EXPECT_NE(text.find("Rose(x) show"), std::string::npos) << text;
}

}  // namespace
