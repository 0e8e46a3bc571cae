// Keeping the floater list palette in step with the current document.
#pragma once

// The list is built again from the current picture's floaters when next drawn.
void invalidate_floater_list();
