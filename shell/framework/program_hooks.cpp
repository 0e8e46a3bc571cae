/*
 * Holds the one definition of each program-wide hook list.
 */
#include "shell/framework/program_hooks.h"

HookList<> menus_changed;
HookList<SInt16> tool_chosen;
HookList<> menus_disabled;
HookList<> tool_interaction_finished;
