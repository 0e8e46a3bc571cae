// The helpers moved to the shared test support.
#pragma once
#include "tests/support/program_run.h"
