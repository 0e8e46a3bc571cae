// What any folder may tell the program's top: the menus must be brought up
// to date, a tool must become current. The shell registers the routines at
// start-up.
#pragma once
#include "platform/base/mactypes.h"
#include "shell/framework/hooks.h"

// The menu items' enabling and marks follow the program's state again.
extern HookList<> menus_changed;
// Makes a tool current through the tool palette, ending what the previous
// tool left pending.
extern HookList<SInt16> tool_chosen;
// Every menu is disabled while a dialog with its own event loop runs.
extern HookList<> menus_disabled;
// A pending tool interaction (a straight-line marker, an open polygon
// outline) is finished before a command changes the picture under it.
extern HookList<> tool_interaction_finished;
