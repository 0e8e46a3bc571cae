// Hooks of the floater tools, the floater palette and the portfolio.
#include <string>
#include <vector>

#include "picture/picture_globals.h"
#include "picture/picture_record.h"
#include "resources/resource_ids.h"
#include "session/recording/record_builder.h"
#include "picture/picture_recording.h"
#include "session/recording/session_names.h"
#include "session/recording/session_recorder.h"

namespace {


// Members are numbered from the last backwards (last 1, the one before 2...),
// the first member 0; selected members of a level are listed, else the
// search descends into the level's groups in the same order.
bool append_level_path(ListHead* list, std::string& out, int depth) {
  // Gathered first because the numbers count from the end, so the level's size must be known
  // before any can be written.
  std::vector<PictureRecord*> members;
  for (ListHead* l = list->next; l && l != list; l = l->next) members.push_back(picture_of_link(l));
  const int k = int(members.size());
  // Of four members in list order, the numbers are 0, 3, 2, 1; a lone member gets 0.
  auto number = [k](int j) { return j == 0 ? 0 : k - j; };
  bool any = false;
  for (int j = k - 1; j >= 0; --j) {
    if (!members[j]->marked) continue;
    // The slash opens the level and commas separate its members: with the second and fourth of
    // four marked, the text is "/1,3".
    out += any ? "," : "/";
    out += std::to_string(number(j));
    any = true;
  }
  // Marks found here end the search, so marked floaters inside this level's groups are not listed
  // as well. The depth limit stops the descent in a damaged tree.
  if (any || depth > 64) return any;
  for (int j = k - 1; j >= 0; --j) {
    if (!members[j]->is_group) continue;
    // Remembers the length so that a group without marked members can be cut off again. One whose
    // last of several members is marked leaves a path such as "/2/1".
    size_t keep = out.size();
    out += '/';
    out += std::to_string(number(j));
    if (append_level_path(&members[j]->floaters, out, depth + 1)) return true;
    out.resize(keep);
  }
  return false;
}

}  // namespace

void format_floater_path(PictureRecord* picture, StringPtr text) {
  std::string path;
  if (picture) append_level_path(&picture->floaters, path, 0);
  // A Pascal string's length byte holds at most 255, so a longer path is cut. With nothing marked
  // the result is an empty string.
  if (path.size() > 255) path.resize(255);
  text[0] = UInt8(path.size());
  for (size_t i = 0; i < path.size(); ++i) text[i + 1] = UInt8(path[i]);
}

// The path is built from the marks as they stand at this moment, so callers must update the marks
// before recording.
void record_floating_select() {
  if (!session_hooks_active() || !current_picture) return;
  Str255 path;
  format_floater_path(current_picture, path);
  record_string_command(op_floating_select, path);
}

// The rectangle is read from the current picture and not passed in, so selection_rect must already
// hold the area to be recorded.
void record_float_selection(Boolean rectangular, Boolean option) {
  if (!session_hooks_active() || !current_picture) return;
  SessionRecordBuilder(op_float_selection)
      .u8(rectangular ? 1 : 0).u8(option ? 1 : 0).rect(current_picture->selection_rect).append();
}

void record_float_move(SInt16 dx, SInt16 dy) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_float_move).s16(dx).s16(dy).append();
}

void record_delete_floating_selection() { record_plain_command(op_delete_floating_selection); }

void record_drop_floating_selection(SInt16 masked) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_drop_floating_selection).s16(masked).append();
}

void record_drop_command() { record_plain_command(op_drop_command); }

// The palette passes offsets from the floater's old position as top and left, not coordinates. The
// variable-length name is written after the fixed fields.
void record_floating_name_and_options(ConstStringPtr name, SInt16 top, SInt16 left, SInt16 algorithm) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_floating_name_and_options).s16(top).s16(left).s16(algorithm).pstring(name).append();
}

// One operation covers both directions: subcode 1 opens the group and 0 closes it. The three
// functions below follow the same pattern.
void record_floating_open_close_group(SInt16 open) {
  record_command_with_subcode(op_floating_open_group, open ? 1 : 0);
}
void record_floating_group_ungroup(SInt16 group) {
  record_command_with_subcode(op_floating_group_items, group ? 1 : 0);
}
void record_floating_front_back(SInt16 front) {
  record_command_with_subcode(op_floating_bring_to_front, front ? 1 : 0);
}
void record_floating_forward_backward(SInt16 forward) {
  record_command_with_subcode(op_floating_forward_one, forward ? 1 : 0);
}

void record_floating_duplicate_selection() { record_plain_command(op_floating_duplicate_selection); }

// Written as the raw 16.16 value in pixels, so 1.5 is recorded as 0x18000 without rounding to the
// hundredths the palette shows.
void record_floating_feather(Fixed value) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_floating_feather).fixed(value).append();
}

void record_floating_opacity(Fixed value) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_floating_opacity).fixed(value).append();
}

// The subcode tells the two pop-ups apart, 1 for the item's own masking and 0 for the
// background's; the choice follows as a separate word.
void record_floating_masking(SInt16 item, SInt16 choice) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_floating_item_masking, item ? 1 : 0).s16(choice).append();
}

void record_drop_all() { record_plain_command(op_drop_all); }
void record_floating_restore_frisket() { record_plain_command(op_floating_restore_frisket); }

// The name is converted to its portable form first, and that form is recorded in place of the name
// passed in.
void record_portfolio_change(ConstStringPtr name) {
  if (!session_hooks_active()) return;
  Str255 portable;
  portable_library_name(name, res::file_name::portfolio_portable, res::file_name::portfolio_portable, portable);
  record_string_command(op_portfolio_change, portable);
}

// Horizontal is written before vertical, the reverse of the order in which a Point stores them, so
// a reader must take the fields in this order.
void record_portfolio_place(Point where, ConstStringPtr name) {
  if (!session_hooks_active()) return;
  SessionRecordBuilder(op_portfolio_place).s16(where.h).s16(where.v).pstring(name).append();
}
