#include "brush/variant_replace_alert.h"

#include <string>

#include "brush/brush_variant.h"
#include "platform/base/log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/resources/resources.h"
#include "shell/framework/messages.h"

SInt16 ask_replace_variant(SInt16 existing_id) {
  Str255 kind;
  GetIndString(kind, 1, existing_id < kFirstUserVariantId ? 128 : 129);
  ParamText(kind, nullptr, nullptr, nullptr);
  return caution_alert(28);  // 1 replaces; Cancel, or no alert, keeps the variant
}
