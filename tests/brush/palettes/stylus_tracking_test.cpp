// The stylus tracking dialog: the values a test stroke proposes, and through
// the real program a pen stroke in its test area that OK makes effective and
// Cancel forgets.
#include "brush/stylus_tracking_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_scenario.h"

namespace {

constexpr Fixed kOne = 0x10000;

StylusStrokeStats stats_of(std::initializer_list<std::pair<double, double>> samples) {
  StylusStrokeStats s;
  for (const auto& [speed, pressure] : samples) add_stylus_sample(&s, Fixed(speed * kOne), Fixed(pressure * kOne));
  return s;
}

TEST(StylusProposal, MaximaBecomeScalesAndMeansMapToOneHalf) {
  // Speeds 10 and 30 (mean 20 of 40 at most would be half) and pressures
  // whose mean is half the highest.
  const StylusProposal p = propose_stylus_values(stats_of({{10, 0.25}, {30, 0.75}, {40, 1.0}, {0, 0.0}}));
  ASSERT_TRUE(p.velocity);
  ASSERT_TRUE(p.pressure);
  EXPECT_EQ(p.velocity_scale, 40 * kOne);
  EXPECT_EQ(p.velocity_power, 0x10000);  // mean 20 of 40: ln 0.5 / ln 0.5
  EXPECT_EQ(p.pressure_sensitivity, kOne);
  EXPECT_EQ(p.pressure_power, 0x10000);
}

TEST(StylusProposal, OneSampleOrAConstantSpeedProposesNothingForThatSide) {
  EXPECT_FALSE(propose_stylus_values(stats_of({{12, 0.5}})).velocity);
  EXPECT_FALSE(propose_stylus_values(stats_of({{12, 0.5}})).pressure);
  EXPECT_FALSE(propose_stylus_values(StylusStrokeStats{}).velocity);
  const StylusProposal p = propose_stylus_values(stats_of({{12, 0.2}, {12, 0.8}}));
  EXPECT_FALSE(p.velocity);
  EXPECT_TRUE(p.pressure);
}

TEST(StylusProposal, APowerBeyondFourIsLimitedBeforeItBecomesFixed) {
  // The mean just below the maximum: ln(mean / max) near 0, the power huge.
  const StylusProposal p = propose_stylus_values(stats_of({{100, 1.0}, {99.9999, 0.99999}}));
  ASSERT_TRUE(p.velocity);
  EXPECT_EQ(p.velocity_power, 4 * kOne);
  EXPECT_EQ(p.pressure_power, 4 * kOne);
  // All the way to the other side.
  const StylusProposal q = propose_stylus_values(stats_of({{1000, 1.0}, {0.00001, 0.0}}));
  EXPECT_GE(q.velocity_power, 0);
  EXPECT_LE(q.velocity_power, 4 * kOne);
}

// The dialog's slider area as grey levels of its value texts.
std::string value_texts(const std::string& png) {
  std::string points;
  for (int y = 423; y <= 491; y += 4)
    for (int x = 640; x <= 664; x += 2) points += (points.empty() ? "" : ", ") + std::string("(") +
                                                   std::to_string(x) + ", " + std::to_string(y) + ")";
  return screen_colours(png, points);
}

TEST(StylusTrackingRun, APenStrokeProposesValuesThatOkKeepsAndCancelForgets) {
  const std::string open = "menu Canvas Stylus Tracking\nanswer manual\nidle\n";
  const std::string pen =
      "pen 420 250 0.1\npen 440 252 0.2\npen 470 256 0.3\npen 510 262 0.5\npen 560 270 0.7\npen 600 275 0.9\n"
      "pen 620 278 1.0\npen-up\nidle\n";
  const std::string script = "idle\n" + open + "shot before.png\n" + pen + "shot proposed.png\nclick 536 509\nidle\n" +
                             open + "shot cancelled.png\n" + pen + "key return\nidle\n" + open +
                             "shot kept.png\nclick 536 509\nidle\nmenu File Quit\n";
  ProgramRun run = run_fresh_program(script);
  ASSERT_EQ(run.status, 0) << run.err << run.log;
  const std::string before = value_texts(run.folder + "/before.png");
  ASSERT_FALSE(before.empty());
  const std::string proposed = value_texts(run.folder + "/proposed.png");
  EXPECT_NE(proposed, before) << "the test stroke proposed nothing";
  EXPECT_EQ(value_texts(run.folder + "/cancelled.png"), before) << "Cancel kept the proposal";
  EXPECT_EQ(value_texts(run.folder + "/kept.png"), proposed) << "OK did not keep the proposal";
}

}  // namespace
