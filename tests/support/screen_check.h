// What a screenshot shows inside rectangles: dark pixels (text, frames,
// icons) on the light ground of dialogs and palettes, and the rectangles of
// a shown dialog's items as the program's log lists them.
#pragma once
#include <string>
#include <vector>

struct ScreenBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Pixels darker than mid-grey inside each box (-1 each when the PNG cannot be read).
std::vector<int> dark_pixels_in(const std::string& png, const std::vector<ScreenBox>& boxes);
int dark_pixels_in(const std::string& png, ScreenBox box);

// One item of a dialog or alert shown by the program: "text", "button",
// "check", "radio", "edit", "icon", "picture", "user" or "other".
struct ShownItem {
  int number = 0;
  std::string kind;
  ScreenBox box;
};
// The items of the first showing of `what` ("dialog 128", "alert 6") in a
// run's log; empty when it was not shown.
std::vector<ShownItem> shown_items(const std::string& log, const std::string& what);

// The labelled items (static texts, buttons, check boxes, radio buttons)
// whose label area holds no dark pixels in the screenshot, as "button 1"
// words; "" when every label is drawn.
std::string blank_labels(const std::string& png, const std::vector<ShownItem>& items);

// Pixels inside the box within `tolerance` of the colour (0xRRGGBB) on
// every component (-1 when the PNG cannot be read).
int pixels_of_colour_in(const std::string& png, ScreenBox box, unsigned rgb, int tolerance = 40);
