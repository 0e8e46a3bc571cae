// The events an effect dialog's loop hands on: the close box answers false
// only when released inside, the paper palette takes clicks only when
// allowed and refreshes the preview only when the paper changed, updates
// reach other windows' objects and the effect's callback only for the
// current document, and activation rehilites the document.
#include "shell/framework/effect_dialog_events.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/events/events.h"
#include "platform/memory/memory.h"
#include "platform/host/drive_api.h"
#include "platform/quickdraw/ports.h"
#include "platform/quickdraw/regions.h"
#include "shell/framework/preview_pane.h"
#include "shell/framework/window_objects.h"

namespace {

// These live at file scope because the handlers and hooks that bump them capture nothing. SetUp
// zeroes them, so a count covers one test.
int g_clicks, g_mouse_ups, g_updates, g_callbacks, g_rehilites;
bool g_paper_changes;
WindowObject* g_paper;
WindowPtr g_document;

void count_click(WindowObject*, EventRecord*, Point) { ++g_clicks; }
void count_mouse_up(WindowObject*, EventRecord*) { ++g_mouse_ups; }
void count_update(WindowObject*, EventRecord*) { ++g_updates; }
void count_callback(EventRecord*) { ++g_callbacks; }
void count_rehilite() { ++g_rehilites; }

// The screen and the hooks are set up once for the whole suite, while the windows are made anew
// per test. The hooks read g_paper and g_document when called, so SetUp can point them at fresh
// windows without setting the hooks again.
class EffectDialogEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(vx_drive_start_headless(640, 480));
    InitGraf(&qd.thePort);
    InitWindows();
    effect_paper_palette.set([]() { return g_paper; });
    // Forwards to the object's own click handler, which makes g_clicks show that the palette was
    // reached. The answer stands for "the paper changed" and comes from g_paper_changes, so a test
    // can choose it separately from the click.
    effect_paper_palette_click.set([](WindowObject* o, EventRecord* e, Point local) -> Boolean {
      o->click(o, e, local);
      return g_paper_changes;
    });
    effect_current_document_window.set([]() { return g_document; });
    // Added once per suite rather than in SetUp, because the activation test expects one event to
    // give a count of exactly 1.
    effect_document_rehilite.add(count_rehilite);
  }
  static void TearDownTestSuite() { vx_drive_stop(); }
  // The object list must be initialised before make_object attaches anything. The three content
  // rectangles do not overlap (dialog left, paper right, document below), so point_of can find
  // visible content in each.
  void SetUp() override {
    init_window_object_list();
    g_clicks = g_mouse_ups = g_updates = g_callbacks = g_rehilites = 0;
    g_paper_changes = false;
    drag_bounds = (**GetGrayRgn()).rgnBBox;
    paper_ = make_object(Rect{60, 340, 200, 500});
    document_ = make_object(Rect{300, 340, 440, 600});
    // In front, with an OK button whose frame a drag redraws.
    Rect r = {60, 20, 260, 300};
    Str255 title = {6, 'E', 'f', 'f', 'e', 'c', 't'};
    const UInt8 ok[] = {0, 0, 0, 0, 0, 0, 0, 170, 0, 200, 0, 190, 1, 4, 4, 2, 'O', 'K'};
    Handle items = NewHandle(sizeof ok);
    std::memcpy(*items, ok, sizeof ok);
    dialog_ = NewDialog(nullptr, &r, title, true, 0, vx_in_front(), true, 0, items);
    g_paper = paper_;
    g_document = document_->window;
    Rect pane = {10, 10, 110, 110}, bounds = {0, 0, 50, 50};
    // A source the pane never reads: no row readers are registered here.
    ASSERT_TRUE(begin_preview(dialog_, reinterpret_cast<PictureRecord*>(&pane_source_), &bounds, &pane));
    // Drops events still queued from an earlier test or from making the windows, so the script's
    // own mouse-down is the first one routed.
    FlushEvents(everyEvent, 0);
  }
  // The preview ends while its dialog still exists. The window pointer is read before the object
  // is deleted, because the window is disposed after it. mouse_down_object may still point at the
  // deleted paper object and is cleared for the next test.
  void TearDown() override {
    end_preview();
    for (WindowObject* o : {paper_, document_}) {
      WindowPtr w = o->window;
      o->dispose(o);
      delete o;
      DisposeWindow(w);
    }
    DisposeDialog(dialog_);
    mouse_down_object = nullptr;
    g_paper = nullptr;
    g_document = nullptr;
  }
  // The counting handlers go in after init_window_object and attach, so neither of those can
  // overwrite them. The window has a close box, which the close box test needs on the paper
  // window.
  WindowObject* make_object(Rect r) {
    Str255 title = {1, 'W'};
    WindowPtr w = NewCWindow(nullptr, &r, title, true, 4, vx_in_front(), true, 0);
    auto* o = new WindowObject{};
    init_window_object(o, kClassWindow);
    o->attach(o, w);
    o->click = count_click;
    o->mouse_up = count_mouse_up;
    o->update = count_update;
    return o;
  }
  // A point of `window` that FindWindow gives this part.
  static Point point_of(WindowPtr window, SInt16 part) {
    // Searches the 640 by 480 screen row by row and takes the topmost, then leftmost match.
    // Testing the part alone would not do, since several windows have content or a title bar. When
    // nothing matches, the failure is recorded and (0, 0) is returned.
    for (SInt16 v = 0; v < 480; ++v)
      for (SInt16 h = 0; h < 640; ++h) {
        WindowPtr hit = nullptr;
        if (FindWindow(Point{v, h}, &hit) == part && hit == window) return Point{v, h};
      }
    ADD_FAILURE() << "no point of part " << part;
    return Point{0, 0};
  }
  // Runs the script and routes the first mouse-down (and then the
  // mouse-up) it brings; answers what the mouse-down's routing answered.
  bool route_script(const std::string& script, Boolean paper_allowed) {
    // The answer starts as true, so a script whose mouse-down never arrives would look like a
    // normal click; the check on routed at the end catches that.
    bool answer = true, routed = false;
    std::string err;
    EXPECT_TRUE(vx_drive_run_script(script, [&] {
      EventRecord e;
      // The mask leaves update and activate events in the queue, so they are not routed in place
      // of the script's clicks.
      if (GetNextEvent(mDownMask | mUpMask, &e)) {
        bool a = route_effect_dialog_event(&e, dialog_, paper_allowed, nullptr);
        if (e.what == mouseDown && !routed) {
          answer = a;
          routed = true;
        }
      }
      return true;
    }, &err)) << err;
    EXPECT_TRUE(routed);
    return answer;
  }
  // preview_pane is in the dialog's local coordinates but the update region is global, so the pane
  // is shifted by the dialog's origin before the two are intersected. With the dialog at top 60,
  // left 20, the pane (10, 10, 110, 110) becomes (70, 30, 170, 130). The current port is put back
  // afterwards.
  bool pane_invalid() {
    RgnHandle pane = NewRgn();
    RectRgn(pane, &preview_pane);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog_);
    Point origin = {0, 0};
    LocalToGlobal(&origin);
    SetPort(saved);
    OffsetRgn(pane, origin.h, origin.v);
    RgnHandle both = NewRgn();
    SectRgn(pane, vx_peek(dialog_)->updateRgn, both);
    bool invalid = !EmptyRgn(both);
    DisposeRgn(both);
    DisposeRgn(pane);
    return invalid;
  }
  // ValidRect works on the current port, hence the switch to the dialog. Clearing its update
  // region first means that pane_invalid afterwards reports what the tested click did, not the
  // first drawing of the window.
  void validate_dialog() {
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog_);
    ValidRect(&vx_peek(dialog_)->port.portRect);
    SetPort(saved);
  }
  // A Point holds v before h, but the script's move takes the horizontal position first.
  static std::string click_at(Point p, Point release) {
    char s[120];
    std::snprintf(s, sizeof s, "move %d %d\ndown\nmove %d %d\nup\n", p.h, p.v, release.h, release.v);
    return s;
  }
  WindowPtr dialog_ = nullptr;
  WindowObject* paper_ = nullptr;
  WindowObject* document_ = nullptr;
  int pane_source_ = 0;
};

