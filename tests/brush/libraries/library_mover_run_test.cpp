// Through the real program: the brush mover makes a new library, copies a
// brush into it with its variants and renames it; fontTools reads the new
// file back: the icon, the variants under new ids with the source's bytes,
// the new name, and no packed dab table.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_scenario.h"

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
