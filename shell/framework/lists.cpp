/*
 * Links and unlinks nodes in rings, by pointer or by handle. The head is itself a link, so no end
 * needs a null test, but it must be initialised before anything is inserted.
 */
#include "shell/framework/lists.h"

void list_init(ListHead* head) { head->next = head->prev = head; }

bool list_is_empty(const ListHead* head) { return head->next == head; }

SInt16 list_count(const ListHead* head) {
  SInt32 n = 0;
  // The cap keeps the result within SInt16 and also ends the walk on a damaged ring.
  for (const ListHead* p = head->next; p != head && n < 32767; p = p->next) ++n;
  return SInt16(n);
}

void list_insert_after(ListHead* after, ListHead* node) {
  ListHead* old_next = after->next;
  node->next = old_next;
  node->prev = after;
  after->next = node;
  old_next->prev = node;
}

void list_unlink(ListHead* node) {
  node->prev->next = node->next;
  node->next->prev = node->prev;
}

void handle_list_init(Handle head) {
  HandleListHead* r = handle_list_links(head);
  r->next = r->prev = head;
}

void handle_list_insert(Handle after, Handle node) {
  Handle old_next = handle_list_links(after)->next;
  // These record pointers hold only while no block moves, so nothing here may allocate.
  HandleListHead* n = handle_list_links(node);
  n->next = old_next;
  n->prev = after;
  handle_list_links(after)->next = node;
  handle_list_links(old_next)->prev = node;
}

void handle_list_unlink(Handle node) {
  HandleListHead* n = handle_list_links(node);
  handle_list_links(n->prev)->next = n->next;
  handle_list_links(n->next)->prev = n->prev;
}
