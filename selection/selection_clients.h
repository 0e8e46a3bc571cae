// The selection's answers to the picture model: outline drawing, the
// frisket modes and the mask made from outlines.
#pragma once

// Registers them (start-up, and tests that use them).
void register_selection_clients();
