// The name box (item 3) of the dialogs that name brushes, variants and papers.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"

// Puts the proposed name into the box, selected; answers the box's handle.
Handle show_name_field(DialogPtr dialog, ConstStringPtr name);
// The typed name, cut to 32 characters.
void read_name_field(Handle field, StringPtr name);
