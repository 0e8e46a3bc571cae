#include "shell/app_startup.h"
#include "resources/resource_ids.h"
#include "shell/program_hooks_setup.h"
#include "shell/framework/palette_places.h"
#include "platform/win/gdi.h"

#include "shell/framework/preferences.h"

#include <cstring>
#include <string>

#include "brush/brush_library.h"
#include "brush/brush_library_files.h"
#include "brush/brush_methods.h"
#include "brush/brush_palette.h"
#include "brush/paper_library.h"
#include "brush/paper_palette.h"
#include "brush/bristles.h"
#include "brush/brush_controls_palette.h"
#include "brush/brush_settings.h"
#include "brush/brush_size_palette.h"
#include "brush/expression_palette.h"
#include "brush/icon_windows.h"
#include "brush/looks_palette.h"
#include "brush/recorded_strokes.h"
#include "brush/sample_stroke_pad_create.h"
#include "brush/sampling.h"
#include "color/color_palette.h"
#include "color/color_sets.h"
#include "color/model/cubic_weights.h"
#include "color/lights.h"
#include "color/tone_table.h"
#include "picture/canvas_redraw.h"
#include "picture/canvas_scroll.h"
#include "color/model/density_tables.h"
#include "picture/floater_palette_create.h"
#include "picture/picture_globals.h"
#include "picture/portfolio_palette.h"
#include "picture/swap_file.h"
#include "picture/tile_pool.h"
#include "fileio/document_open.h"
#include "fileio/huffman_code.h"
#include "fileio/plugin_menus.h"
#include "fileio/postscript_header.h"
#include "fileio/printing.h"
#include "fileio/twain.h"
#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/files/files.h"
#include "platform/kit/filenames.h"
#include "platform/kit/forward.h"
#include "platform/kit/session.h"
#include "platform/kit/standard_file.h"
#include "platform/memory/memory.h"
#include "platform/menus/menus.h"
#include "platform/osutils/intl.h"
#include "platform/osutils/osutils.h"
#include "platform/quickdraw/devices.h"
#include "platform/quickdraw/drawing.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/rects.h"
#include "platform/quickdraw/regions.h"
#include "platform/resources/resources.h"
#include "platform/textedit/textedit.h"
#include "platform/win/dos.h"
#include "platform/win/window.h"
#include "session/session_library.h"
#include "session/recording/session_recorder.h"
#include "shell/framework/text_tokenizer.h"
#include "selection/capture_outline.h"
#include "selection/colour_range_tables.h"
#include "selection/fill_palette.h"
#include "selection/frisket_library.h"
#include "selection/frisket_palette_create.h"
#include "shell/framework/app_menus.h"
#include "shell/framework/cursor_globals.h"
#include "shell/framework/dialog_placement.h"
#include "shell/document_windows.h"
#include "shell/event_loop.h"
#include "shell/frame_window.h"
#include "shell/framework/lists.h"
#include "shell/framework/strings.h"
#include "shell/framework/low_memory_globals.h"
#include "shell/menu_commands.h"
#include "shell/framework/messages.h"
#include "shell/framework/new_picture_defaults.h"
#include "shell/palette_layout.h"
#include "shell/quit.h"
#include "shell/framework/saved_folders.h"
#include "brush/tablet_driver.h"
#include "shell/tool_palette.h"
#include "shell/win_entry.h"
#include "shell/framework/window_objects.h"

