/*
 * Defines the shared current tool, which starts as the brush.
 */
#include "shell/framework/tool_state.h"

SInt16 current_tool = kToolBrush;
