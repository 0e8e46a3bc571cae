#include "picture/picture_clients.h"

AnswerHook<Boolean, PictureRecord*> document_window_opener;
HookList<> document_changed;
HookList<WindowPtr> scroll_bars_changed;
HookList<SInt16, const EventRecord*> view_scale_chosen;
HookList<> painting_cursor_changed;
HookList<SInt16> frisket_draw_mode_chosen;
HookList<SInt16> frisket_display_mode_chosen;
AnswerHook<Boolean, PictureRecord*, SInt16, SInt16, Boolean> outlines_drawn;
HookList<ListHead*, Fixed, Fixed> outlines_drawn_offset;
HookList<const Rect*, Fixed, Fixed> bounds_drawn_offset;
HookList<PictureRecord*> mask_rebuilt_from_outlines;
HookList<WindowPtr> document_frame_changed;
HookList<PictureRecord*> item_rect_outline_needed;