namespace {

constexpr OSType kPaletteLayoutType = FOURCC("PLOC");
constexpr OSType kSavedFoldersType = FOURCC("SVSF");

// Start-up cannot go on: the message, then the quit unwind with a failure status.
[[noreturn]] void leave_with_message(SInt16 message) {
  show_message(message);
  startup_exit_status = 1;
  ExitToShell();
  __builtin_unreachable();
}

void string_list_item(Str255 out, SInt16 index) {
  out[0] = 0;
  GetIndString(out, res::string_list::file_name, index);
}

void menu_into_bar(MenuHandle* handle, SInt16 id, SInt16 before) {
  *handle = GetMenu(id);
  if (*handle) InsertMenu(*handle, before);
}

void load_cursors() {
  get_cursor_resource(200);
  watch_cursor = GetCursor(4);
  if (watch_cursor) SetCursor(*watch_cursor);
  cross_cursor = GetCursor(2);
  auto range = [](SInt16 from, SInt16 to) {
    for (SInt16 id = from; id <= to; ++id) {
      Cursor* c = get_cursor_resource(id);
      if (id == 205) canvas_cursor = c;
    }
  };
  range(204, 212);
  range(215, 218);
  range(220, 226);
  range(116, 123);
  range(136, 139);
  range(99, 99);
  range(98, 98);
  int n = 0;
  painting_cursor_table[n++] = get_cursor_resource(213);
  for (SInt16 id = 128; id <= 135; ++id) painting_cursor_table[n++] = get_cursor_resource(id);
  for (SInt16 id = 228; id <= 251; ++id) painting_cursor_table[n++] = get_cursor_resource(id);
  color_cursor = GetCCursor(200);
}

void set_up_menus() {
  menu_into_bar(&apple_menu, 1, 0);
  if (apple_menu) AddResMenu(apple_menu, FOURCC("DRVR"));
  menu_into_bar(&file_menu, 20, 0);
  menu_into_bar(&edit_menu, 99, 0);
  menu_into_bar(&effects_menu, 10, 0);
  if (effects_menu) DisableItem(effects_menu, 0);
  menu_into_bar(&canvas_menu, 93, 0);
  if (canvas_menu) {
    CheckItem(canvas_menu, 12, true);
    show_annotations = true;
    DisableItem(canvas_menu, 7);
  }
  menu_into_bar(&window_menu, 94, 0);
  if (window_menu) document_menu_first_item = SInt16(CountMItems(window_menu) + 2);
  menu_into_bar(&stroke_menu, 9, 0);
  if (stroke_menu) {
    CheckItem(stroke_menu, 1, true);
    for (SInt16 i = 4; i <= 7; ++i) DisableItem(stroke_menu, i);
  }
  for (SInt16 id : {7, 11, 12, 13, 14, 15, 16, 17, 133}) {
    MenuHandle m = GetMenu(id);
    if (m) InsertMenu(m, -1);
    if (id == 7) scale_menu = m;
    if (id == 16) brushes_menu = m;
  }
}

// A zero-terminated name of the preferences as a length-prefixed string.
void preference_name(Str255 out, const char* name) {
  size_t n = strnlen(name, kLibraryNameSize);
  out[0] = UInt8(n);
  std::memcpy(out + 1, name, n);
}

// Libraries named in the preferences: each opener answers whether it opened.
bool open_libraries() {
  bool failed = false;
  Str255 name;
  // The brush and paper libraries fall back on their defaults; failing both stops start-up.
  preference_name(name, preferences.startup_brush_library);
  if (!open_library_or_default(open_brush_library, name, res::file_name::brushes, program_folder_volume)) failed = true;
  preference_name(name, preferences.startup_paper_library);
  if (!open_library_or_default(open_paper_library, name, res::file_name::papers, program_folder_volume)) failed = true;
  // The frisket library falls back on the default; neither stops start-up.
  preference_name(name, preferences.startup_frisket_library);
  if (!open_frisket_library(name, program_folder_volume)) {
    Str255 fallback;
    string_list_item(fallback, 6);
    if (!equal_pstrings(name, fallback)) open_frisket_library(fallback, program_folder_volume);
  }
  UseResFile(app_resource_file);
  string_list_item(name, 12);
  separation_resource_file = OpenRFPerm(name, program_folder_volume, fsRdPerm);
  if (separation_resource_file == -1) {
    separation_resource_file = 0;
    ParamText(name, nullptr, nullptr, nullptr);
    show_message(res::message::needed_file_not_opened);
    failed = true;
  }
  UseResFile(app_resource_file);
  preference_name(name, preferences.startup_portfolio);
  if (!open_portfolio(name, program_folder_volume)) {
    ParamText(name, nullptr, nullptr, nullptr);
    show_message(res::message::needed_file_not_opened);
    failed = true;
  }
  UseResFile(app_resource_file);
  return !failed;
}

}  // namespace

void run_application() {
  init_toolbox();
  set_up_application();
  run_event_loop();
}

