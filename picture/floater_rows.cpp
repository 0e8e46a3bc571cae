#include "picture/floater_rows.h"

#include "picture/floater_walk.h"
#include "picture/picture_record.h"

namespace {

void add_rows(ListHead* head, SInt16 depth, std::vector<PictureRecord*>* rows) {
  if (!head->next) return;
  for (ListHead* l = head->prev; l != head; l = l->prev) {
    PictureRecord* f = picture_of_link(l);
    f->depth = depth;
    rows->push_back(f);
    // A damaged tree deeper than the walk is listed no deeper than it.
    if (f->is_group && f->group_open && depth < kFloaterWalkLevels) add_rows(&f->floaters, SInt16(depth + 1), rows);
  }
}

ListHead* find_list(ListHead* head, PictureRecord* target, SInt16 level, SInt16* found_level) {
  if (!head->next) return nullptr;
  for (ListHead* l = head->next; l != head; l = l->next) {
    PictureRecord* f = picture_of_link(l);
    if (f == target) {
      if (found_level) *found_level = level;
      return head;
    }
    if (f->is_group && level + 1 < kFloaterWalkLevels)
      if (ListHead* h = find_list(&f->floaters, target, SInt16(level + 1), found_level)) return h;
  }
  return nullptr;
}

}  // namespace

std::vector<PictureRecord*> floater_list_rows(PictureRecord* picture) {
  std::vector<PictureRecord*> rows;
  if (picture) add_rows(&picture->floaters, 1, &rows);
  return rows;
}

ListHead* list_holding_floater(PictureRecord* picture, PictureRecord* floater, SInt16* level) {
  if (!picture || !floater) return nullptr;
  return find_list(&picture->floaters, floater, 0, level);
}
