#include "brush/variant_replace_alert.h"

#include <string>

#include "brush/brush_variant.h"
#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

SInt16 ask_replace_variant(SInt16 existing_id) {
  Str255 kind;
  GetIndString(kind, res::string_list::message,
               existing_id < kFirstUserVariantId ? res::message::built_in_variant_unchangeable
                                                 : res::message::delete_variant_question);
  ParamText(kind, nullptr, nullptr, nullptr);
  return caution_alert(res::alert::replace_variant);  // 1 replaces; Cancel, or no alert, keeps the variant
}
