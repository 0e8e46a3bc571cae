// The kit's message hook: a routine that sees every Windows message the
// pump takes before it is dispatched, and keeps it from being dispatched
// by answering TRUE. A program installs one while a device's own window
// needs the messages first (a TWAIN source).
#pragma once
#include "platform/win/wintypes.h"

using KitMessageHook = BOOL (*)(MSG* message);
// Installs the hook (none removes it); answers the one it replaces.
KitMessageHook ASI_SETMESSAGEHOOK(KitMessageHook hook);
// The pump's question: true when the hook took the message.
bool vx_kit_message_hooked(MSG* message);
