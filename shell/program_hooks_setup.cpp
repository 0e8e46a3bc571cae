#include "shell/program_hooks_setup.h"

#include "brush/brush_clients.h"
#include "brush/brush_tool_entry.h"
#include "brush/look_hooks.h"
#include "brush/painting_cursor.h"
#include "color/annotation_edit.h"
#include "color/dropper_tool_entry.h"
#include "picture/picture_clients.h"
#include "picture/tool_entries.h"
#include "selection/selection_clients.h"
#include "selection/tool_entries.h"
#include "session/session_playback.h"
#include "session/session_recording.h"
#include "shell/document_frame.h"
#include "shell/document_windows.h"
#include "platform/menus/menus.h"
#include "shell/framework/program_hooks.h"
#include "shell/menu_commands.h"
#include "shell/menu_enabling.h"
#include "shell/palette_layout.h"
#include "shell/tool_palette.h"
#include "shell/view_tool_entries.h"
#include "session/playback_shell_hooks.h"
#include "shell/wet_layer_toggle.h"
#include "brush/paper_effect_clicks.h"
#include "picture/picture_globals.h"
#include "picture/preview_source_rows.h"
#include "shell/event_loop.h"
#include "shell/framework/effect_dialog_events.h"
#include "session/session_recording.h"
#include "fileio/color_set_file.h"
#include "fileio/plugin_callbacks.h"
#include "shell/frame_window.h"

void register_program_hooks() {
  menus_changed.add(update_menu_items);
  // The scripts' listing of the bar shows the menus as they drop.
  vx_menu_set_prepare_hook(prepare_menus_for_pull_down);
  tool_chosen.add(select_tool);
  document_window_opener.set(open_document_window);
  plugin_frame_window.set([]() -> HWND { return frame_window; });
  document_changed.add(document_change_refresh);
  scroll_bars_changed.add(update_scroll_bar_values);
  view_scale_chosen.add(set_view_scale);
  painting_cursor_changed.add(set_painting_cursor);
  document_frame_changed.add(draw_document_window_frame);
  register_palette_windows();
  register_selection_clients();
  // Each folder's tools, defined beside their code, into the framework's table.
  register_view_tool_entries();
  register_brush_tool_entry();
  register_picture_tool_entries();
  register_selection_tool_entries();
  register_dropper_tool_entry();
  // Looks are played and recorded by the sessions above the brush folder.
  look_player.set(play_session);
  brush_state_recorders.add(record_brush_state);
  // Session playback works documents and menus through the shell.
  new_picture_requested.add(create_new_picture);
  document_close_requested.set(close_document_window);
  document_current_requested.add(make_document_current);
  wet_layer_toggle_requested.add(toggle_wet_layer);
  selection_paper_fill_requested.add(clear_selection_to_paper);
  // The effect dialogs' preview pane and the windows their loops serve.
  register_preview_source_rows();
  register_paper_effect_clicks();
  effect_current_document_window.set([]() -> WindowPtr { return current_picture_window; });
  effect_document_rehilite.add(rehilite_current_document_window);
  menus_disabled.add(disable_all_menus);
  tool_interaction_finished.add(finish_tool_interaction);
  brush_look_saver.set(save_brush_look);
  register_color_set_file_reader();
  register_annotation_clients();
}
