// The kit's pump: the Event Manager's waiting calls run it. It dispatches
// every Windows message waiting (accelerators first, then TranslateMessage
// and DispatchMessage, so window procedures run as they would on Windows)
// and, when nothing was waiting, sleeps until host input comes or the time
// is up.
#pragma once
#include <cstdint>

bool vx_kit_pump(uint32_t waitTicks);
// A quit message reached the pump (ExitToShell, or PostQuitMessage by the program).
bool vx_kit_quit_seen();
