#include "brush/variant_replace_alert.h"

#include "brush/brush_variant.h"
#include "platform/dialogs/dialogs.h"
#include "resources/resource_ids.h"
#include "shell/framework/messages.h"

Boolean ask_replace_variant(SInt16 existing_id, ConstStringPtr variant_name, ConstStringPtr brush_name) {
  // A built-in variant is never replaced: saving under its name would remove it from the library.
  if (existing_id < kFirstUserVariantId) {
    show_message_naming(res::message::built_in_variant_unchangeable, nullptr, variant_name);
    return false;
  }
  ParamText(nullptr, variant_name, brush_name, nullptr);
  return caution_alert(res::alert::replace_variant) == 1;  // Cancel, or no alert, keeps the variant
}
