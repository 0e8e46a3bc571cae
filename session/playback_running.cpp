/*
 * Defines the shared playback_running flag, which is false at program start.
 */
#include "session/playback_running.h"

Boolean playback_running = false;
