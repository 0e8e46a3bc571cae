// The Dialog Manager: dialogs made from 'DLOG' and 'DITL' resources (or
// from an item list in memory), their items (controls, static and edit
// text, icons, pictures, user items drawn by the program's procedures),
// modal dialogs run on the event queue, modeless dialog events, and alerts
// from 'ALRT' resources with their stages.
//
// Headless, every modal dialog and alert takes its answer (an item number,
// a button's title, or cancel) from the host's answer queue; the answer
// `manual` runs it on the event queue so the script's own clicks and keys
// answer it. Nothing to answer with is recorded and answered as Cancel.
#pragma once
#include <cstdint>

#include "platform/base/mactypes.h"
#include "platform/controls/controls.h"
#include "platform/quickdraw/qdtypes.h"
#include "platform/textedit/textedit.h"
#include "platform/wm/windows.h"

struct EventRecord;

using DialogPtr = WindowPtr;

// Item types (the disable bit is added to any of them).
enum : SInt16 {
  userItem = 0,
  helpItem = 1,
  ctrlItem = 4,
  btnCtrl = 0,
  chkCtrl = 1,
  radCtrl = 2,
  resCtrl = 3,
  statText = 8,
  editText = 16,
  iconItem = 32,
  picItem = 64,
  itemDisable = 128,
};

// Alert icons and the usual OK/Cancel item numbers.
enum : SInt16 { stopIcon = 0, noteIcon = 1, cautionIcon = 2, ok = 1, cancel = 2 };

// An item as the dialog keeps it in memory.
struct DialogItem {
  Handle handle = nullptr;  // control, text, resource, or a user item's procedure
  Rect rect{};
  UInt8 type = 0;
  SInt16 resID = 0;         // icons, pictures and resource controls
};

struct DialogRecord {
  WindowRecord window;
  Handle items = nullptr;       // SInt16 count, then DialogItem entries
  TEHandle textH = nullptr;     // shared by the edit text items, holding the active one's text
  SInt16 editField = -1;        // item number - 1 of the active edit text, -1 none
  SInt16 editOpen = 0;
  SInt16 aDefItem = 1;

  // The stand-in's own.
  SInt16 vxResID = 0;           // 'DLOG' or 'ALRT' id (0: made from memory)
  SInt16 vxCancelItem = 0;      // the item Escape and Command-period choose (0: none)
  bool vxIsAlert = false;
  bool vxInteractive = false;   // a person or the script's clicks answer it
  bool vxOwnsStorage = false;
  bool vxLogged = false;        // its first showing was logged
};
using DialogPeek = DialogRecord*;
inline DialogPeek vx_dialog_peek(DialogPtr d) { return reinterpret_cast<DialogPeek>(d); }

using UserItemProcPtr = void (*)(WindowPtr theWindow, SInt16 itemNo);
using ModalFilterProcPtr = Boolean (*)(DialogPtr theDialog, EventRecord* theEvent, SInt16* itemHit);

// ---- making and disposing
// Start-up: the ParamText texts are emptied and the alert stage reset.
void InitDialogs(void* resumeProc);
DialogPtr GetNewDialog(SInt16 dialogID, void* dStorage, WindowPtr behind);
// `items` holds an item list in the stored 'DITL' form; the dialog takes it over.
DialogPtr NewDialog(void* dStorage, const Rect* boundsRect, ConstStringPtr title, Boolean visible, SInt16 procID,
                    WindowPtr behind, Boolean goAwayFlag, intptr_t refCon, Handle items);
void CloseDialog(DialogPtr theDialog);
void DisposDialog(DialogPtr theDialog);
inline void DisposeDialog(DialogPtr d) { DisposDialog(d); }
bool vx_is_dialog(WindowPtr w);

// ---- drawing
void DrawDialog(DialogPtr theDialog);
void UpdtDialog(DialogPtr theDialog, RgnHandle updateRgn);

// ---- items
SInt16 vx_count_ditems(DialogPtr theDialog);
void GetDItem(DialogPtr theDialog, SInt16 itemNo, SInt16* itemType, Handle* item, Rect* box);
void SetDItem(DialogPtr theDialog, SInt16 itemNo, SInt16 itemType, Handle item, const Rect* box);
inline void SetDialogItem(DialogPtr d, SInt16 n, SInt16 t, Handle h, const Rect* r) { SetDItem(d, n, t, h, r); }
inline void GetDialogItem(DialogPtr d, SInt16 n, SInt16* t, Handle* h, Rect* r) { GetDItem(d, n, t, h, r); }
// A user item's procedure is stored as its handle.
inline Handle vx_user_item_handle(UserItemProcPtr proc) { return reinterpret_cast<Handle>(proc); }
void HideDItem(DialogPtr theDialog, SInt16 itemNo);
void ShowDItem(DialogPtr theDialog, SInt16 itemNo);
void GetIText(Handle item, StringPtr text);
void SetIText(Handle item, ConstStringPtr text);
void SelIText(DialogPtr theDialog, SInt16 itemNo, SInt16 strtSel, SInt16 endSel);
// Substitutes ^0 to ^3 in static texts drawn from now on; nullptr is an empty text.
void ParamText(ConstStringPtr param0, ConstStringPtr param1, ConstStringPtr param2, ConstStringPtr param3);
// The number of the item at a local point (0: none).
SInt16 FindDItem(DialogPtr theDialog, Point thePt);

// ---- events
void ModalDialog(ModalFilterProcPtr filterProc, SInt16* itemHit);
Boolean IsDialogEvent(const EventRecord* theEvent);
Boolean DialogSelect(const EventRecord* theEvent, DialogPtr* theDialog, SInt16* itemHit);
void DlgCut(DialogPtr theDialog);
void DlgCopy(DialogPtr theDialog);
void DlgPaste(DialogPtr theDialog);
void DlgDelete(DialogPtr theDialog);

// True while a modal dialog or alert runs its loop: windows behind it are
// painted from their window procedures then.
bool vx_modal_loop_running();

// ---- alerts: the item hit, or -1 when the stage shows no alert
SInt16 Alert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 StopAlert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 NoteAlert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 CautionAlert(SInt16 alertID, ModalFilterProcPtr filterProc);
SInt16 GetAlrtStage();
void ResetAlrtStage();

// ---- stand-in and tests
// The static text of an item with ^0..^3 substituted (what is drawn).
void vx_dialog_item_text(DialogPtr theDialog, SInt16 itemNo, StringPtr text);
// The text a headless dialog or alert is logged and asked with: "dialog 21: ..." / "alert 6: ...".
void vx_forget_dialogs();  // tests: every dialog record is forgotten (after vx_wm_reset)
