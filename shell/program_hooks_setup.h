// Start-up registers the routines that the lower folders' hooks call: the
// shell's menus, tools, document windows and palettes, and the selection's
// outline drawing; and every folder's tool entries in the tool table.
#pragma once

void register_program_hooks();
