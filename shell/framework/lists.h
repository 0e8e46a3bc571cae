// Circular doubly linked lists with a sentinel head. Every node begins with
// the same two links (a ListHead as its first member), so one set of
// routines links open pictures, floaters, outlines, window objects...
#pragma once
#include "platform/base/mactypes.h"

struct ListHead {
  ListHead* next;
  ListHead* prev;
};

void list_init(ListHead* head);                         // empty: both links point at head
bool list_is_empty(const ListHead* head);
SInt16 list_count(const ListHead* head);                // nodes after the head (saturates at 32767)
void list_insert_after(ListHead* after, ListHead* node);  // after head->prev appends at the tail
void list_unlink(ListHead* node);                       // node's own links are left as they were

// The same list built of relocatable records: the head and every node are
// handles whose records begin with these two handle links.
struct HandleListHead {
  Handle next;
  Handle prev;
};

// The links at the start of a handle's record.
inline HandleListHead* handle_list_links(Handle h) { return reinterpret_cast<HandleListHead*>(*h); }

void handle_list_init(Handle head);
void handle_list_insert(Handle after, Handle node);
void handle_list_unlink(Handle node);