void get_screen_bounds(Rect* mainRect, Rect* othersRect, Boolean* hasOthers) {
  *hasOthers = false;
  GDHandle mainDevice = GetMainDevice();
  for (GDHandle gd = GetDeviceList(); gd; gd = GetNextDevice(gd)) {
    if (gd == mainDevice) {
      *mainRect = (*gd)->gdRect;
    } else {
      *othersRect = (*gd)->gdRect;
      *hasOthers = true;
    }
  }
}

void init_toolbox() {
  register_program_hooks();
  MaxApplZone();
  InitGraf(&qd.thePort);
  InitWindows();
  TEInit();
  InitDialogs(nullptr);
  InitCursor();
  UnloadScrap();
  app_resource_file = CurResFile();
  for (int i = 0; i < 10; ++i) MoreMasters();
  EventRecord event;
  for (int i = 0; i < 3; ++i) EventAvail(everyEvent, &event);
  ASI_SYSTEMVALUE(1, 5, -1, -1);

  // The program folder becomes the default folder.
  char path[260] = {};
  ASI_MAKEAPPPATHNAME("", path, sizeof path);
  std::string hostFolder = vx_dos_to_host_path(path);
  Str255 folder;
  size_t n = std::min<size_t>(hostFolder.size(), 255);
  folder[0] = UInt8(n);
  std::memcpy(folder + 1, hostFolder.data(), n);
  ParamBlockRec pb{};
  pb.volumeParam.ioNamePtr = folder;
  PBSetVol(&pb, false);
  WDPBRec wd{};
  PBHGetVol(&wd, false);
  program_folder_volume = wd.ioVRefNum;
  program_folder_sf_disk = SInt16(-wd.ioWDVRefNum);
  program_folder_dir_id = wd.ioWDDirID;

  init_window_object_list();
  decimal_separator = '.';
  if (Handle intl = IUGetIntl(0); intl && *intl && GetHandleSize(intl) > 0) decimal_separator = (*intl)[0];

  get_screen_bounds(&main_screen_rect, &other_screens_rect, &has_other_screens);
  main_screen_width = SInt16(main_screen_rect.right - main_screen_rect.left);
  drag_bounds = main_screen_rect;
  if (has_other_screens) UnionRect(&drag_bounds, &other_screens_rect, &drag_bounds);
  wide_open_rect = Rect{-16000, -16000, 16000, 16000};
  check_machine_features();
}

void check_machine_features() {
  bool gestalt = NGetTrapAddress(0xA0AD, ToolTrap) != NGetTrapAddress(_Unimplemented, ToolTrap);
  if (gestalt) {
    SInt32 value = 0;
    if (Gestalt(gestaltProcessorType, &value) != noErr || value < 3) leave_with_message(77);
    has_fpu = Gestalt(gestaltFPUType, &value) == noErr && value != 0;
    if (Gestalt(gestaltQuickdrawVersion, &value) != noErr || !(value & 0x200)) leave_with_message(78);
  } else {
    SysEnvRec world;
    SysEnvirons(2, &world);
    has_fpu = world.hasFPU;
    if (!world.hasColorQD || NGetTrapAddress(0xAB03, ToolTrap) == NGetTrapAddress(_Unimplemented, ToolTrap))
      leave_with_message(78);
  }
}

namespace {

// The frame's caption is the top strip of its rectangle, in screen pixels.
bool frame_place_reachable(const Rect& r) {
  if (EmptyRect(&r)) return false;
  const Rect screen = {0, 0, SInt16(GetSystemMetrics(SM_CYSCREEN)), SInt16(GetSystemMetrics(SM_CXSCREEN))};
  const Rect caption = {r.top, r.left, SInt16(r.top + GetSystemMetrics(SM_CYCAPTION)), r.right};
  Rect meet;
  return SectRect(&caption, &screen, &meet);
}

// Places in the layout that nobody could reach are cleared (their windows
// take their default places) and the record is written back at once.
void drop_unreachable_places(Handle h) {
  bool changed = false;
  auto check = [&](SInt32 offset, bool (*reachable)(const Rect&)) {
    const Rect r = layout_rect_at(palette_layout, offset);
    if (!place_stored(r) || reachable(r)) return;
    layout_put_rect(palette_layout, offset, Rect{0, 0, 0, 0});
    changed = true;
  };
  check(kLayoutFrameRectOffset, frame_place_reachable);
  for (SInt16 slot = 0; slot < kPaletteSlotCount; ++slot)
    check(8 * slot, [](const Rect& r) -> bool { return palette_place_reachable(r); });
  if (!changed) return;
  vx_log("startup", "palette layout: places off the screen were reset");
  std::memcpy(*h, palette_layout, kPaletteLayoutSize);
  ChangedResource(h);
  WriteResource(h);
}

}  // namespace

