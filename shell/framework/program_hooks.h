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
// Every menu of the bar disabled (an effect dialog is open).
extern HookList<> menus_disabled;
