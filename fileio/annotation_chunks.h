// The stored form of a record's colour annotations ('ANNO': 40 bytes per
// annotation, point A v/h, point B v/h, a 32-byte zero-terminated label),
// converted to and from the record's annotation list.
#pragma once
#include "color/model/annotations.h"
#include "platform/base/mactypes.h"
#include "shell/framework/lists.h"

// One node of a record's annotation list, as the colour layer keeps it.
using AnnotationNode = ColorAnnotation;

constexpr SInt32 kAnnotationRecordSize = 40;

// The list in stored order, machine-order words (the chunk writer converts
// them); none when it cannot be allocated.
Handle annotation_list_to_handle(ListHead* list);
// Appends the handle's whole records to the list; stops at the first
// allocation failure and keeps what was made.
void annotation_list_from_handle(ListHead* list, Handle block);
// Frees every node of the list (the list is left empty).
void free_annotation_nodes(ListHead* list);
