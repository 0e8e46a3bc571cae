// The program's numeric helpers in one include: units, fixed-point maths,
// the random generator and the sort.
#pragma once
#include "shell/framework/fixed_math.h"
#include "shell/framework/random.h"
#include "shell/framework/sort.h"
#include "shell/framework/units.h"
