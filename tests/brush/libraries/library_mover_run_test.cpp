// Through the real program: the brush mover makes a new library, copies a
// brush into it with its variants and renames it; fontTools reads the new
// file back: the icon, the variants under new ids with the source's bytes,
// the new name, and no packed dab table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "selection/model/outline.h"
#include "selection/model/outline_set.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_scenario.h"
#include "tests/support/scratch.h"

namespace {

struct Listed {
  std::string type;
  int id;
  std::string name;
  std::string hex;
};

// Every resource of a library file as fontTools lists it.
std::vector<Listed> listing(const std::string& path) {
  std::vector<Listed> out;
  std::istringstream in(fonttools_listing(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() < 5) continue;
    std::string name;
    for (size_t i = 2; i + 2 < w.size(); ++i) name += (i > 2 ? " " : "") + w[i];
    out.push_back({w[0], std::stoi(w[1]), name, w.back()});
  }
  return out;
}

std::multiset<std::string> data_of(const std::vector<Listed>& all, const std::string& type, const std::string& name) {
  std::multiset<std::string> out;
  for (const Listed& l : all)
    if (l.type == type && l.name == name) out.insert(l.hex);
  return out;
}

TEST(LibraryMoverRun, ABrushCopiedIntoANewLibraryAndRenamedKeepsItsIconAndVariants) {
  // The mover's dialog stands centred: its lists, buttons and Done as laid out.
  const std::string script =
      "idle\nmenu Canvas Library Movers > Brushes\nanswer manual\nidle\n"
      "click 320 278\nidle\n"                                   // Pencils in the left list
      "click 695 490\nanswer file NEW.BRS\nidle\n"              // New...
      "click 512 348\nidle\n"                                   // Copy >>
      "click 620 278\nidle\n"                                   // the copy, in the right list
      "click 512 408\nanswer manual\nidle\ntype My Pencils\nkey return\nidle\n"  // Rename...
      "shot mover.png\nclick 691 524\nidle\nmenu File Quit\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  ASSERT_TRUE(has_text(run.log, "answer: dialog 46: [Rename] [Cancel] Pencils Rename the brush: -> manual")) << run.log;

  const std::vector<Listed> source = listing(run.folder + "/VELMORIX.BRS");
  const std::vector<Listed> made = listing(run.folder + "/NEW.BRS");
  ASSERT_FALSE(made.empty()) << "the new library was not written";
  // The icon and the variants under the new name, with the source's bytes.
  EXPECT_EQ(data_of(made, "PICT", "My Pencils"), data_of(source, "PICT", "Pencils"));
  const std::multiset<std::string> variants = data_of(source, "QVVG", "Pencils");
  ASSERT_FALSE(variants.empty());
  EXPECT_EQ(data_of(made, "QVVG", "My Pencils"), variants);
  std::set<int> source_ids, new_ids;
  for (const Listed& l : source)
    if (l.type == "QVVG" && l.name == "Pencils") source_ids.insert(l.id);
  for (const Listed& l : made) {
    EXPECT_NE(l.name, "Pencils") << "the rename left " << l.type << " " << l.id;
    EXPECT_NE(l.type, "PBDF") << "a packed table went with the brush";
    if (l.type == "QVVG") new_ids.insert(l.id);
    if (l.type == "PICT") EXPECT_GE(l.id, 32);
  }
  EXPECT_EQ(new_ids.size(), source_ids.size());
  for (int id : new_ids) EXPECT_EQ(source_ids.count(id), 0u) << "variant id " << id << " was kept";
  // The source library keeps its brush as it was.
  EXPECT_FALSE(data_of(source, "PICT", "Pencils").empty());
}

}  // namespace

