// Window objects: the record behind every window but modal dialogs, whose
// method fields the main event loop calls. A class is a set of class bits
// and methods written by its initialiser after its parent's.
#pragma once
#include "platform/base/mactypes.h"
#include "platform/events/events.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/wm/windows.h"
#include "shell/framework/lists.h"

struct PictureRecord;
struct WindowObject;

// Class bits.
enum : UInt32 {
  kClassList = 0x1,
  kClassWindow = 0x2,
  kClassPalette = 0x4,
  kClassDocument = 0x8,
  kClassDialogPalette = 0x10,
  kClassBrushPalette = 0x20,
  kClassPaintBucketPalette = 0x40,
  kClassColourPalette = 0x80,
  kClassExpressionPalette = 0x100,
  kClassToolPalette = 0x200,
  kClassPaperPalette = 0x400,
  kClassBrushSizePalette = 0x800,
  kClassBrushControlsPalette = 0x1000,
  kClassFrisketPalette = 0x2000,
  kClassIconWindow = 0x4000,
  kClassSampleStrokePad = 0x8000,
  kClassLooksPalette = 0x10000,
  kClassColourSetWindow = 0x20000,
  kClassFloaterListPalette = 0x40000,
  kClassFloaterLibraryPalette = 0x80000,
};

struct WindowObject {
  ListHead links;  // in window_object_list
  UInt32 class_bits;
  // List methods (the object argument is not used).
  void (*insert_after)(WindowObject* self, ListHead* node, ListHead* added);
  void (*unlink)(WindowObject* self, ListHead* node);
  void (*init_list)(WindowObject* self, ListHead* head);
  Boolean (*is_empty)(WindowObject* self, ListHead* head);
  SInt16 (*count)(WindowObject* self, ListHead* head);
  WindowPtr window;
  intptr_t saved_ref_con;
  Boolean shown;
  Boolean wants_idle;
  // The thirteen window methods.
  void (*attach)(WindowObject* self, WindowPtr window);
  void (*dispose)(WindowObject* self);
  SInt16 (*idle)(WindowObject* self, EventRecord* event);
  void (*update)(WindowObject* self, EventRecord* event);
  void (*activate)(WindowObject* self, EventRecord* event);
  void (*click)(WindowObject* self, EventRecord* event, Point local);
  void (*mouse_up)(WindowObject* self, EventRecord* event);
  void (*adjust_cursor)(WindowObject* self, EventRecord* event, Point local);
  SInt16 (*mouse_region)(WindowObject* self, Point local, Boolean underMouse, RgnHandle region);
  Boolean (*close)(WindowObject* self);
  void (*drag)(WindowObject* self, EventRecord* event);
  void (*grow)(WindowObject* self, EventRecord* event);
  void (*zoom)(WindowObject* self, Boolean zoomOut);
  // Documents.
  PictureRecord* picture;
  // Palettes.
  SInt16 window_item;
  Boolean open;
  void (*set_shown)(WindowObject* self, Boolean shown);
  void (*show)(WindowObject* self);
  // Dialog palettes.
  void (*item_hit)(WindowObject* self, SInt16 item, EventRecord* event);
};

extern ListHead* window_object_list;
extern WindowObject* mouse_down_object;
extern Boolean palettes_hidden;
extern Rect drag_bounds;

// Makes window_object_list an empty list (start-up).
void init_window_object_list();
// Clears the class bits and runs the initialiser of the class with this bit.
void init_window_object(WindowObject* object, UInt32 classBit);
Boolean has_class_bit(const WindowObject* object, UInt32 bits);
WindowObject* window_object_of(WindowPtr window);
Boolean is_document_object(WindowPtr window);
Boolean is_palette_object(WindowPtr window);
WindowPtr last_front_palette();
WindowPtr front_document_window();
Cursor* get_cursor_resource(SInt16 cursorID);

// Class initialisers that other modules extend.
using WindowClassInit = void (*)(WindowObject* object);
// Registers the initialiser of a class built outside this module (documents,
// palettes of other subsystems); it must run its parent's first.
void register_window_class(UInt32 classBit, WindowClassInit init);
void init_window_class(WindowObject* o);         // 0x2
void init_palette_class(WindowObject* o);        // 0x4
void init_dialog_palette_class(WindowObject* o); // 0x10

// User-item procedure of pop-up items in palette dialogs.
void POPUP_WINDOID_UPDATE(WindowPtr dialog, SInt16 item);

// The defaults, for classes that keep some of them.
void window_object_attach(WindowObject* self, WindowPtr window);
void window_object_detach(WindowObject* self);
