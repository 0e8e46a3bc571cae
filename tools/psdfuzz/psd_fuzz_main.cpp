// Fuzzes the Photoshop reader (data form) and its size probe.
#include "platform/base/mactypes.h"
struct FSSpec;
struct PictureRecord;
PictureRecord* read_psd_file(const FSSpec* file, Boolean replace, Boolean data_form);
void probe_psd_file(SInt16 refNum, const FSSpec* file, Boolean resource_form, SInt16* height, SInt16* width);
namespace {
PictureRecord* read_data_form(const FSSpec* file, Boolean replace) { return read_psd_file(file, replace, true); }
void probe_data_form(SInt16 ref, SInt16* h, SInt16* w) { probe_psd_file(ref, nullptr, false, h, w); }
}  // namespace
#define VX_FUZZ_READER read_data_form
#define VX_FUZZ_PROBE probe_data_form
#include "tools/format_fuzz_harness.h"