namespace {

TEST(LibraryMoverRun, ThePaperMoverPreviewsTheChosenPaperAndOffersNoIconButton) {
  const std::string script =
      "idle\nmenu Canvas Library Movers > Papers\nanswer manual\nidle\nclick 320 278\nidle\nshot papers.png\n"
      "click 691 524\nidle\nmenu File Quit\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // The grain across the preview is not one flat colour.
  std::istringstream in(screen_colours(run.folder + "/papers.png", "(490, 285), (500, 300), (520, 310), (535, 325)"));
  std::set<std::string> colours;
  for (std::string w; in >> w;) colours.insert(w);
  EXPECT_GT(colours.size(), 1u);
  // Where the brush mover has its icon button, the dialog is plain white.
  EXPECT_EQ(screen_colours(run.folder + "/papers.png", "(512, 438)"), "255,255,255\n");
}

}  // namespace

namespace {

// The header numbers of a portfolio store and the first floater record's
// name and flags, read by python3's struct module.
std::string store_summary(const std::string& path) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); "
      "print('items', struct.unpack('>i', d[28:32])[0]); i=d.find(b'FLOT'); b=i+12; "
      "print(d[b+57:b+57+d[b+56]].decode(), hex(struct.unpack('>I', d[b:b+4])[0]))\" '" + path + "' 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

TEST(LibraryMoverRun, AFloaterCopiedIntoANewPortfolioShowsItsThumbnail) {
  const std::string script =
      "idle\nmenu Canvas Library Movers > Portfolios\nanswer manual\nidle\n"
      "click 320 278\nidle\n"                           // the first item of the default portfolio
      "click 695 490\nanswer file NEW.POR\nidle\n"      // New... makes a store
      "click 512 348\nidle\n"                           // Copy >>
      "click 620 278\nidle\nshot copied.png\n"          // the copy, in the right list
      "click 691 524\nidle\nmenu File Quit\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  EXPECT_EQ(store_summary(run.folder + "/NEW.POR"), "items 1\nEvening Sky 0x10\n");
  EXPECT_EQ(store_summary(run.folder + "/VELMORIX.POR").substr(0, 8), "items 3\n") << "the source keeps its items";
  // The preview holds the copy's thumbnail (the sky's blue), framed on white.
  EXPECT_EQ(screen_colours(run.folder + "/copied.png", "(512, 300), (512, 280)"), "127,170,240 255,255,255\n");
}

}  // namespace

namespace {

TEST(LibraryMoverRun, TheFrisketMoverPreviewsAFrisketAsItsSilhouette) {
  // The default frisket library given one triangle pointing down.
  const std::string folder = copy_program_folder(vx_scratch_dir());
  const SInt16 file = vx_open_res_path(folder + "/VELMORIX.FRS", fsRdWrPerm);
  ASSERT_GT(file, 0);
  ListHead outlines;
  list_init(&outlines);
  OutlineRecord* o = new_outline(3);
  const OutlinePoint corners[3] = {{0, 0}, {Fixed(200) << 16, 0}, {Fixed(100) << 16, Fixed(200) << 16}};
  ASSERT_TRUE(set_outline_points(o, corners, 3));
  append_outline(&outlines, o);
  Handle set = build_outline_set(&outlines, false);
  free_outline_list(&outlines);
  ASSERT_NE(set, nullptr);
  // Stored big-endian, a long at a time, as the program's byte-order hook writes it.
  auto* longs = reinterpret_cast<UInt32*>(*set);
  for (Size i = 0; i < GetHandleSize(set) / 4; ++i) longs[i] = __builtin_bswap32(longs[i]);
  UseResFile(file);
  AddResource(set, FOURCC("QVKT"), 128, reinterpret_cast<ConstStringPtr>("\x08Triangle"));
  CloseResFile(file);
  ASSERT_EQ(ResError(), noErr);

  ProgramRun run = run_program(folder,
                               "idle\nmenu Canvas Library Movers > Friskets\nanswer manual\nidle\n"
                               "click 320 278\nidle\nshot frisket.png\nclick 691 524\nidle\nmenu File Quit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  // Inside the triangle black, beside its point white: a silhouette, not the grey of no preview.
  EXPECT_EQ(screen_colours(folder + "/frisket.png", "(512, 285), (512, 320), (485, 330), (540, 330)"),
            "0,0,0 0,0,0 255,255,255 255,255,255\n");
}

}  // namespace
