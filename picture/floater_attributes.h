// A floater's opacity, feather, masking, name, position and composite
// method. Each setter checks the value it is given (session playback hands
// them values read from a file) and answers false, changing nothing, when
// the value is outside its range.
#pragma once
#include "platform/base/mactypes.h"

struct PictureRecord;

constexpr SInt16 kCompositeMethods = 6;  // methods 0..5
// Floater bounds are kept within this range on both axes.
constexpr SInt16 kFloaterCoordinateLimit = 32000;

// Masking choices 1..3 pass through a code 0..2 (choice - 1).
void masking_flags_from_choice(SInt16 code, Boolean* on, Boolean* sense);
SInt16 masking_choice_from_flags(Boolean on, Boolean sense);
// The floater's pairs as the palette's pop-ups show them (1..3).
SInt16 item_masking_choice(const PictureRecord* floater);
SInt16 background_masking_choice(const PictureRecord* floater);

Boolean set_floater_opacity(PictureRecord* floater, Fixed opacity);  // 0..1.0
// Above the floater's feather limit: stop alert 127 names the limit, which is used.
Boolean set_floater_feather(PictureRecord* floater, Fixed radius);
void restore_floater_frisket(PictureRecord* floater);
Boolean set_floater_item_masking(PictureRecord* floater, SInt16 choice);
Boolean set_floater_background_masking(PictureRecord* floater, SInt16 choice);
// The current floater's name, its move by (dh, dv) and its composite method.
Boolean set_floater_name_and_options(ConstStringPtr name, SInt16 dv, SInt16 dh, SInt16 method);
