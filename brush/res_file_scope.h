// Puts the current resource file back when it goes out of scope.
#pragma once
#include "platform/resources/resources.h"

struct ResFileScope {
  SInt16 saved = CurResFile();
  ~ResFileScope() { UseResFile(saved); }
};