void read_palette_layout() {
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(kPaletteLayoutType, main_screen_width);
  if (!h) h = Get1Resource(kPaletteLayoutType, 0);
  if (!h) return;
  if (GetHandleSize(h) == kPaletteLayoutSize) {
    std::memcpy(palette_layout, *h, kPaletteLayoutSize);
    palette_layout_loaded = true;
    drop_unreachable_places(h);
    ReleaseResource(h);
  } else {
    RemoveResource(h);
    DisposeHandle(h);
  }
}

void read_saved_folders() {
  UseResFile(settings_resource_file);
  Handle h = Get1Resource(kSavedFoldersType, 0);
  if (h) {
    // A record too short for its six paths counts as untagged: it is removed.
    if (GetHandleSize(h) >= 4 + kSavedFolderEntries * kFolderPathFieldSize && std::memcmp(*h, "WWWW", 4) == 0) {
      const UInt8* paths = reinterpret_cast<const UInt8*>(*h) + 4;
      for (int i = 0; i < kSavedFolderEntries; ++i)
        folder_path_to_dir_id(&saved_folders[i], paths + i * kFolderPathFieldSize);
      ReleaseResource(h);
    } else {
      RemoveResource(h);
      DisposeHandle(h);
    }
  }
  // Saved folders are kept in the standard file's form (negated volume, directory).
  for (int i : {3, 4})
    if (saved_folders[i].volume == 0) saved_folders[i] = SavedFolder{program_folder_sf_disk, program_folder_dir_id};
}

