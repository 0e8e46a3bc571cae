// The program's own types compiled from source and read back through the
// Resource Manager with the program's byte-swap callback installed.
#include <gtest/gtest.h>

#include "platform/base/bigendian.h"
#include "shell/framework/resource_byte_order.h"
#include "tests/platform/resources/res_test_support.h"
#include "tests/support/scratch.h"
#include "tools/rescomp/compiler.h"

namespace {

TEST(ProgramTypesTest, RecordsComeOutInMachineOrderAndByteTablesAsWritten) {
  std::string dir = vx_scratch_dir();
  std::vector<RcResource> r;
  std::string err;
  ASSERT_TRUE(rc_compile_text(
      "resource 'DTAB' 1 { bytes_wordswapped 0 1 2 3 4 5 6 }\n"
      "resource 'nrct' 0 { rect 1 2 3 4 }\n"
      "resource 'NEWP' 0 { fixed 640.0 fixed 480.0 word 1 word 2 fixed 72.0 word 0 long 0x00FFFFFF }\n",
      "own.r", dir, &r, &err))
      << err;
  ASSERT_TRUE(rc_write_resource_file(dir + "/own.rsr", r, &err)) << err;
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  SInt16 ref = vx_open_res_path(dir + "/own.rsr", 1);
  ASSERT_GT(ref, 0);
  Handle dtab = Get1Resource(FOURCC("DTAB"), 1);
  ASSERT_NE(dtab, nullptr);
  EXPECT_EQ(bytes_of(dtab), std::string("\x00\x01\x02\x03\x04\x05\x06", 7));
  Handle nrct = Get1Resource(FOURCC("nrct"), 0);
  EXPECT_EQ(get_le16(*nrct), 1);  // the count, then the rectangle, in machine order
  EXPECT_EQ(get_le16(*nrct + 2), 1);
  EXPECT_EQ(get_le16(*nrct + 8), 4);
  Handle newp = Get1Resource(FOURCC("NEWP"), 0);
  EXPECT_EQ(get_le32(*newp), 640u << 16);
  EXPECT_EQ(get_le16(*newp + 10), 2);
  EXPECT_EQ(get_le32(*newp + 18), 0x00FFFFFFu);
  CloseResFile(ref);
  vx_res_set_swap_hook(nullptr, nullptr);
}

TEST(ProgramTypesTest, BuiltDensityTablesReadInMachineOrder) {
  vx_res_set_swap_hook(own_resource_type_list, MYAPPBYTESWAP);
  SInt16 ref = vx_open_res_path(std::string(VX_PROGRAM_DIR) + "/VELMORIX.RSR", 1);
  ASSERT_GT(ref, 0);
  Handle log = Get1Resource(FOURCC("DTAB"), 1);
  Handle exp = Get1Resource(FOURCC("DTAB"), 2);
  ASSERT_NE(log, nullptr);
  ASSERT_NE(exp, nullptr);
  ASSERT_EQ(GetHandleSize(log), 512);
  ASSERT_EQ(GetHandleSize(exp), 10240);
  const SInt16* words = reinterpret_cast<const SInt16*>(*log);
  EXPECT_EQ(words[0], 2048);
  EXPECT_EQ(words[255], 0);
  EXPECT_EQ(words[127], 256);  // one doubling of density per 256
  const UInt8* bytes = reinterpret_cast<const UInt8*>(*exp);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[1], 254);
  EXPECT_EQ(bytes[256], 127);
  EXPECT_EQ(bytes[10239], 0);
  CloseResFile(ref);
  vx_res_set_swap_hook(nullptr, nullptr);
}

}  // namespace
