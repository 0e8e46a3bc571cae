// The open paper library: opening one, naming and saving papers.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/wm/windows.h"

constexpr OSType kPaperLibraryType = FOURCC("QVPP");

// Opens the library read-write. Not openable: message 14 with the name as
// ^0; neither grey nor colour papers in it: message 143. Either way the
// previous library stays and the answer is false. The caller rebuilds the palette.
Boolean open_paper_library(ConstStringPtr file_name, SInt16 volume);

// The blend width Capture Paper proposes: 16 at start, then the last confirmed one.
extern SInt16 capture_blend_width;

// Dialog 98: the name (cut to 32 characters) and the blend width (0..100, whole).
Boolean ask_paper_name(StringPtr name, SInt16* blend_width);
// Draws the blend width slider of dialog 98.
void GT_DRAW_ITEM_PROC(WindowPtr dialog, SInt16 item);
// Stores a grey paper record under `name` (alert 97 before replacing) and
// rebuilds the palette on it. The record is consumed.
void save_paper(Handle record, ConstStringPtr name);
