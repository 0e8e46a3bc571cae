// Resources of a file a program run wrote, as an outside reader (fontTools)
// finds them stored.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/resources/res_test_support.h"

// The bytes of the resource "TYPE id" names; empty when the file has none.
inline std::string stored_resource(const std::string& file, const std::string& type_and_id) {
  const std::string listing = fonttools_listing(file);
  EXPECT_EQ(listing.rfind("ERROR", 0), std::string::npos) << listing;
  for (size_t at = 0; at < listing.size();) {
    const size_t end = listing.find('\n', at);
    const std::string line = listing.substr(at, end - at);
    if (line.rfind(type_and_id + " ", 0) == 0) {
      const std::string hex = line.substr(line.rfind(' ') + 1);
      std::string out;
      for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
      return out;
    }
    at = end == std::string::npos ? listing.size() : end + 1;
  }
  return {};
}
