// The menu command dispatcher: each menu choice (menu id in the high word,
// item in the low word) to the operation that owns it, the repeatable
// effect commands, the change of view scale and the switch of the current
// document.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"

struct PictureRecord;

enum : SInt16 {
  kAppleMenuId = 1,
  kFileMenuId = 20,
  kEditMenuId = 99,
  kEffectsMenuId = 10,
  kTonalMenuId = 11,
  kOrientationMenuId = 12,
  kSurfaceMenuId = 13,
  kFocusMenuId = 14,
  kEsotericaMenuId = 15,
  kBrushesMenuId = 16,
  kLibraryMoversMenuId = 17,
  kCanvasMenuId = 93,
  kWindowMenuId = 94,
  kStrokeMenuId = 9,
  kScaleMenuId = 7,
  kAcquireMenuId = 50,
  kExportMenuId = 51,
  kFirstFilterMenuId = 60,
  kLastFilterMenuId = 79,
  kPlaySessionMenuId = 133,
};

// A remembered command; menu -1 means none.
struct MenuCommand {
  SInt16 menu;
  SInt16 item;
};
extern MenuCommand last_effect_command;      // item 1 of the Effects menu repeats it
extern MenuCommand previous_effect_command;  // item 2

void dispatch_menu_command(SInt32 menuResult, SInt16 modifiers);
// A different pair becomes the last command and the last one moves to
// second place; the same pair again changes nothing.
void remember_last_command(SInt16 menu, SInt16 item);
// The Effects menu's items 1 and 2 take the texts of the remembered commands.
void update_repeat_items();
// Changes the current document's zoom level (-8..8), centred on the event's
// point when one is given, else on the window's centre.
void set_view_scale(SInt16 level, const EventRecord* event);
// Makes an open document the current one (nothing when it already is).
void make_document_current(PictureRecord* picture);

// Each menu's commands; the dispatcher does the closing work after them.
void apple_menu_command(SInt16 item);
void file_menu_command(SInt16 item, SInt16 modifiers);
void edit_menu_command(SInt16 item);
void effects_menu_command(SInt16 item, SInt16 modifiers);
void effect_submenu_command(SInt16 menu, SInt16 item, SInt16 modifiers);
void canvas_menu_command(SInt16 item);
void brushes_menu_command(SInt16 item);
void library_mover_command(SInt16 item);
void stroke_menu_command(SInt16 item);
void scale_menu_command(SInt16 item);
void window_menu_command(SInt16 item);
void plugin_menu_command(SInt16 menu, SInt16 item);

// Shared by the auto-painting commands: makes the selection rectangle the
// area that auto clone, the point-table clone and auto playback paint (the
// rendered-mask rectangle for an outline selection, and with
// `masked_floater_too` also for a floater with outlines); false when they
// cannot run (a group is current, or a floater where none is allowed).
Boolean auto_paint_area(PictureRecord* picture, Boolean floater_allowed, Boolean masked_floater_too);
// Redraws a changed picture rectangle in the current window and marks the
// picture changed (the auto-painting commands' ending).
void show_painted_rect(PictureRecord* picture, const Rect& dirty);
