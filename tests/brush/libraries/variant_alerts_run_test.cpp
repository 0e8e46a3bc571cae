// Through the real program: the Brushes menu's Delete Variant, Save Variant
// and Save Brush ask naming what they would change, never remove a built-in
// variant, and answer Return with Cancel; the library written to disk (read
// with fontTools) keeps the built-in variants across a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/resources/res_test_support.h"
#include "tests/support/program_scenario.h"

namespace {

struct StoredVariant {
  int id;
  std::string name;  // the variant's own name, from the record
};

// The 'QVVG' records of one brush in a library file, as fontTools reads them.
std::vector<StoredVariant> stored_variants(const std::string& library, const std::string& brush) {
  std::vector<StoredVariant> out;
  std::istringstream in(fonttools_listing(library));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() < 5 || w[0] != "QVVG") continue;
    std::string name;
    for (size_t i = 2; i + 2 < w.size(); ++i) name += (i > 2 ? " " : "") + w[i];
    if (name != brush) continue;
    const std::string& hex = w.back();
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
    if (bytes.size() < 516) continue;
    const size_t n = std::min<size_t>(UInt8(bytes[452]), 63);
    out.push_back({std::stoi(w[1]), bytes.substr(453, n)});
  }
  return out;
}

bool has_variant(const std::vector<StoredVariant>& v, const std::string& name) {
  return std::any_of(v.begin(), v.end(), [&](const StoredVariant& s) { return s.name == name; });
}

size_t count_of(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

constexpr const char* kDeleteVariant = "menu Canvas Brushes > Delete Variant\n";

TEST(VariantAlertsRun, ABuiltInVariantSurvivesDeleteAndARestartAndTheAlertsNameWhatTheyAsk) {
  // Chalks' current variant is the built-in Artist Chalk; My Chalk is saved,
  // kept by Return (Cancel is the default), then deleted; Save Brush asks
  // before replacing the built-in Chalks icon and is declined.
  const std::string script = std::string(kNewChalkPicture) + kDeleteVariant + "answer 1\nidle\n" +
                             "menu Canvas Brushes > Save Variant\nanswer manual\ntype My Chalk\nkey return\nidle\n" +
                             kDeleteVariant + "answer manual\nshot delete.png\nkey return\nidle\n" + kDeleteVariant +
                             "answer 1\nidle\n" + "menu Canvas Brushes > Save Brush\nanswer 1\nanswer 2\nidle\n" +
                             kCloseWithoutSaving;
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string& log = run.log;

  EXPECT_TRUE(has_text(log, "answer: alert 6: [OK] The built-in variant \xD2\x41rtist Chalk\xD3 cannot be changed."))
      << log;
  const std::string ask = "answer: alert 31: [Delete] [Cancel] Delete the variant \xD2My Chalk\xD3 of \xD2\x43halks\xD3?";
  EXPECT_TRUE(has_text(log, ask + " -> manual"));
  EXPECT_TRUE(has_text(log, ask + " -> item 1")) << "My Chalk was still there after Return";
  EXPECT_TRUE(has_text(log, "answer: alert 8: [Replace] [Cancel] The library already has a brush of this name. "
                            "\xD2\x43halks\xD3 is one of the library\xD5s built-in brushes. Replace it?"));
  EXPECT_EQ(count_of(log, "shown alert 31"), 2u) << "the built-in variant is never offered for deletion";
  EXPECT_FALSE(has_text(log, "^1"));
  EXPECT_FALSE(has_text(log, "^2"));

  // The bold ring of the default button is round Cancel, not round Delete.
  EXPECT_EQ(screen_colours(run.folder + "/delete.png", "(560, 402), (636, 402)"), "0,0,0 255,255,255\n");

  const std::string library = run.folder + "/VELMORIX.BRS";
  auto chalks = stored_variants(library, "Chalks");
  ASSERT_FALSE(chalks.empty());
  EXPECT_TRUE(has_variant(chalks, "Artist Chalk"));
  EXPECT_FALSE(has_variant(chalks, "My Chalk"));
  for (const StoredVariant& v : chalks) EXPECT_LT(v.id, 1024) << v.name << " is one of the library's own";

  // The next run finds Artist Chalk again, still current and still built in.
  ProgramRun again = run_program(run.folder, std::string(kNewChalkPicture) + kDeleteVariant + "answer 1\nidle\n" +
                                                 kCloseWithoutSaving);
  ASSERT_EQ(again.status, 0) << again.err << again.log;
  EXPECT_TRUE(has_text(again.log, "answer: alert 6: [OK] The built-in variant \xD2\x41rtist Chalk\xD3 cannot be changed."));
  chalks = stored_variants(library, "Chalks");
  EXPECT_TRUE(has_variant(chalks, "Artist Chalk"));
}

}  // namespace
