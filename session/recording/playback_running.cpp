/*
 * Defines the shared playback flag, which is false at start-up.
 */
#include "session/recording/playback_running.h"

Boolean playback_running = false;