void set_up_application() {
  arrow_cursor = nullptr;  // the arrow lives in the QuickDraw globals; SetCursor(&qd.arrow) shows it

  Str255 settingsName;
  string_list_item(settingsName, 8);
  settings_resource_file = OpenRFPerm(settingsName, program_folder_volume, fsRdWrPerm);
  const OSErr settings_error = ResError();  // before UseResFile sets it again
  UseResFile(app_resource_file);
  if (settings_resource_file == -1) {
    vx_log("startup", "settings file not opened: error " + std::to_string(settings_error));
    settings_resource_file = 0;
    ParamText(settingsName, reinterpret_cast<ConstStringPtr>(""), reinterpret_cast<ConstStringPtr>(""),
              reinterpret_cast<ConstStringPtr>(""));
    leave_with_message(251);
  }
  open_session_library(settingsName, program_folder_volume);
  open_looks_library(settingsName, program_folder_volume);

  read_palette_layout();
  bool placed = false;
  if (palette_layout_loaded) {
    Rect frame;
    layout_frame_rect(palette_layout, &frame);
    if (place_stored(frame)) {
      SetWindowPos(frame_window, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
      StillDown();
      placed = true;
    }
  }
  if (!placed && launch_show_command != SW_SHOWMINIMIZED) launch_show_command = SW_SHOWMAXIMIZED;
  ShowWindow(frame_window, launch_show_command);
  UpdateWindow(frame_window);
  focus_frame_window();  // keys reach the program through the frame

  read_saved_folders();
  UseResFile(app_resource_file);
  FlushEvents(everyEvent, 0);

  // Until the preferences are read: the kit option on, and in the record so that
  // defaults built from memory keep it.
  preferences.preference_options |= kPrefOptionKitFlag;
  ASI_SETFLAGS(0, 0, 0x1004, 0x1004);
  splash_dialog = new_dialog_centred(res::dialog::about, nullptr, reinterpret_cast<WindowPtr>(-1));
  if (!splash_dialog) leave_with_message(11);
  ShowWindow(splash_dialog);
  DrawDialog(splash_dialog);
  vx_log("startup", "splash shown");

  ensure_open_pictures_list();
  alloc_huffman_buffers();
  alloc_display_pixmaps();
  alloc_capture_outline();
  alloc_bristles();
  init_token_classes();
  alloc_colour_range_tables();
  load_cursors();
  reset_icon_windows();
  load_preferences();
  bool librariesOpened = open_libraries();

  document_drag_region = NewRgn();
  if (gray_rgn) CopyRgn(gray_rgn, document_drag_region);
  mouse_region_work = NewRgn();
  scroll_region = NewRgn();
  colour_palette_region = NewRgn();
  wait_mouse_region = NewRgn();
  for (SInt16 i = 0; i < 8; ++i) GetIndPattern(&marching_ants_patterns[i], 1, SInt16(i + 1));
  InsetRect(&drag_bounds, 4, 4);

  set_up_menus();
  update_repeat_items();
  place_toolbox_menu_bar();
  DrawMenuBar();

  build_cubic_weights();
  open_tablet_driver();
  alloc_sample_buffers();
  find_next_session_chunk_id(kSessionStreamRecorded);
  find_next_session_chunk_id(kSessionStreamLook);
  if (!alloc_stroke_points()) leave_with_message(11);
  reset_lights();
  load_postscript_header();
  init_twain();
  init_brush_settings();  // until the brush palette selects a variant

  // Palettes are made behind the splash.
  create_brush_size_palette();
  create_brush_controls_palette();
  create_color_palette();
  load_blend_tables();
  select_dab_method();
  create_brush_palette();
  open_paper_palette();
  rebuild_paper_palette(false);
  open_expression_palette();
  create_tool_palette();
  create_frisket_palette();
  create_fill_palette();
  reset_tone_table();
  open_floater_palette();

  DisposeDialog(splash_dialog);
  splash_dialog = nullptr;
  PurgeMem(0x7FFC00);
  set_swap_file_location(program_folder_volume, program_folder_dir_id);
  init_tile_pool(false);
  init_scroll_update_region();
  create_sample_stroke_pad();
  create_looks_palette();
  open_portfolio_palette();
  restore_icon_windows();
  if (!read_color_set_text(true)) {
    startup_exit_status = 1;
    ExitToShell();
  }
  build_plugin_menus();
  if (file_menu) {
    if (acquire_plugin_count == 0) DisableItem(file_menu, 10);
    if (export_plugin_count == 0) DisableItem(file_menu, 11);
  }
  if (effects_menu && filter_plugin_count == 0) DisableItem(effects_menu, 11);

  if (!librariesOpened) {
    startup_exit_status = 1;
    ExitToShell();
  }

  // The first file of the command line (names split at blanks and commas).
  std::string line = launch_command_line ? launch_command_line : "";
  size_t start = line.find_first_not_of(" ,");
  if (start != std::string::npos) {
    std::string first = line.substr(start, line.find_first_of(" ,", start) - start);
    SFReply reply;
    ASI_DOSFSPEC2MACSFREPLY(first.c_str(), &reply);
    Boolean firstPrint = true;
    if (reply.good) open_launch_document(reply.fName, reply.vRefNum, false, &firstPrint);
    else show_message(res::message::cannot_open_kind);
  }
  PurgeMem(0x800000);
  refill_tile_pool();
  startup_complete = true;
  vx_log("startup", "set-up done");
}

void open_launch_document(ConstStringPtr fileName, SInt16 volume, Boolean print, Boolean* firstPrint) {
  FInfo info{};
  if (GetFInfo(fileName, volume, &info) != noErr) {
    ParamText(fileName, nullptr, nullptr, nullptr);
    show_message(res::message::needed_file_not_opened);
    return;
  }
  switch (info.fdType) {
    case FOURCC("RIFF"): case FOURCC("TIFF"): case FOURCC("PICT"): case FOURCC("8BIM"): case FOURCC("8BPS"):
    case FOURCC("BMP "): case FOURCC("PCX "): case FOURCC("TPIC"): {
      WDPBRec wd{};
      wd.ioVRefNum = volume;
      PBGetWDInfo(&wd, false);
      FSSpec spec{};
      FSMakeFSSpec(wd.ioWDVRefNum, wd.ioWDDirID, fileName, &spec);
      if (open_document_file(&spec, paper_color) && print) {
        if (*firstPrint) page_setup();
        print_document(*firstPrint);
        close_document_window(current_picture_window);
        *firstPrint = false;
      }
      break;
    }
    case FOURCC("QVSE"):
      if (open_session_library(fileName, volume)) play_session_command();
      break;
    default:
      show_message(res::message::cannot_open_kind);
  }
}
