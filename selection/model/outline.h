// Outlines (friskets): closed contours in 16.16 picture pixels, each holding
// the contours nested directly inside it (holes, which hold islands...).
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

#include <vector>

// Flag bits of an outline.
enum : UInt16 {
  kOutlineBusy = 1,
  kOutlineSelected = 2,
  kOutlineInverted = 4,
};

struct OutlinePoint {
  Fixed x;
  Fixed y;
};

struct OutlineRecord {
  ListHead links;         // next, prev in the list that holds the record
  UInt16 flags;
  SInt32 point_count;     // distinct vertices n; stored forms hold at most 32,767
  Handle points;          // n + 1 OutlinePoints, point n repeats point 0
  ListHead holes;         // contours nested directly inside this one
  ListHead work_list;     // intersection nodes while a boolean runs
  Fixed left, top, right, bottom;  // bounds of the contour's own points
};

inline OutlineRecord* outline_of(ListHead* node) { return reinterpret_cast<OutlineRecord*>(node); }
inline OutlinePoint* outline_points(const OutlineRecord* o) {
  return reinterpret_cast<OutlinePoint*>(*o->points);
}

// Iterates the outlines of a list: for (OutlineRecord* o : OutlineRange(head)).
struct OutlineRange {
  ListHead* head;
  struct It {
    ListHead* node;
    OutlineRecord* operator*() const { return outline_of(node); }
    It& operator++() {
      node = node->next;
      return *this;
    }
    bool operator!=(const It& o) const { return node != o.node; }
  };
  It begin() const { return {head->next}; }
  It end() const { return {head}; }
};

// A new empty contour (flags 0, no points, empty lists) with room for
// `room` points, or none when memory is short.
OutlineRecord* new_outline(SInt32 room);
// Sets the vertices of a contour from n distinct points (the closing point is added).
bool set_outline_points(OutlineRecord* o, const OutlinePoint* pts, SInt32 n);

OutlineRecord* copy_outline_tree(const OutlineRecord* src);
bool copy_outline_list(ListHead* dst, ListHead* src);
bool copy_selected_outlines(ListHead* dst, ListHead* src);
void free_outline_tree(OutlineRecord* o);
void free_outline_list(ListHead* head);
void append_outline(ListHead* head, OutlineRecord* o);

void update_outline_bounds(OutlineRecord* o);
void update_outline_list_bounds(ListHead* head);
bool point_in_outline(Fixed px, Fixed py, OutlineRecord* o);
OutlineRecord* find_outline_at_point(Fixed px, Fixed py, ListHead* head);
bool outline_is_clockwise(const OutlineRecord* o);
void orient_outline_tree(OutlineRecord* o, int wanted);
void reverse_outline_tree(OutlineRecord* o);
void reverse_outline_points(OutlineRecord* o);

void mark_outline_tree(OutlineRecord* o);
void unmark_outline_tree(OutlineRecord* o);
bool mark_outline_if_unmarked(OutlineRecord* o);
void restore_outline_mark(OutlineRecord* o, bool marked);
void mark_all_outlines(ListHead* head);
void unmark_all_outlines(ListHead* head);
// The nesting form over a list: `set` records which trees this call marked.
struct OutlineListMarks {
  std::vector<OutlineRecord*> marked;
};
void mark_outline_list(ListHead* head, OutlineListMarks* set);
void restore_outline_list_marks(ListHead* head, const OutlineListMarks* set);
