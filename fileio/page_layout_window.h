// The page layout window: the current picture's size and its place on the page.
#pragma once

void show_page_layout();
