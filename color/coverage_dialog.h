// The modeless dialog shared by colour overlay, dye concentration and the
// three-colour screen: a preview, one or two sliders, the `using` pop-up
// with its unavailable sources dimmed, and the effect's own items.
#pragma once
#include "color/effect_dialog_loop.h"
#include "color/effect_frame.h"
#include "platform/base/mactypes.h"
#include "platform/dialogs/dialogs.h"
#include "platform/wm/windows.h"

struct CoverageSlider {
  SInt16 item = 0, title = 0;
  Fixed min = 0, max = 0x10000, step = 0;
  double* value = nullptr;
};

struct CoverageDialogSpec {
  SInt16 dialog_id = 0;
  SInt16 preview_item = 3;
  CoverageSlider sliders[2];
  SInt16 slider_count = 0;
  SInt16 popup_item = 0, label_item = 0, menu_id = 0;
  SInt16* using_ = nullptr;
  Coverage first_entry = Coverage::uniform;  // the source of the pop-up's first entry
  UserItemProcPtr item_proc = nullptr;       // the dialog's user-item procedure
  // The engine into the preview pane's rows.
  void (*preview)(const EffectTarget& target) = nullptr;
  // The effect's own items and events outside the dialog (none: ignored).
  EffectChoice (*item_hit)(DialogPtr dialog, SInt16 item, EventRecord* event, void* data) = nullptr;
  Boolean (*outside_event)(EventRecord* event, void* data) = nullptr;
  // Sets the effect's own controls before the dialog shows.
  void (*setup)(DialogPtr dialog) = nullptr;
  // Draws the effect's own user items.
  void (*draw_item)(DialogPtr dialog, SInt16 item) = nullptr;
  SInt16 own_user_items[3] = {0, 0, 0};
};

// The command's start: a document, replayed settings held to their ranges
// (`clamp`), the unavailable source fallen back, a target that is not empty.
Boolean begin_coverage_command(SInt16 replaying, void (*clamp)(), SInt16* using_, Coverage first_entry,
                               EffectTarget* target);
// Its end: the rows first (without them nothing is recorded, saved or
// changed), then the record, undo, the engine and the refresh.
void finish_coverage_command(const EffectTarget& target, void (*record)(),
                             void (*apply)(const EffectTarget& target, EffectRows* rows));

// The `using` numbering's paper-grain entry replaces an unavailable source.
void fall_back_coverage(PictureRecord* document, SInt16* using_, Coverage first_entry);

// Runs the dialog; true for OK (the settings taken), false for Cancel (the
// sliders' settings and `using` put back) or when it could not be made.
Boolean run_coverage_dialog(const CoverageDialogSpec& spec, const EffectTarget& target);
// For the user-item procedure: draws the preview, a slider or the effect's item.
void draw_coverage_dialog_item(SInt16 item);
// The dialog while it runs (none otherwise).
DialogPtr coverage_dialog();
