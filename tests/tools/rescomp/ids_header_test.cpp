#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/rescomp/compiler.h"
#include "tools/rescomp/ids_header.h"
#include "tools/rescomp/source_cursor.h"

namespace {

const std::string kFixtures = std::string(VX_SOURCE_DIR) + "/tests/tools/rescomp/fixtures/";

// The header of one or more sources, or the first error.
std::string header_of(const std::vector<std::string>& texts, std::string* error) {
  std::vector<RcResource> resources;
  error->clear();
  for (size_t i = 0; i < texts.size(); ++i)
    if (!rc_compile_text(texts[i], "t" + std::to_string(i + 1) + ".r", ".", &resources, error)) return "";
  std::string header;
  if (!rc_ids_header(resources, &header, error)) return "";
  return header;
}

TEST(RescompIdsTest, TheFixtureGivesTheExpectedHeader) {
  std::vector<RcResource> resources;
  std::string error, header, expected;
  ASSERT_TRUE(rc_compile_source(kFixtures + "named_ids.r", &resources, &error)) << error;
  ASSERT_TRUE(rc_ids_header(resources, &header, &error)) << error;
  ASSERT_TRUE(rc_read_file(kFixtures + "named_ids_expected.txt", &expected));
  EXPECT_EQ(header, expected);
}

TEST(RescompIdsTest, ASymbolIsNotStored) {
  std::string error;
  std::vector<RcResource> plain, named;
  ASSERT_TRUE(rc_compile_text("resource 'STR#' 1 \"M\" purgeable { item 2 \"a\" \"b\" }", "a.r", ".", &plain, &error));
  ASSERT_TRUE(rc_compile_text("resource 'STR#' 1 \"M\" symbol m purgeable { item 2 symbol x \"a\" symbol y \"b\" }",
                              "b.r", ".", &named, &error))
      << error;
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].data, plain[0].data);
  EXPECT_EQ(named[0].name, plain[0].name);
  EXPECT_EQ(named[0].attrs, plain[0].attrs);
}

struct FaultCase {
  std::vector<std::string> sources;
  const char* error;  // the start of the message
};

TEST(RescompIdsTest, FaultsNameTheFileAndLine) {
  const FaultCase cases[] = {
      {{"resource 'ALRT' 1 symbol a { rect 0 0 1 1 }\n\nresource 'ALRT' 2 symbol a { rect 0 0 1 1 }"},
       "t1.r:3: the symbol alert::a is given twice (first at t1.r:1)"},
      {{"resource 'DLOG' 1 symbol a { rect 0 0 1 1 }", "\nresource 'DLOG' 2 symbol a { rect 0 0 1 1 }"},
       "t2.r:2: the symbol dialog::a is given twice (first at t1.r:1)"},
      {{"resource 'STR#' 1 symbol m {\n item 1 symbol x \"a\"\n item 2 symbol x \"b\" }"},
       "t1.r:3: the symbol m::x is given twice (first at t1.r:2)"},
      {{"resource 'STR#' 1 symbol m { }", "resource 'STR#' 2 symbol m { }"},
       "t2.r:1: the symbol string_list::m is given twice"},
      {{"resource 'STR#' 1 {\n symbol x \"a\" }"}, "t1.r:2: items are named only in a string list that has a symbol"},
      {{"resource 'STR#' 1 symbol alert { symbol x \"a\" }"}, "t1.r:1: a string list with named items may not be"},
      {{"resource 'MENU' 1 symbol m { title \"F\" }"}, "t1.r:1: symbols are given only to"},
      {{"resource 'ALRT' 1 symbol Save { rect 0 0 1 1 }"}, "t1.r:1: the symbol Save is not a lower-case name"},
      {{"resource 'ALRT' 1 symbol delete { rect 0 0 1 1 }"}, "t1.r:1: the symbol delete is not"},
      {{"resource 'ALRT' 1 symbol a symbol b { rect 0 0 1 1 }"}, "t1.r:1: a resource has one symbol"},
      {{"resource 'ALRT' 1 symbol \"a\" { }"}, "t1.r:1: a name like out_of_memory is needed after symbol"},
  };
  for (const FaultCase& c : cases) {
    std::string error;
    EXPECT_EQ(header_of(c.sources, &error), "") << c.sources[0];
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST(RescompIdsTest, SameNamesInDifferentGroupsAreAllowed) {
  std::string error;
  std::string h = header_of({"resource 'ALRT' 6 symbol message { rect 0 0 1 1 }\n"
                             "resource 'STR#' 1 symbol message { item 6 symbol message \"m\" }"},
                            &error);
  EXPECT_EQ(error, "");
  EXPECT_NE(h.find("namespace alert {\ninline constexpr std::int16_t message = 6;"), std::string::npos);
  EXPECT_NE(h.find("namespace message {\ninline constexpr std::int16_t message = 6;"), std::string::npos);
}

}  // namespace
