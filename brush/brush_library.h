// The open brush library: opening one, finding a brush and variant by name,
// saving a brush icon and deleting a variant.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/quickdraw/qdtypes.h"

constexpr OSType kBrushLibraryType = FOURCC("QVPB");
constexpr OSType kBrushIconType = FOURCC("PICT");
constexpr SInt16 kFirstUserBrushIconId = 32;
constexpr SInt16 kBrushIconHeight = 64;
constexpr SInt16 kBrushIconWidth = 65;

// Opens the library read-write. Not openable: message 117 with the name as
// ^0; without variant records: message 143. Either way the previous library
// stays open and the answer is false.
Boolean open_brush_library(ConstStringPtr file_name, SInt16 volume);

// Makes the named brush and variant current (icon windows, playback). A
// library name equal to the portable default name stands for the default
// file. False when the library, the brush or the variant was not found
// (the previous library, the first brush, the first variant are used).
Boolean select_brush_by_names(ConstStringPtr library_name, ConstStringPtr brush_name, ConstStringPtr variant_name);

// Removes the current variant after asking (alert 31).
void delete_variant(ConstStringPtr variant_name);
// Stores an icon of the current picture's selection as the brush `name`,
// replacing a same-named icon after asking (alert 8).
void save_brush(ConstStringPtr brush_name);
// A 64 x 65 icon sampled from the current picture's selection rectangle.
PicHandle capture_brush_icon();

// Name dialogs: dialog 7 (brush and variant names) and dialog 27 (item
// names); OK answers the name cut to 32 characters.
Boolean ask_variant_name(StringPtr name);
Boolean ask_item_name(StringPtr name);
