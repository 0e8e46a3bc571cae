// What the menu rules depend on, gathered from the program's state in one
// place so that the rules themselves read a plain record.
#pragma once
#include "platform/base/mactypes.h"

struct MenuState {
  Boolean playback_running = false;       // a session plays back: menus stay as they are
  Boolean colour_range_running = false;   // the colour-range dialog runs: the same
  Boolean acquire_plugins = false;        // at least one acquire plug-in
  Boolean export_plugins = false;
  Boolean filter_plugins = false;
  SInt16 filter_category_items = 0;       // Effects items from 11 that hold filter groups
  Boolean twain_found = false;            // the TWAIN source manager was found at start-up
  Boolean frisket_can_be_selection = false;
  Boolean variants = false;               // the current brush has variants
  Boolean has_fpu = true;
  Boolean session_recording = false;

  // The current document (the rest matters only with one).
  Boolean document = false;
  Boolean changed = false;
  Boolean has_file = false;
  SInt16 zoom_level = 0;
  Boolean wet_layer_on = false;
  Boolean wet_layer_painted = false;
  Boolean selection = false;
  Boolean rectangular = false;
  Boolean floater = false;
  Boolean group = false;                  // the selection is the current floater, a group
  Boolean can_deselect = false;           // Select None has something to end
  Boolean tracing_possible = false;       // a clone source of the same size, offset pending
  Boolean tracing_on = false;
  Boolean show_annotations = false;
  Boolean stroke_mode_pending = false;    // the next stroke is to be recorded
  Boolean stroke_source_mode = false;     // clicks paint the recorded stroke
  Boolean stroke_recorded = false;        // the stroke buffer holds points
};

MenuState current_menu_state();
// Sets every menu item from the state and redraws the menu bar.
void apply_menu_rules(const MenuState& state);
