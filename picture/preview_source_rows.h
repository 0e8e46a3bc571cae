// The effect preview pane's source rows, read from pictures and floaters.
#pragma once

// Registers the pane's readers (start-up, and tests of the pane).
void register_preview_source_rows();
