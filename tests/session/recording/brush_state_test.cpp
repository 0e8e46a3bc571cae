// The brush-state record: only what differs from the stored variant, in
// the controls' own units, then the paper and the portfolio.
#include <cstring>

#include "brush/brush_library_state.h"
#include "brush/brush_settings.h"
#include "brush/brush_variant.h"
#include "brush/paper_grain.h"
#include "platform/base/bigendian.h"
#include "session/session_recording.h"
#include "session/session_recording.h"
#include "shell/framework/fixed_math.h"
#include "shell/framework/strings.h"
#include "tests/session/hooks/expected_bytes.h"
#include "tests/session/session_fixture.h"

namespace {

// Checks the bytes record_brush_state puts into a session stream against a brush library holding
// one stored variant. The fixture stores the live settings as that variant, so the two start out
// equal. A test then changes live fields or leaves them alone, records, and compares the whole
// stream as hex. The settings, names and library file number are globals, which the fixture must
// fill before the recorder runs.
ConstStringPtr P(const char* s) { return reinterpret_cast<ConstStringPtr>(s); }

class BrushStateTest : public SessionFileTest {
 protected:
  void SetUp() override {
    SessionFileTest::SetUp();
    init_brush_settings();
    // Set before the variant is written below, so that the stored copy holds the same values; a
    // field changed after that point is recorded as a difference.
    current_stroke_block.method = 4;
    current_stroke_block.penetration = 0x8000;
    current_stroke_block.resaturation = 0x1000;
    // The brush library: one variant, stored from the live settings.
    brush_path_ = vx_scratch_dir() + "/BRUSHES.BRS";
    ASSERT_EQ(vx_create_res_path(brush_path_), noErr);
    brush_library_file = vx_open_res_path(brush_path_, 3);
    ASSERT_GT(brush_library_file, 0);
    Handle rec = NewHandleClear(kVariantRecordSize);
    uint8_t* p = reinterpret_cast<uint8_t*>(*rec);
    write_dab_block(current_dab_block, 0, p);
    write_stroke_block(current_stroke_block, p);
    write_variant_name(P("\005Chalk"), p);
    // AddResource adds to the current resource file, here the library just opened, and the
    // Resource Manager then owns the handle, so it is not disposed of here.
    AddResource(rec, kVariantType, 1024, P("\004Pens"));
    UpdateResFile(brush_library_file);
    variant_ids[0] = 1024;
    variant_count = 1;
    current_variant = 1;
    copy_pstring(brush_library_name, P("\007LIB.BRS"), sizeof(Str63));
    copy_pstring(current_brush_name, P("\004Pens"), sizeof(Str63));
    copy_pstring(paper_library_name, P("\007PAP.PAP"), sizeof(Str63));
    copy_pstring(current_paper_name, P("\004Fine"), sizeof(Str63));
    paper_inverted = 1;
    paper_scale = 0x18000;
    // Makes the session file current again after the library was opened, so that the stream is
    // recorded there.
    UseResFile(ref_);
  }
  void TearDown() override {
    CloseResFile(brush_library_file);
    brush_library_file = -1;
    variant_count = 0;
    current_variant = 0;
    SessionFileTest::TearDown();
  }
  std::vector<UInt8> record() {
    begin_stream();
    record_brush_state();
    end_stream();
    return stream_bytes(0);
  }
  // The length counts the four header bytes and the padding: 0x18 is 24, or 4 + 8 + 6 + 6, as
  // "Pens" takes a count byte, four letters and a pad byte.
  std::vector<UInt8> head() { return Bytes().hex("04 00 00 18").s("LIB.BRS").s("Pens").s("Chalk").get(); }
  std::vector<UInt8> tail() {
    // After the paper names come the inverted flag, 1, and the scale as a four-byte value,
    // 0x00018000.
    return Bytes().hex("08 00 00 12").s("PAP.PAP").s("Fine").hex("06 04 00 06 00 01 05 07 00 08 00 01 80 00 66 00 00 06 00 00").get();
  }
  std::string brush_path_;
};

TEST_F(BrushStateTest, AnUnchangedVariantRecordsOnlyTheVariantPaperAndPortfolio) {
  EXPECT_EQ(hex_of(record()), hex_of(Bytes().raw(head()).raw(tail()).get()));
}

TEST_F(BrushStateTest, ChangedSettingsAreRecordedInTheControlsUnitsWithARebuild) {
  current_dab_block.max_size = 0x80000;      // sizes: the two log sliders, then build
  current_stroke_block.penetration = 0xC000;  // a slider
  current_stroke_block.resaturation = 0x3000; // a working copy: 0xFFFF minus the field
  current_stroke_block.stroke_flags |= kStrokeEdgeSoften;  // an option bit
  current_stroke_block.expression_size = 4;   // an expression pop-up
  // The sliders hold the midpoint of the two logarithms and half their distance, so changing the
  // maximum size alone changes both.
  Fixed mean = (fixed_log(current_dab_block.min_size) + fixed_log(0x80000)) / 2;
  Fixed spread = fixed_log(0x80000) - mean;
  std::vector<UInt8> want = Bytes()
                                .raw(head())
                                .hex("05 19 00 08").l(UInt32(mean))
                                .hex("05 1A 00 08").l(UInt32(spread))
                                .hex("06 21 00 06 00 00")           // build
                                .hex("06 27 00 06 00 01")           // edge soften
                                .hex("05 01 00 08 00 00 C0 00")     // penetration
                                .hex("06 13 00 06 00 04")           // size expression
                                .hex("05 0C 00 08 00 00 CF FF")     // resaturation working copy
                                .raw(tail())
                                .get();
  EXPECT_EQ(hex_of(record()), hex_of(want));
}

}  // namespace