TEST_F(EffectDialogEvents, TheCloseBoxAnswersFalseOnlyWhenReleasedInside) {
  Point box = point_of(dialog_, inGoAway);
  EXPECT_FALSE(route_script(click_at(box, box), true));
  EXPECT_TRUE(route_script(click_at(box, Point{SInt16(box.v + 100), SInt16(box.h + 100)}), true));
  // Another window's close box does nothing and does not end the loop.
  HiliteWindow(paper_->window, true);
  // FindWindow reports a close box for an active window, and the dialog is the one in front, so
  // the paper window had to be hilited before this search.
  Point other = point_of(paper_->window, inGoAway);
  EXPECT_TRUE(route_script(click_at(other, other), true));
  EXPECT_EQ(g_clicks, 0);
}

TEST_F(EffectDialogEvents, ThePaperPaletteTakesClicksOnlyWhenAllowed) {
  Point in_paper = point_of(paper_->window, inContent);
  // The third row sets changes to true yet expects no click, which shows that permission is
  // checked before the palette hook is called.
  struct Case {
    Boolean allowed;
    bool changes;
    int clicks, ups;
    bool invalid;
  } cases[] = {
      {true, true, 1, 1, true},
      {true, false, 1, 1, true},  // the mouse-up always refreshes
      {false, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    g_clicks = g_mouse_ups = 0;
    g_paper_changes = c.changes;
    // Without this reset and the validation below, a row could pass on the object or the invalid
    // pane left by the row before it.
    mouse_down_object = nullptr;
    validate_dialog();
    EXPECT_TRUE(route_script(click_at(in_paper, in_paper), c.allowed));
    EXPECT_EQ(g_clicks, c.clicks);
    EXPECT_EQ(g_mouse_ups, c.ups);
    EXPECT_EQ(pane_invalid(), c.invalid);
    EXPECT_EQ(mouse_down_object, c.allowed ? paper_ : nullptr);
  }
}

TEST_F(EffectDialogEvents, AClickThatChangesNoPaperLeavesThePaneUntilTheMouseUp) {
  Point in_paper = point_of(paper_->window, inContent);
  validate_dialog();
  g_paper_changes = false;
  // Routed directly, with no script and no mouse-up, because the mouse-up would refresh the pane
  // and hide what the click alone did.
  EventRecord down{};
  down.what = mouseDown;
  down.where = in_paper;
  EXPECT_TRUE(route_effect_dialog_event(&down, dialog_, true, nullptr));
  EXPECT_FALSE(pane_invalid());
  g_paper_changes = true;
  EXPECT_TRUE(route_effect_dialog_event(&down, dialog_, true, nullptr));
  EXPECT_TRUE(pane_invalid());
  EXPECT_EQ(g_clicks, 2);
}

TEST_F(EffectDialogEvents, UpdatesReachObjectsAndTheCallbackOnlyForTheDocument) {
  EventRecord e{};
  e.what = updateEvt;
  // An update event carries its window in message. The paper window is not the current document,
  // so its object is updated but the callback stays at 0.
  e.message = reinterpret_cast<intptr_t>(paper_->window);
  EXPECT_TRUE(route_effect_dialog_event(&e, dialog_, false, count_callback));
  EXPECT_EQ(g_updates, 1);
  EXPECT_EQ(g_callbacks, 0);
  e.message = reinterpret_cast<intptr_t>(document_->window);
  EXPECT_TRUE(route_effect_dialog_event(&e, dialog_, false, count_callback));
  EXPECT_EQ(g_updates, 2);
  EXPECT_EQ(g_callbacks, 1);
  // A null callback is accepted even for the document's window.
  EXPECT_TRUE(route_effect_dialog_event(&e, dialog_, false, nullptr));
  EXPECT_EQ(g_callbacks, 1);
  // The update was served: the window no longer needs it.
  EXPECT_TRUE(EmptyRgn(vx_peek(document_->window)->updateRgn));
}

TEST_F(EffectDialogEvents, ActivationRehilitesTheDocumentAndOtherEventsAreIgnored) {
  EventRecord e{};
  e.what = activateEvt;
  e.message = reinterpret_cast<intptr_t>(dialog_);
  EXPECT_TRUE(route_effect_dialog_event(&e, dialog_, false, nullptr));
  EXPECT_EQ(g_rehilites, 1);
  e.what = keyDown;
  e.message = 'a';
  EXPECT_TRUE(route_effect_dialog_event(&e, dialog_, false, nullptr));
  EXPECT_EQ(g_clicks + g_mouse_ups + g_updates + g_callbacks, 0);
}

TEST_F(EffectDialogEvents, DraggingTheTitleBarMovesTheDialog) {
  Point bar = point_of(dialog_, inDrag);
  // A copy of the frame's global box, so it keeps the old position after the drag moves the
  // region.
  Rect before = (**vx_peek(dialog_)->strucRgn).rgnBBox;
  EXPECT_TRUE(route_script(click_at(bar, Point{SInt16(bar.v + 30), SInt16(bar.h + 40)}), false));
  Rect after = (**vx_peek(dialog_)->strucRgn).rgnBBox;
  EXPECT_EQ(after.top - before.top, 30);
  EXPECT_EQ(after.left - before.left, 40);
}

}  // namespace
