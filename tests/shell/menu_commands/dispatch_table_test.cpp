// Every menu item reaches its operation, and every path ends with the menu
// title unhighlighted and the tile pool refilled.
#include "brush/brush_controls_palette.h"
#include "brush/recorded_strokes.h"
#include "brush/brush_size_palette.h"
#include "brush/expression_palette.h"
#include "brush/sample_stroke_pad.h"
#include <functional>
#include <string>
#include <vector>

#include <cstring>

#include "brush/looks_palette.h"
#include "color/effect_commands.h"
#include "brush/brush_library_state.h"
#include "brush/brush_variant.h"
#include "brush/brush_settings.h"
#include "brush/dab_table.h"
#include "brush/variants_menu.h"
#include "session/recording/session_recorder.h"
#include "session/recording/session_library_files.h"
#include "session/recording/playback_running.h"
#include "brush/clone_state.h"
#include "brush/recorded_strokes.h"
#include "brush/stroke_input.h"
#include "color/color_palette.h"
#include "color/color_set_window.h"
#include "color/model/painting_colours.h"
#include "color/tone_table.h"
#include "picture/clipboard.h"
#include "picture/floater_palette.h"
#include "selection/colour_range_tables.h"
#include "selection/fill_palette.h"
#include "selection/outline_commands.h"
#include "selection/frisket_palette.h"
#include "picture/grid.h"
#include "picture/picture_globals.h"
#include "picture/portfolio_drop.h"
#include "platform/host/drive_api.h"
#include "picture/selection_state.h"
#include "picture/tile_lending.h"
#include "picture/undo_level.h"
#include "picture/view_mapping.h"
#include "selection/model/outline.h"
#include "tests/shell/menu_commands/command_fixture.h"

