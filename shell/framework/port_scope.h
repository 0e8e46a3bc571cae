// Draws in a port until the end of the scope, then puts the previous port back.
#pragma once
#include "platform/quickdraw/ports.h"

struct PortScope {
  GrafPtr saved;
  explicit PortScope(GrafPtr port) {
    GetPort(&saved);
    SetPort(port);
  }
  ~PortScope() { SetPort(saved); }
};
