// The paper palette taking clicks while an effect dialog that reads the
// paper is open.
#pragma once

// Registers the palette with the effect dialogs' event routing (start-up).
void register_paper_effect_clicks();