namespace {

// One menu choice, the state it starts from and the proof that it ran. Rows share the program's
// globals and run in table order, so some lean on what an earlier row left: select none has no
// set-up of its own and relies on the selection that the clear row before it leaves marked.
struct Row {
  // The two numbers are packed by choice(), menu in the high 16 bits and item in the low 16: menu
  // 94 item 3 becomes 0x005E0003.
  SInt16 menu;
  SInt16 item;
  // May be null when the row needs nothing.
  std::function<void()> before;  // state the command needs, answers it will ask for
  // Called once for each row, after the command returns. Some of these also put state back for
  // later rows, so calling one twice or leaving it out would change what follows.
  std::function<bool()> reached;
  // Shown only in the failure trace. It tells apart rows that share a menu and item, such as the
  // two for 94/16.
  std::string what;
};

// The log is cleared after a row's set-up, so in a reached check this finds only what was logged
// from the command onwards.
bool logged(const char* category, const std::string& text) { return vx_log_contains(category, text); }
// The text is captured by value because the returned function runs long after the argument it was
// built from is gone.
std::function<bool()> asked(const std::string& text) {
  return [text] { return logged("answer", text); };
}

// A brush library of one variant name, in a scratch resource file.
struct ScratchBrushLibrary {
  // -1 stands for no file, the same value the destructor gives the library globals.
  SInt16 file = -1;
  // The checks here are EXPECT and not ASSERT because a fatal assertion returns from its function,
  // which a constructor does not allow.
  ScratchBrushLibrary() {
    const std::string path = vx_scratch_dir() + "/brushes.lib";
    EXPECT_EQ(vx_create_res_path(path), noErr);
    file = vx_open_res_path(path, fsRdWrPerm);
    EXPECT_GT(file, 0);
    // Makes the program's own file current again, so that the commands look up resources there and
    // not in the scratch library.
    if (app_resource_file > 0) UseResFile(app_resource_file);
  }
  // The globals are let go before the file is closed, so none of them names a closed file. Each
  // file global is reset only if it still holds this file, which leaves alone a library that a
  // command may have put there.
  ~ScratchBrushLibrary() {
    if (session_library_file == file) session_library_file = -1;
    if (brush_library_file == file) brush_library_file = -1;
    variant_count = 0;
    current_variant = 0;
    CloseResFile(file);
  }
  // Makes the library hold one current variant of this name. It can be called again and again: the
  // menu is emptied and refilled, and the record is added only the first time. The name may have
  // at most 255 characters, since its length must fit in one byte.
  void variants(const char* name) {
    brush_library_file = file;
    variant_count = 1;
    current_variant = 1;
    // The current variant is numbered from 1 but the id table is indexed from 0, so the id of
    // variant 1 goes in slot 0.
    variant_ids[0] = kFirstUserVariantId;
    static const unsigned char kTitle[] = "\x08" "Variants";
    // The menu is a global that outlives this call, so it is made only when there is none.
    if (!variants_menu) variants_menu = NewMenu(kVariantsMenuId, kTitle);
    while (CountMItems(variants_menu) > 0) DelMenuItem(variants_menu, 1);
    Str255 item;
    // Menu text is a Pascal string, with its length in the first byte: "Soft Charcoal" gives
    // item[0] = 13 and the characters in item[1] to item[13].
    item[0] = UInt8(std::strlen(name));
    std::memcpy(item + 1, name, item[0]);
    AppendMenu(variants_menu, item);
    // Get1Resource and AddResource work on the current resource file only, so the library is made
    // current for this step and the caller's file is put back afterwards.
    const SInt16 saved = CurResFile();
    UseResFile(file);
    if (!Get1Resource(kVariantType, kFirstUserVariantId)) {
      // The record starts as all zeros and only the name is filled in.
      Handle record = NewHandleClear(kVariantRecordSize);
      write_variant_name(item, reinterpret_cast<uint8_t*>(*record));
      // From here the handle belongs to the resource file, so it must not be disposed of here.
      // UpdateResFile then writes the change out to disk.
      AddResource(record, kVariantType, kFirstUserVariantId, item);
      WriteResource(record);
      UpdateResFile(file);
    }
    UseResFile(saved);
  }
  // Takes away the table an earlier row may have packed, so that finding one later proves the next
  // command made it. Does nothing when there is none.
  void remove_packed_table() {
    const SInt16 saved = CurResFile();
    UseResFile(file);
    if (Handle h = Get1Resource(kPackedDabType, kFirstUserVariantId)) {
      // Removing the resource hands the memory back to the caller, which is why the handle is
      // disposed of here and not left to the file.
      RemoveResource(h);
      DisposeHandle(h);
      UpdateResFile(file);
    }
    UseResFile(saved);
  }
  bool has_packed_table() {
    const SInt16 saved = CurResFile();
    UseResFile(file);
    // With loading off, the lookup gives a handle without reading the table, and that is enough to
    // tell whether it exists. The switch is global, so it must go back on at once or later
    // resource reads would come back without their data.
    SetResLoad(false);
    Handle h = Get1Resource(kPackedDabType, kFirstUserVariantId);
    SetResLoad(true);
    UseResFile(saved);
    return h != nullptr;
  }
  // Makes the built settings differ from the current ones by one in min_size, for example 6
  // against 5, so that saving finds a table that is out of date. The answer is queued for the
  // alert this brings up.
  void unbuilt_dab() {
    last_built_dab_block.min_size = current_dab_block.min_size + 1;
    ASSERT_TRUE(vx_drive_answer("1"));
  }
};

// One hidden palette of every class the Window menu shows.
struct PaletteObjects {
  // The order is that of the Window menu: item n uses entry n - 1, so item 3 is the colour palette
  // at index 2. A class moved here would make shown(), unmake() and remake() act on the wrong
  // palette.
  static constexpr UInt32 kClasses[14] = {
      kClassToolPalette,         kClassBrushPalette,       kClassColourPalette,   kClassBrushSizePalette,
      kClassBrushControlsPalette, kClassPaperPalette,      kClassExpressionPalette, kClassSampleStrokePad,
      kClassFrisketPalette,      kClassPaintBucketPalette, kClassLooksPalette,    kClassColourSetWindow,
      kClassFloaterListPalette,  kClassFloaterLibraryPalette,
  };
  WindowObject* objects[14] = {};
  // Each window is made invisible, so a palette does not count as shown before something shows it.
  // The windows step down the screen by 10: the first spans 40 to 80 from top to bottom, the last
  // 170 to 210.
  PaletteObjects() {
    for (int i = 0; i < 14; ++i) {
      const Rect r = {SInt16(40 + 10 * i), 600, SInt16(80 + 10 * i), 700};
      static const unsigned char kNone[1] = {0};
      WindowPtr w = NewCWindow(nullptr, &r, kNone, false, floatProc, reinterpret_cast<WindowPtr>(-1), true, 0);
      auto* o = new WindowObject{};
      init_window_object(o, kClassPalette);
      // The palette's own class is added to the general palette class, not put in its place. It is
      // this bit that unmake() and remake() clear and set.
      o->class_bits |= kClasses[i];
      o->attach(o, w);
      objects[i] = o;
    }
  }
  ~PaletteObjects() {
    for (WindowObject* o : objects) {
      // The window is read out first because the object is disposed of before its window, and the
      // field need not survive that.
      WindowPtr w = o->window;
      o->dispose(o);
      DisposeWindow(w);
      delete o;
    }
  }
  // Takes the menu's item number, from 1 to 14.
  bool shown(int item) const { return vx_peek(objects[item - 1]->window)->visible; }
  // The palette as start-up leaves one its module could not make, and back.
  void unmake(int item) { objects[item - 1]->class_bits &= ~kClasses[item - 1]; }
  void remake(int item) { objects[item - 1]->class_bits |= kClasses[item - 1]; }
};

class DispatchTable : public CommandTest {};

// Runs the whole table in one test, so documents, modes and palettes carry over from row to row. A
// failed EXPECT lets the remaining rows run. An ASSERT inside a row's lambda leaves only that
// lambda, and the row's command is still dispatched.
TEST_F(DispatchTable, EveryItemReachesItsOperationAndEndsUnhighlightedWithThePoolRefilled) {
  // These three are set by a row's set-up and read by its check. The lambdas capture them by
  // reference because they are still null while the table is being built.
  PictureRecord* doc = nullptr;
  PictureRecord* other = nullptr;
  PictureRecord* first = nullptr;
  ScratchBrushLibrary library;
  PaletteObjects palettes;
  // Opens a document 200 high and 300 wide only if there is no current one, then always points doc
  // at the current picture. After a row that closes the document or opens another, the next row
  // therefore works on the right one.
  auto with_doc = [&] {
    if (!current_picture) doc = open_doc(200, 300);
    doc = current_picture;
  };
  // Gives back a function that queues the answer when the row runs. Queued while the table is
  // built, all the answers would wait at once and go to the wrong dialogs.
  auto answer = [](std::string words) { return [words] { ASSERT_TRUE(vx_drive_answer(words)); }; };
  // The document comes first because the added step may use doc. That step is copied into the
  // result, as the argument does not last until the row runs.
  auto doc_and = [&](std::function<void()> more) {
    return [&, more] {
      with_doc();
      more();
    };
  };
  const std::string saved = vx_scratch_dir() + "/saved.rif";
  // Clears any old selection and then marks the whole picture, so the floater the command makes
  // must be 300 wide. The Escape is queued beforehand because the dialog runs inside the dispatch.
  auto transform_cancelled = [&] {
    with_doc();
    deselect_picture(doc);
    doc->marked = true;
    doc->selection_rect = Rect{0, 0, 200, 300};
    ASSERT_TRUE(vx_drive_key_named("escape"));
  };
  // The result is taken before the floater is dropped, since afterwards there would be nothing
  // left to measure.
  auto floated_whole = [&] {
    const bool floated = doc->current_floater && doc->current_floater->width == 300;
    dispatch_menu_command(choice(99, 13), 0);  // dropped again for the rows after
    return floated;
  };
  // An effect dialog that stays open until Escape: the key waits in the queue.
  auto escape = [] { ASSERT_TRUE(vx_drive_key_named("escape")); };
  auto modeless = [](std::string title) {
    // Besides the dialog's title in the log, the tone table must be flagged as identity once the
    // command is over, so a cancelled effect may not leave its table behind.
    return [title] { return logged("dialogs", "modeless " + title) && tone_table_identity; };
  };

  // A command that changes the picture: the changed flag cleared first.
  auto doc_unchanged = [&] {
    with_doc();
    doc->changed = false;
  };
  auto doc_changed = [&] { return doc && doc->changed; };
  // Without a change that can be undone fade asks nothing and changes nothing.
  auto nothing_to_fade = [&] {
    with_doc();
    clear_undo();
    doc->changed = false;
  };
  auto faded_nothing = [&] {
    // The logged command is needed because the other two conditions would also hold if the command
    // had never run.
    return logged("menu", "command 99 2") && !logged("dialogs", "dialog 26") && !doc->changed;
  };

  // A palette not made is made by its maker when it is chosen.
  auto unmade = [&](int item) { return [&, item] { palettes.unmake(item); }; };
  // The auto-painting commands paint until a click, which they take.
  auto click_taken = [] {
    EventRecord e;
    // EventAvail looks at the queue without removing anything, so a true result here means that no
    // mouse-down is waiting and the command took the posted one.
    return !EventAvail(mDownMask, &e);
  };
  // A palette built since: its maker makes it and the choice shows it.
  auto made_and_shown = [&](int item, WindowPtr& window) {
    // The window is held by reference to the global: it may be null when the table is built and is
    // set by the maker during the command. The item is copied because the parameter is gone by
    // then.
    return [&, item] {
      palettes.remake(item);
      return window != nullptr && vx_peek(window)->visible;
    };
  };
  // The order matters. The two repeat rows expect commands 13/4 and 14/4 and stand before the rows
  // that choose effects from menus 11 to 15. Recording a session comes before stopping it, and
  // playing back a stroke before ending playback.
  std::vector<Row> rows = {
      {94, 3, unmade(3),
       [&] {
         // The class bit goes back before the result is worked out, so it is restored even when
         // the check fails.
         palettes.remake(3);
         return color_palette_window != nullptr && vx_peek(color_palette_window)->visible;
       },
       "colour palette made when start-up had not"},
      {94, 4, unmade(4), made_and_shown(4, brush_size_window), "brush size palette made when start-up had not"},
      {94, 5, unmade(5), made_and_shown(5, brush_controls_window), "brush controls palette made when start-up had not"},
      {94, 7, unmade(7), made_and_shown(7, expression_palette_window), "expression palette made when start-up had not"},
      {94, 8, unmade(8), made_and_shown(8, sample_stroke_window), "sample stroke pad made when start-up had not"},
      {94, 9, unmade(9),
       [&] {
         palettes.remake(9);
         const bool made = frisket_palette_window != nullptr && vx_peek(frisket_palette_window)->visible;
         if (made) HideWindow(frisket_palette_window);  // out of the way of the later rows
         return made;
       },
       "frisket palette made when start-up had not"},
      {94, 10, unmade(10),
       [&] {
         palettes.remake(10);
         const bool made = fill_palette_window != nullptr && vx_peek(fill_palette_window)->visible;
         if (made) HideWindow(fill_palette_window);  // out of the way of the later rows
         return made;
       },
       "fill options palette made when start-up had not"},
      {94, 11, unmade(11),
       [&] {
         palettes.remake(11);
         return looks_palette_window != nullptr && vx_peek(looks_palette_window)->visible;
       },
       "looks palette made when start-up had not"},
      {94, 12, unmade(12),
       [&] {
         palettes.remake(12);
         const bool made = color_set_window != nullptr && vx_peek(color_set_window)->visible;
         if (made) HideWindow(color_set_window);  // out of the way of the later rows
         return made;
       },
       "colour set window made when start-up had not"},
      {94, 13, unmade(13),
       [&] {
         palettes.remake(13);
         return floater_palette_window != nullptr && vx_peek(floater_palette_window)->visible;
       },
       "floater list palette made when start-up had not"},
      {94, 14, unmade(14),
       [&] {
         palettes.remake(14);
         return floater_library_window != nullptr && vx_peek(floater_library_window)->visible;
       },
       "portfolio palette made when start-up had not"},
      {1, 1, answer("1"), asked("dialog 14"), "About box"},
      {20, 1, answer("cancel"), asked("dialog"), "new-picture dialog"},
      {20, 2, answer("cancel"), asked("open"), "open dialog"},
      {20, 4, with_doc, [&] { return current_picture == nullptr; }, "document closed"},
      {20, 6, doc_and(answer("file " + saved)), [&] { return doc->has_file && !doc->changed; }, "saved"},
      {20, 7, doc_and(answer("cancel")), asked("save"), "save dialog"},
      {20, 8, doc_and(answer("2")), asked("alert 34"), "revert asked"},
      // Without TWAIN.DLL in the Windows directory both look for the source manager only.
      {20, 13, nullptr, [] { return logged("twain", "no source manager"); }, "TWAIN"},
      {20, 14, nullptr, [] { return logged("twain", "no source manager"); }, "TWAIN source"},
      {20, 16, doc_and(answer("cancel")), asked("dialog 62"), "resize"},
      {20, 18, answer("cancel"), asked("dialog 112"), "print options"},
      {20, 19, answer("cancel"), asked("dialog PRINTSETUP"), "page setup"},
      {20, 20, doc_and(answer("cancel")), asked("dialog PRINT: Print"), "print"},  // no kit session: no hook, the kit's own dialog
      {20, 22, doc_and([&] {
         // Quit asks only about a changed picture here. The answer 2 must leave the program
         // running with the same document current.
         doc->changed = true;
         ASSERT_TRUE(vx_drive_answer("2"));
       }),
       [&] { return logged("answer", "alert 10") && current_picture == doc; }, "quit asks and stays"},
      {99, 1, doc_and([&] {
         // The old pixels are saved before the fill, otherwise undo would have only the fill to go
         // back to. After undo, pixel 5,5 must match the test pattern and not 0x123456. The
         // comparison masks off the top byte.
         const Rect r = {0, 0, 10, 10};
         ASSERT_TRUE(save_rect_for_undo(doc, &r));
         ASSERT_TRUE(fill_image_rect(doc, &r, 0xFF123456u, true, false));
       }),
       [&] { return (get_canvas_pixel(doc, 5, 5) & 0xFFFFFF) == (test_pixel(5, 5, 1) & 0xFFFFFF); }, "undo"},
      {99, 2, nothing_to_fade, faded_nothing, "fade"},
      {99, 10, with_doc, [&] { return doc->marked && doc->selection_rect == (Rect{0, 0, 200, 300}); }, "select all"},
      // Before the clipboard rows: Paste into new picture reaches the frisket modes too.
      {99, 12, doc_and([&] {
         OutlineRecord* o = new_outline(4);
         ASSERT_NE(o, nullptr);
         // All three points are at 0,0. The row checks only the display and mask flags, so the
         // outline has to exist but needs no shape.
         const OutlinePoint pts[3] = {};
         ASSERT_TRUE(set_outline_points(o, pts, 3));
         append_outline(&doc->outlines, o);
       }),
       [&] { return doc->frisket_display_on && !doc->mask_tint_on && doc->mask_limit_on && doc->mask_limit_outside; },
       "frisket as selection"},
      {99, 4, doc_and([&] { dispatch_menu_command(choice(99, 10), 0); }),
       [&] { return clipboard_floater && clipboard_floater->width == 300 && !doc->marked; }, "cut"},
      {99, 5, doc_and([&] { dispatch_menu_command(choice(99, 10), 0); }),
       [&] { return clipboard_floater && clipboard_floater->width == 300 && clipboard_export_pending && doc->marked; },
       "copy"},
      {99, 6, with_doc, [&] { return doc->current_floater && doc->current_floater->width == 300; }, "paste"},
      {99, 7, with_doc, [&] { return current_picture != doc && current_picture && current_picture->width == 300; },
       "paste into new"},
      {99, 8, doc_and([&] { dispatch_menu_command(choice(99, 10), 0); }),
       [&] {
         return doc->marked && (get_canvas_pixel(doc, 5, 5) & 0xFFFFFF) == (doc->picture_paper_color & 0xFFFFFF);
       },
       "clear"},
      {99, 11, nullptr, [&] { return !doc->marked; }, "select none"},
      {99, 13, doc_and([&] {
         // Selects the whole picture and floats it, so that there is a floater to drop.
         dispatch_menu_command(choice(99, 10), 0);
         ASSERT_TRUE(float_selection(doc, true, true));
       }),
       [&] { return doc->current_floater == nullptr && list_is_empty(&doc->floaters); }, "drop floater"},
      // A click on the canvas samples its colour into the ranges; Escape cancels.
      {99, 14, doc_and([&] {
         alloc_colour_range_tables();
         colour_range = ColourRange{0, 0, 255, 0, 255, 0, 0};
         const Rect& c = doc->content_rect;
         // Clicks are given in screen coordinates, so the point 10 in from the left and 10 up from
         // the bottom of the content is converted from the window's own.
         const Point at = global(doc->window, SInt16(c.left + 10), SInt16(c.bottom - 10));  // clear of palettes
         // The click is queued ahead of the Escape so that the colour is sampled before the dialog
         // closes.
         vx_drive_click(at.h, at.v);
         ASSERT_TRUE(vx_drive_key_named("escape"));
       }),
       [&] {
         return colour_range.value_min <= colour_range.value_max && !colour_range_dialog_running() &&
                !doc->frisket_display_on;
       },
       "colour range"},
      {99, 15, doc_and(escape), [] { return logged("dialogs", "modeless Generate Mask"); }, "generate mask"},
      {99, 17, answer("cancel"), asked("dialog"), "preferences"},
      {10, 1, doc_and(escape), [] { return logged("menu", "command 13 4") && logged("dialogs", "modeless Apply Surface Texture"); }, "repeat last"},
      {10, 2, doc_and(escape), [] { return logged("menu", "command 14 4") && logged("dialogs", "modeless Glass Distortion"); }, "repeat previous"},
      {10, 4, doc_unchanged, doc_changed, "fill"},
      {11, 1, doc_and(escape), modeless("Brightness/Contrast"), "brightness"},
      {11, 2, doc_and(escape), modeless("Equalize"), "equalize"},
      {11, 3, doc_and(escape), modeless("Posterize"), "posterize"},
      {11, 4, doc_unchanged, doc_changed, "negative"},
      // Without the separation file the setup is missing, and the effect says so.
      {11, 5, doc_and([] { ASSERT_TRUE(vx_drive_answer("1")); ASSERT_TRUE(vx_drive_answer("1")); }),
       [] { return logged("dialogs", "separation setup could not be found") && logged("dialogs", "not enough memory"); },
       "printable"},
      {11, 6, doc_and(escape), modeless("Video Legal Colors"), "video legal"},
      // The transforms float the selection and run their dialogs, which Escape cancels.
      {12, 1, transform_cancelled, floated_whole, "rotate"},
      {12, 2, transform_cancelled, floated_whole, "scale"},
      {12, 3, transform_cancelled, floated_whole, "distort"},
      {12, 4, doc_unchanged, doc_changed, "flip h"},
      {12, 5, doc_unchanged, doc_changed, "flip v"},
      {13, 1, doc_and(escape), modeless("Color Overlay"), "overlay"},
      {13, 2, doc_and(escape), modeless("Adjust Dye Concentration"), "dye"},
      {13, 3, doc_and(answer("cancel")), asked("dialog 87"), "lighting"},
      {13, 4, doc_and(escape), modeless("Apply Surface Texture"), "surface texture"},
      {13, 5, doc_and(escape), modeless("Apply Screen"), "screen"},
      {14, 1, doc_and(escape), modeless("Sharpen"), "sharpen"},
      {14, 2, doc_and(escape), modeless("Soften"), "soften"},
      {14, 3, doc_and(escape), modeless("Motion Blur"), "motion blur"},
      {14, 4, doc_and(escape), modeless("Glass Distortion"), "glass distortion"},
      {15, 1, doc_and([] { ASSERT_EQ(PostEvent(mouseDown, 0), noErr); }), click_taken, "auto clone until a click"},
      // A wet brush cannot repaint from the clone source: its message says so.
      {15, 2, doc_and([&] {
         // With a clone source in place, it is the wet brush that stops the command. The answer
         // dismisses the message this brings up.
         clone_source_picture = doc;
         current_stroke_block.wet_paint = 1;
         ASSERT_TRUE(vx_drive_answer("1"));
       }),
       [&] {
         // The wet flag and the clone source are globals that later rows also use, so both are put
         // back here, whatever the result.
         current_stroke_block.wet_paint = 0;
         clone_source_picture = nullptr;
         return logged("message", "215");
       },
       "point-table clone"},
      {15, 3, doc_and(answer("cancel")), asked("dialog 80"), "marbling"},
      {15, 4, doc_and(answer("cancel")), asked("dialog 86"), "blobs"},
      {15, 5, doc_and(escape), modeless("Highpass Filter"), "highpass"},
      {15, 6, doc_and(answer("cancel")), asked("dialog 102"), "grid paper"},
      {93, 4, answer("1"), asked("dialog 20"), "stylus tracking"},
      {93, 6, doc_and([&] { doc->changed = false; }), [&] { return doc->changed; }, "dry"},
      {93, 7, with_doc, [&] { return doc->wet_layer_on; }, "wet paint on"},
      {93, 9, doc_and([&] {
         // The second picture has the same height and width but a different last argument. The
         // first is made current again afterwards, so that the command acts on doc with the other
         // picture as its clone source.
         other = open_doc(doc->height, doc->width, 3);
         ASSERT_NE(other, nullptr);
         make_document_current(doc);
         clone_source_picture = other;
         clone_offset_pending = true;
         tracing_on = false;
       }),
       [] { return tracing_on && read_item(93, 9).checked; }, "tracing paper"},
      {93, 10, doc_and([] { grid_shown = false; }), [] { return grid_shown && read_item(93, 10).checked; }, "grid"},
      {93, 11, answer("cancel"), asked("dialog 102"), "grid options"},
      {93, 12, doc_and([] { show_annotations = true; }),
       [] { return !show_annotations && !read_item(93, 12).checked; }, "annotations"},
      {93, 14, doc_and(answer("cancel")), asked("dialog 98"), "capture paper"},
      {93, 15, doc_and(answer("cancel")), asked("dialog 108"), "make paper"},
      {93, 16, with_doc, [&] { return clone_source_picture == doc && clone_offset_pending && clone_source_set; },
       "clone source"},
      {93, 17, [] { clone_source_wraps = false; }, [] { return clone_source_wraps && read_item(93, 17).checked; },
       "wraps"},
      {93, 18, doc_and([&] { primary_color = 0x00336699; }), [&] { return doc->picture_paper_color == 0x00336699; },
       "paper colour"},
      {93, 20, doc_and([&] {
         // Two inputs are needed: the key for the picking step and then the cancel for the save
         // question. The second pair of brackets on the next line matters, since answer() alone
         // only builds the function and queues nothing.
         escape();
         answer("cancel")();
       }),
       asked("Save the color set as"), "pick colour set"},
      {93, 21, answer("cancel"), asked("Open a color set"), "open colour set"},
      {93, 22, doc_and([] { ASSERT_TRUE(vx_drive_key_named("return")); }),
       [] { return !logged("dialogs", "DLOG 119 not found"); },
       "annotate"},
      {16, 1, answer("cancel"), asked("dialog 7"), "save brush"},
      {16, 2, [&] {
         // Fills the variant count to its limit so that saving another is refused. The next row's
         // variants() call sets the count back to 1.
         variant_count = kMaxVariants;
         ASSERT_TRUE(vx_drive_answer("1"));
       }, [] { return logged("message", "85"); }, "too many variants"},
      {16, 3, [&] {
         library.variants("Soft Charcoal");
         ASSERT_TRUE(vx_drive_answer("cancel"));
       },
       [&] { return logged("answer", "alert 31"); }, "delete variant asks"},
      // Changed dab settings not built yet: saving the table asks first.
      {16, 4, [&] { library.unbuilt_dab(); }, asked("alert 3"), "save dab table"},
      {16, 5, [&] { library.variants("Soft Charcoal"); }, [&] { return library.has_packed_table(); },
       "refresh dab table"},
      // Built settings: the table is packed into the library under the variant.
      {16, 4, [&] {
         library.variants("Soft Charcoal");
         // The refresh row just before has packed a table, so it is removed and checked to be
         // gone. Only then does finding one after the command show that saving wrote it.
         library.remove_packed_table();
         ASSERT_FALSE(library.has_packed_table());
       },
       [&] { return library.has_packed_table(); }, "save dab table"},
      {17, 1, answer("1"), asked("dialog 45"), "paper mover"},
      {17, 2, answer("1"), asked("dialog 45"), "frisket mover"},
      {17, 3, answer("1"), asked("dialog 45"), "brush mover"},
      {17, 4, answer("1"), asked("dialog 45"), "looks mover"},
      {17, 5, answer("1"), asked("dialog 45"), "session mover"},
      {17, 6, answer("1"), asked("dialog 45"), "floater mover"},
      {9, 2, nullptr, [] { return straight_line_mode && read_item(9, 2).checked && !read_item(9, 1).checked; },
       "straight lines"},
      {9, 1, nullptr, [] { return !straight_line_mode && read_item(9, 1).checked && !read_item(9, 2).checked; },
       "freehand"},
      {9, 4, nullptr, [] { return stroke_mode_pending && !stroke_source_mode; }, "record stroke"},
      {9, 5, nullptr, [] { return stroke_source_mode; }, "play back stroke"},
      {9, 6, nullptr, [] { return !stroke_source_mode; }, "stop playing back"},
      {9, 7, doc_and([] {
         // The stroke needs its storage before a point can be appended. One point is enough, with
         // 10 in the high 16 bits of its first two fields (10 << 16 = 655360). The mouse-down is
         // posted last and waits in the queue to end the playback.
         ASSERT_TRUE(alloc_stroke_points());
         append_stroke_buffer(StrokePoint{10 << 16, 10 << 16, 1, 0x10000, 0, 0});
         buffered_stroke_centre();
         ASSERT_EQ(PostEvent(mouseDown, 0), noErr);
       }),
       click_taken, "auto playback until a click"},
      {9, 12, answer("2"), [] { return logged("answer", "dialog 57") && !playback_running; }, "session manager"},
      {9, 9, [&] { session_library_file = library.file; }, [] { return session_recording; }, "record session"},
      {9, 10, answer("cancel"), asked("dialog"), "recording options"},
      {9, 11, answer("cancel"), [] { return !session_recording && logged("answer", "dialog 58"); },
       "stop recording"},
      {7, 11, with_doc, [&] { return doc->zoom_level == 2; }, "view scale 200%"},
      {7, 9, with_doc, [&] { return doc->zoom_level == 0; }, "view scale 100%"},
      {94, 16, [] { palettes_hidden = false; }, [] { return palettes_hidden; }, "hide palettes"},
      {94, 16, nullptr, [] { return !palettes_hidden; }, "show palettes"},
      {94, 1, nullptr, [&] { return palettes.shown(1); }, "tool palette"},
      {94, 2, nullptr, [&] { return palettes.shown(2); }, "brush palette"},
      {94, 3, nullptr, [&] { return palettes.shown(3); }, "colour palette"},
      {94, 4, nullptr, [&] { return palettes.shown(4); }, "brush size palette"},
      {94, 5, nullptr, [&] { return palettes.shown(5); }, "brush controls palette"},
      {94, 6, nullptr, [&] { return palettes.shown(6); }, "paper palette"},
      {94, 7, nullptr, [&] { return palettes.shown(7); }, "expression palette"},
      {94, 8, nullptr, [&] { return palettes.shown(8); }, "sample stroke pad"},
      {94, 9, nullptr, [&] { return palettes.shown(9); }, "frisket palette"},
      {94, 10, nullptr, [&] { return palettes.shown(10); }, "paint bucket palette"},
      {94, 11, nullptr, [&] { return palettes.shown(11); }, "looks palette"},
      {94, 12, nullptr, [&] { return palettes.shown(12); }, "colour set window"},
      {94, 13, nullptr, [&] { return palettes.shown(13); }, "floater list palette"},
      {94, 14, nullptr, [&] { return palettes.shown(14); }, "floater library palette"},
      {94, document_menu_first_item, [&] {
         // Opening a second document moves the current picture away from the first. Without that,
         // the first could be current already and the check would pass with the command doing
         // nothing.
         with_doc();
         first = open_document_table[0];
         ASSERT_NE(open_doc(50, 50, 2), nullptr);
       },
       [&] { return current_picture == first && current_picture_window == first->window; }, "first document"},
      // No plug-ins were scanned: the host is reached and finds no entry.
      {50, 1, nullptr, [] { return logged("plugins", "no plug-in at menu 50 item 1"); }, "acquire plug-in"},
      {51, 1, nullptr, [] { return logged("plugins", "no plug-in at menu 51 item 1"); }, "export plug-in"},
      {60, 1, nullptr,
       [] {
         // The choice must be remembered as the last effect even though no plug-in was found to
         // run.
         return logged("plugins", "no plug-in at menu 60 item 1") && last_effect_command.menu == 60 &&
                last_effect_command.item == 1;
       },
       "filter plug-in"},
      {133, 1, nullptr, [] { return logged("session", "no key for Play Session") && logged("beep", "1"); },
       "play session by key"},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.menu) + "/" + std::to_string(row.item) + " " + row.what);
    if (row.before) row.before();
    // Cleared after the set-up because some set-ups dispatch commands themselves, and their log
    // lines must not count as the row's own.
    vx_log_clear();
    // Something borrowed the pool's memory; the title is still highlighted.
    const UInt32 before = tiles_allocated;
    release_tile_memory(SInt32(2 * kTileBlockBytes));
    const UInt32 lent = tiles_allocated;
    // If nothing was released, the refill checks below would prove nothing, so the test stops
    // here.
    ASSERT_LT(lent, before);
    // Leaves the title highlighted as a real menu choice does, so that the check for 0 below shows
    // the command path cleared it.
    HiliteMenu(row.menu);
    dispatch_menu_command(choice(row.menu, row.item), 0);
    // The check runs before the pool is measured. The whole log is put into the message only when
    // the check fails.
    EXPECT_TRUE(row.reached()) << [] {
      std::string all;
      for (const auto& l : vx_log_lines()) all += l + "\n";
      return all;
    }();
    EXPECT_EQ(vx_menu_hilited(), 0);
    // Refilled: a second refill finds nothing more to take back.
    const UInt32 refilled = tiles_allocated;
    refill_tile_pool();
    EXPECT_EQ(tiles_allocated, refilled);
    // The pool must have grown from its lent size but need not be back at its starting size: with
    // 100 tiles before and 90 after lending, 95 passes and 90 fails.
    if (row.menu != kStrokeMenuId) {  // session chunks keep the memory they took
      EXPECT_GT(refilled, lent);
    }
    // An answer still queued means the command asked for less than the row expected. The queue is
    // then emptied so that a leftover cannot answer the next row's dialog.
    EXPECT_EQ(host_answers_queued(), 0u);
    host_clear_answers();
  }
  // The loop never clears this list, so it covers questions from all the rows that had no answer
  // queued. The message shows the first of them.
  EXPECT_TRUE(host_unanswered().empty()) << (host_unanswered().empty() ? "" : host_unanswered()[0]);
  variant_count = 0;
}

}  // namespace
