/*
 * Turns a text path into a floater selection by clearing the old one and walking the nested
 * floater lists, one level for each slash. The first floater named becomes current and lends its
 * mask flags and rectangle to the picture; later ones are only marked. One cursor is shared by all
 * levels, so a nested walk goes on where its caller stopped. A failure partway keeps what was
 * marked before it, and the palette is refreshed in either case.
 */
#include "session/playback_floater_path.h"

#include <vector>

#include "picture/floater_arrangement.h"
#include "picture/floater_palette.h"
#include "picture/picture_record.h"
#include "picture/selection_float_helpers.h"
#include "picture/selection_state.h"
#include "picture/view_mapping.h"
#include "resources/resource_ids.h"
#include "session/recording/session_messages.h"
#include "shell/framework/lists.h"

namespace {

// The text is a Pascal string: byte 0 is its length and characters start at 1. Past the end peek
// gives 0, which matches no digit, slash or comma.
struct PathCursor {
  ConstStringPtr text;
  int at = 1;  // the next character
  bool done() const { return at > text[0]; }
  UInt8 peek() const { return done() ? 0 : text[at]; }
};

bool read_number(PathCursor& c, SInt32* n) {
  if (c.done() || c.peek() < '0' || c.peek() > '9') return false;
  SInt32 v = 0;
  while (!c.done() && c.peek() >= '0' && c.peek() <= '9') {
    v = v * 10 + (c.peek() - '0');
    // Tested after each digit, so the value never gets near the limit of 32 bits however many
    // digits follow.
    if (v > 32767) return false;
    ++c.at;
  }
  *n = v;
  return true;
}

// With four members A, B, C and D, k is 4: A answers to 0, B to 3, C to 2 and D to 1. A number
// outside the list gives null.
PictureRecord* member_numbered(ListHead* list, SInt32 n) {
  std::vector<PictureRecord*> members;
  for (ListHead* l = list->next; l && l != list; l = l->next) members.push_back(picture_of_link(l));
  const SInt32 k = SInt32(members.size());
  for (SInt32 j = 0; j < k; ++j)
    if ((j == 0 ? 0 : k - j) == n) return members[size_t(j)];
  return nullptr;
}

void make_current(PictureRecord* picture, PictureRecord* member) {
  picture->current_floater = member;
  picture->marked = true;
  picture->floater_selected = true;
  picture->is_masked = member->is_masked;
  picture->is_mask_inverted = member->is_mask_inverted;
  picture->selection_rect = member->selection_rect;
  map_selection_to_window(picture);
  mark_selection_active();
}

bool walk_floater_path(PictureRecord* picture, ListHead* group, PathCursor& c, int depth) {
  if (c.peek() != '/') {
    SInt32 ignored;
    ++c.at;
    read_number(c, &ignored);
    return false;
  }
  ++c.at;
  for (;;) {
    SInt32 n;
    if (!read_number(c, &n)) return false;
    PictureRecord* member = member_numbered(group, n);
    if (!member) {
      show_session_message(res::message::command_not_found);
      return false;
    }
    if (c.peek() == '/') {
      // Only a group has members to descend into, and the depth limit bounds the recursion for a
      // long path.
      if (!member->is_group || depth >= 64) {
        show_session_message(res::message::text_not_read);
        return false;
      }
      member->group_open = true;
      return walk_floater_path(picture, &member->floaters, c, depth + 1);
    }
    // The caller cleared current_floater, so this holds for the first floater reached only. For
    // "/2,3" member 2 becomes current and both are marked; for "/1/2" group 1 is opened but not
    // marked.
    if (!picture->current_floater) make_current(picture, member);
    member->marked = true;
    if (c.done()) return true;
    if (c.peek() != ',') {
      show_session_message(res::message::script_character_unreadable);
      return false;
    }
    ++c.at;
  }
}

}  // namespace

bool select_floater_by_path(PictureRecord* picture, ConstStringPtr path) {
  // Must come before the pointer is cleared and a new rectangle is stored, while selection_rect
  // still tells where the old selection was drawn.
  if (picture->current_floater) invalidate_image_rect(picture, &picture->selection_rect);
  picture->current_floater = nullptr;
  picture->floater_selected = false;
  unmark_group_members(picture);
  bool ok = true;
  if (path[0] == 0) {
    picture->marked = false;
  } else {
    PathCursor c{path};
    ok = walk_floater_path(picture, &picture->floaters, c, 0);
  }
  refresh_floater_palette(false);
  return ok;
}
