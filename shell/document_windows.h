// Document windows: the open documents and the current one, making a new
// picture and its window, closing with the save question, and the methods
// of the document window class (clicks reaching the current tool through
// the interaction modes, idle, mouse-up, update, activation, cursor, mouse
// region, keys).
#pragma once
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "picture/picture_globals.h"

struct PictureRecord;
struct WindowObject;

constexpr SInt16 kOpenDocumentLimit = 32;
constexpr UInt32 kCanvasSurroundGrey = 0x606060;

extern PictureRecord* open_document_table[kOpenDocumentLimit];  // in opening order

// Makes the document class (0x8) known to init_window_object; done by the
// first open too.
void register_document_window_class();

void create_new_picture(SInt16 width, SInt16 height, double resolution, SInt16 width_unit, SInt16 height_unit,
                        SInt16 resolution_unit, UInt32 paper_colour);
// False when the window could not be made; the picture is disposed then.
Boolean open_document_window(PictureRecord* picture);
// Closes the document of the window (the current one when none), asking to
// save; false when there is none or the user cancelled.
Boolean close_document_window(WindowPtr window);
void handle_document_key(EventRecord* event);
// True while a tool interaction other than hand scrolling runs (document
// updates wait for it).
Boolean interaction_in_progress(WindowPtr window = nullptr);
void finish_tool_interaction();
// Fills a rectangle selection with the paper colour (undoable) and ends it.
void clear_selection_to_paper(PictureRecord* picture);
// The current document becomes the one of `window` (activation and drag),
// the same switch as the Window menu's (make_document_current).
void switch_to_document(WindowPtr window);
void document_change_refresh();
// The frame around the canvas (the window frame module draws it).
void draw_document_window_frame(WindowPtr window);

void document_click(WindowObject* object, EventRecord* event, Point local);
SInt16 document_idle(WindowObject* object, EventRecord* event);
void document_mouse_up(WindowObject* object, EventRecord* event);
void document_update(WindowObject* object, EventRecord* event);
void document_activate(WindowObject* object, EventRecord* event);
void document_adjust_cursor(WindowObject* object, EventRecord* event, Point local);
SInt16 document_mouse_region(WindowObject* object, Point local, Boolean inside, RgnHandle region);
Boolean document_close(WindowObject* object);
