#include "platform/kit/message_hook.h"

namespace {
KitMessageHook g_hook = nullptr;
}  // namespace

KitMessageHook ASI_SETMESSAGEHOOK(KitMessageHook hook) {
  KitMessageHook old = g_hook;
  g_hook = hook;
  return old;
}

bool vx_kit_message_hooked(MSG* message) { return g_hook && g_hook(message); }
