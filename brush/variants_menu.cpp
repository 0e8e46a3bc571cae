#include "brush/variants_menu.h"

#include "platform/base/pending.h"

MenuHandle variants_menu = nullptr;

void build_variants_menu() { VX_PENDING("variants menu"); }
void load_variant_settings() { VX_PENDING("variants menu"); }
void select_variant(SInt16) { VX_PENDING("variants menu"); }
