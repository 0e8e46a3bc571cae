#include "session/text_tokenizer.h"

#include "platform/base/pending.h"

void init_token_classes() { VX_PENDING("character classes of the script tokenizer"); }
