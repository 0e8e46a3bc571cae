/*
 * Ties the members of PaperHeader to their byte offsets in the stored record, with limits on the
 * two sizes and the grain offset, in a table that needs no start-up code.
 */
#include "shell/framework/paper_header_fields.h"

#include <limits>

namespace {

using P = PaperHeader;
constexpr int64_t kMax32 = std::numeric_limits<SInt32>::max();

constexpr Field kFields[] = {
    field<&P::kind>("kind", 0),
    field<&P::width>("width", 2).in(0, 0x7FFF),
    field<&P::height>("height", 4).in(0, 0x7FFF),
    field<&P::word6>("word6", 6),
    field<&P::word8>("word8", 8),
    field<&P::resolution>("resolution", 10),
    field<&P::long14>("long14", 14),
    field<&P::grain_offset>("grain_offset", 18).in(kPaperHeaderSize, kMax32),
};

}  // namespace

constinit const RecordFields<PaperHeader> kPaperHeaderFields{kFields};
