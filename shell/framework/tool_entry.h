// The tools as the document window sees them. Each tool's folder defines its
// entry beside the tool's own code and start-up registers it here; the
// document window looks the current tool up instead of knowing every tool.
// A tool built later adds one entry.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"

struct PictureRecord;

// The interaction modes in the order the document's idle and mouse-up try
// them: the first active one gets the event. The order is fixed whatever
// order the entries are registered in.
enum : SInt16 {
  kModeScrollDrag = 0,
  kModeDropper,
  kModeBrushStroke,
  kModeSelectionDrag,
  kModeFloaterDrag,
  kModeFreehandOutline,
  kModePolygonLasso,
  kModeReshapeStroke,
  kModeOutlineMarquee,
  kModeOutlineSkew,
  kModeOutlineMove,
  kModeOutlineRotate,
  kModeOutlineScale,
  kModePaintBucketDrag,
  kInteractionModeCount,
};

// An interaction a tool's mouse-down starts: it runs while its flag is up,
// continued on each idle call while the button is down and ended by the
// mouse-up.
struct InteractionMode {
  SInt16 order;  // its place among the modes above
  bool (*active)();
  void (*track)(const EventRecord* event);
  void (*release)(const EventRecord* event);
};

// What a click in the canvas of a document that is not the current one does.
enum class OtherDocumentClick : UInt8 {
  kMakeCurrent,       // brings the document forward
  kDropperOnCommand,  // Command alone picks a colour there, else as above
  kDropper,           // picks a colour there
};

struct ToolEntry {
  SInt16 tool;  // its number in the tool palette
  // A click in the current picture's canvas: `event` as the loop got it,
  // `at` the same with its point in window coordinates. Answers whether the
  // document wants idle calls (an interaction has started).
  bool (*mouse_down)(const EventRecord* event, const EventRecord* at, PictureRecord* picture);
  // The cursor over the current picture's canvas at window point `local`.
  void (*cursor)(const EventRecord* event, Point local, PictureRecord* picture);
  // The interactions its clicks start (none for a tool that acts at once).
  const InteractionMode* modes;
  SInt16 mode_count;
  // A Command click (Command alone) is the dropper's, and so is the cursor.
  bool command_picks_color;
  OtherDocumentClick other_document;
};

// Puts `entry` (which must outlive the table) in its tool's slot, replacing
// what was there, and its modes in their places.
void register_tool_entry(const ToolEntry* entry);
// The entry of tool number `tool`; null while none is registered.
const ToolEntry* tool_entry(SInt16 tool);
// The mode registered at place `order` (0..kInteractionModeCount-1); null
// while no entry holds it.
const InteractionMode* interaction_mode(SInt16 order);

// The modifiers the tools read: Command or Shift held without the other.
inline bool command_alone(const EventRecord* e) { return (e->modifiers & (cmdKey | shiftKey)) == cmdKey; }
inline bool shift_alone(const EventRecord* e) { return (e->modifiers & (cmdKey | shiftKey)) == shiftKey; }
