// The question asked before a variant is replaced by one of the same name.
#pragma once
#include "platform/base/mactypes.h"

// True when the variant of record `existing_id` may be replaced: never for a
// built-in one (id below 1024, said by a message), else when caution alert
// 28, naming the variant and its brush, is answered with Replace.
Boolean ask_replace_variant(SInt16 existing_id, ConstStringPtr variant_name, ConstStringPtr brush_name);
