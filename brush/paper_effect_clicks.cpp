#include "brush/paper_effect_clicks.h"

#include "brush/paper_grain.h"
#include "brush/paper_palette.h"
#include "shell/framework/effect_dialog_events.h"
#include "shell/framework/window_objects.h"

namespace {

WindowObject* the_paper_palette() { return paper_palette_object; }

// The effect's preview follows the paper only when the click changed it.
Boolean click_changes_paper(WindowObject* palette, EventRecord* event, Point local) {
  PaperSettings before, after;
  get_paper_settings(&before);
  palette->click(palette, event, local);
  get_paper_settings(&after);
  return compare_paper_settings(before, after) != 0;
}

}  // namespace

void register_paper_effect_clicks() {
  effect_paper_palette.set(the_paper_palette);
  effect_paper_palette_click.set(click_changes_paper);
}
