// Keeping the looks palette in step with its library.
#pragma once

void refresh_looks_palette();
