#include "tests/support/screen_check.h"

#include <cstdio>
#include <sstream>

std::vector<int> dark_pixels_in(const std::string& png, const std::vector<ScreenBox>& boxes) {
  std::string list;
  for (const ScreenBox& b : boxes)
    list += "(" + std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
            std::to_string(b.bottom) + "),";
  // Luminance below 100 of 255 counts as ink.
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('L');"
      "print(' '.join(str(sum(1 for v in im.crop(b).getdata() if v < 100)) for b in [" + list + "]))\" '" + png +
      "' 2>/dev/null";
  std::vector<int> out(boxes.size(), -1);
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::string got;
  char buf[4096];
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  if (pclose(pipe) != 0) return out;
  std::istringstream in(got);
  for (int& n : out)
    if (!(in >> n)) n = -1;
  return out;
}

int dark_pixels_in(const std::string& png, ScreenBox box) { return dark_pixels_in(png, std::vector{box})[0]; }

std::vector<ShownItem> shown_items(const std::string& log, const std::string& what) {
  const std::string head = "dialogs: items of " + what + ":";
  std::vector<ShownItem> items;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::istringstream in(line.substr(head.size()));
    ShownItem it;
    while (in >> it.number >> it.kind >> it.box.left >> it.box.top >> it.box.right >> it.box.bottom) {
      items.push_back(it);
      in >> std::ws;
      if (in.peek() == ',') in.get();
    }
    break;
  }
  return items;
}

std::string blank_labels(const std::string& png, const std::vector<ShownItem>& items) {
  std::vector<ScreenBox> boxes;
  std::vector<const ShownItem*> labelled;
  for (const ShownItem& it : items) {
    ScreenBox b = it.box;
    if (it.kind == "button") {
      b = {b.left + 4, b.top + 3, b.right - 4, b.bottom - 3};  // inside the rounded frame
    } else if (it.kind == "check" || it.kind == "radio") {
      b.left += 16;  // the title, right of the box
    } else if (it.kind != "text") {
      continue;
    }
    if (b.right <= b.left || b.bottom <= b.top) continue;
    boxes.push_back(b);
    labelled.push_back(&it);
  }
  const std::vector<int> dark = dark_pixels_in(png, boxes);
  std::string blank;
  for (size_t i = 0; i < labelled.size(); ++i)
    if (dark[i] <= 0) blank += (blank.empty() ? "" : " ") + labelled[i]->kind + " " + std::to_string(labelled[i]->number);
  return blank;
}

int pixels_of_colour_in(const std::string& png, ScreenBox box, unsigned rgb, int tolerance) {
  const std::string b = "(" + std::to_string(box.left) + "," + std::to_string(box.top) + "," +
                        std::to_string(box.right) + "," + std::to_string(box.bottom) + ")";
  const std::string want = "(" + std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
                           std::to_string(rgb & 0xFF) + ")";
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from PIL import Image; im=Image.open(sys.argv[1]).convert('RGB');"
      "w=" + want + "; print(sum(1 for p in im.crop(" + b + ").getdata() if all(abs(p[i]-w[i])<=" +
      std::to_string(tolerance) + " for i in range(3))))\" '" + png + "' 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  std::string got;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe)) got += buf;
  if (pclose(pipe) != 0) return -1;
  std::istringstream in(got);
  int n = -1;
  if (!(in >> n)) return -1;
  return n;
}
