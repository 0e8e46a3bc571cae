/*
 * Ties the members of PreferenceRecord to their byte offsets in the stored record, and adds the
 * ranges used for repair and the exceptions to byte-order conversion.
 */
#include "shell/framework/preference_fields.h"

namespace {

using P = PreferenceRecord;

// The offsets are the stored format: moving one makes existing records decode into the wrong
// members.
constexpr Field kFields[] = {
    field<&P::version>("version", 0),
    field<&P::flags>("flags", 1),
    field<&P::cursor_choice>("cursor_choice", 2).in(1, 33).out_of_range_becomes(1),
    field<&P::startup_paper_library>("startup_paper_library", 4),
    field<&P::preference_options>("preference_options", 68).kept_in_machine_order(),
    field<&P::reserved>("reserved", 70),
    field<&P::temporary_volume_name>("temporary_volume_name", 132),
    field<&P::startup_brush_library>("startup_brush_library", 164),
    field<&P::startup_frisket_library>("startup_frisket_library", 228),
    field<&P::startup_portfolio>("startup_portfolio", 292),
    field<&P::startup_color_set>("startup_color_set", 356),
    field<&P::selection_margin>("selection_margin", 420).in(0, kMaxSelectionMargin).kept_in_machine_order(),
};

}  // namespace

constinit const RecordFields<PreferenceRecord> kPreferenceRecordFields{kFields};
