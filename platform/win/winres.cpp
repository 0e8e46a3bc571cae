#include "platform/win/winres.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/base/log.h"
#include "platform/win/dialog_template.h"
#include "platform/win/list_controls.h"
#include "platform/win/menu.h"
#include "platform/win/wincontrols.h"
#include "platform/win/message.h"
#include "platform/win/module.h"
#include "platform/win/win_state.h"
#include "platform/win/window.h"

namespace {

struct Resources {
  bool loaded = false;
  std::map<UINT, std::string> strings;
  std::map<std::string, std::vector<ACCEL>> accels;  // key upper-case
  struct MenuItemDef {
    int depth = 0;
    bool popup = false, separator = false;
    std::string text;
    UINT id = 0;
    UINT flags = 0;
  };
  std::map<std::string, std::vector<MenuItemDef>> menus;
  std::map<std::string, bool> icons;
  std::map<std::string, VxDialogTemplate> dialogs;  // key upper-case
};

std::map<HINSTANCE, Resources>& all() {
  static std::map<HINSTANCE, Resources> m;
  return m;
}

std::map<uintptr_t, std::vector<ACCEL>>& accel_tables() {
  static std::map<uintptr_t, std::vector<ACCEL>> m;
  return m;
}
std::map<uintptr_t, std::string>& icon_names() {
  static std::map<uintptr_t, std::string> m;
  return m;
}
uintptr_t g_next_accel = 0x40000;
uintptr_t g_next_icon = 0x50000;

std::string name_key(LPCSTR name) {
  if (!name) return "";
  if (IS_INTRESOURCE(name)) {
    std::string key(1, '#');
    key += std::to_string(reinterpret_cast<uintptr_t>(name));
    return key;
  }
  return vxwin::upper(name);
}

// One token: a quoted string (escapes applied) or a word.
bool next_token(const std::string& line, size_t* pos, std::string* out, bool* quoted) {
  size_t i = *pos;
  while (i < line.size() && std::isspace(uint8_t(line[i]))) i++;
  if (i >= line.size() || line[i] == '#') return false;
  out->clear();
  *quoted = false;
  if (line[i] == '"') {
    *quoted = true;
    i++;
    while (i < line.size()) {
      char c = line[i++];
      if (c == '"') {
        if (i < line.size() && line[i] == '"') {
          *out += '"';
          i++;
          continue;
        }
        *pos = i;
        return true;
      }
      if (c == '\\' && i < line.size()) {
        char e = line[i++];
        *out += e == 't' ? '\t' : e == 'n' ? '\n' : e;
        continue;
      }
      *out += c;
    }
    *pos = i;
    return false;  // unterminated
  }
  while (i < line.size() && !std::isspace(uint8_t(line[i])) && line[i] != ',') *out += line[i++];
  while (i < line.size() && (line[i] == ',' || std::isspace(uint8_t(line[i])))) i++;
  *pos = i;
  return true;
}

bool parse_uint(const std::string& s, UINT* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  unsigned long n = std::strtoul(s.c_str(), &end, 0);
  if (*end || n > 0xFFFF) return false;
  *v = UINT(n);
  return true;
}

int vk_by_name(const std::string& n) {
  static const std::map<std::string, int> names = {
      {"VK_BACK", VK_BACK},     {"VK_TAB", VK_TAB},       {"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE},
      {"VK_SPACE", VK_SPACE},   {"VK_PRIOR", VK_PRIOR},   {"VK_NEXT", VK_NEXT},     {"VK_END", VK_END},
      {"VK_HOME", VK_HOME},     {"VK_LEFT", VK_LEFT},     {"VK_UP", VK_UP},         {"VK_RIGHT", VK_RIGHT},
      {"VK_DOWN", VK_DOWN},     {"VK_INSERT", VK_INSERT}, {"VK_DELETE", VK_DELETE}, {"VK_HELP", VK_HELP},
      {"VK_CLEAR", VK_CLEAR},
  };
  auto it = names.find(vxwin::upper(n));
  if (it != names.end()) return it->second;
  std::string u = vxwin::upper(n);
  if (u.size() >= 4 && u.compare(0, 4, "VK_F") == 0) {
    int k = std::atoi(u.c_str() + 4);
    if (k >= 1 && k <= 15) return VK_F1 + k - 1;
  }
  if (u.size() == 4 && u.compare(0, 3, "VK_") == 0 && std::isalnum(uint8_t(u[3]))) return u[3];
  return -1;
}

bool parse(const std::string& text, Resources* res, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  enum { Top, Strings, Menu, Accel, Dialog } state = Top;
  std::string current;
  int depth = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    lineNo++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t pos = 0;
    std::string tok;
    bool quoted = false;
    if (!next_token(line, &pos, &tok, &quoted)) continue;
    std::string up = vxwin::upper(tok);
    if (state == Top) {
      if (up == "STRINGTABLE") state = Strings;
      else if (up == "DIALOG") {
        VxDialogTemplate t;
        if (!next_token(line, &pos, &t.name, &quoted)) return fail("a name must follow DIALOG");
        // A number names the template as MAKEINTRESOURCE does.
        UINT number;
        if (!quoted && parse_uint(t.name, &number)) t.name = "#" + std::to_string(number);
        int* box[] = {&t.x, &t.y, &t.width, &t.height};
        for (int* v : box) {
          std::string n;
          UINT u;
          if (!next_token(line, &pos, &n, &quoted) || !parse_uint(n, &u)) return fail("DIALOG needs x y width height");
          *v = int(u);
        }
        if (t.width <= 0 || t.height <= 0) return fail("a dialog needs a size");
        current = vxwin::upper(t.name);
        res->dialogs[current] = t;
        state = Dialog;
      } else if (up == "MENU" || up == "ACCELERATORS" || up == "ICON") {
        std::string name;
        if (!next_token(line, &pos, &name, &quoted)) return fail("a name must follow " + up);
        current = vxwin::upper(name);
        if (up == "ICON") res->icons[current] = true;
        else if (up == "MENU") {
          res->menus[current].clear();
          state = Menu;
          depth = 0;
        } else {
          res->accels[current].clear();
          state = Accel;
        }
      } else {
        return fail("unknown statement " + tok);
      }
      continue;
    }
    if (up == "END" && !quoted) {
      if (state == Menu && depth > 0) {
        depth--;
        Resources::MenuItemDef end;
        end.depth = -1;
        res->menus[current].push_back(end);
        continue;
      }
      state = Top;
      continue;
    }
    if (state == Dialog) {
      VxDialogTemplate& t = res->dialogs[current];
      if (up == "CAPTION") {
        if (!next_token(line, &pos, &t.caption, &quoted) || !quoted) return fail("CAPTION needs a quoted text");
        continue;
      }
      VxDialogItem it;
      bool hasText = true;
      if (up == "PUSHBUTTON" || up == "DEFPUSHBUTTON") {
        it.className = "BUTTON";
        it.style = (up == "DEFPUSHBUTTON" ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
      } else if (up == "OWNERBUTTON") {
        it.className = "BUTTON";
        it.style = BS_OWNERDRAW;
        hasText = false;
      } else if (up == "CHECKBOX" || up == "AUTOCHECKBOX") {
        it.className = "BUTTON";
        it.style = (up == "CHECKBOX" ? BS_CHECKBOX : BS_AUTOCHECKBOX) | WS_TABSTOP;
      } else if (up == "RADIOBUTTON") {
        it.className = "BUTTON";
        it.style = BS_RADIOBUTTON | WS_TABSTOP;
      } else if (up == "LISTBOX") {
        it.className = "LISTBOX";
        it.style = LBS_NOTIFY | WS_TABSTOP;
        hasText = false;
      } else if (up == "COMBOBOX") {
        it.className = "COMBOBOX";
        it.style = CBS_DROPDOWNLIST | WS_TABSTOP;
        hasText = false;
      } else if (up == "LTEXT" || up == "CTEXT" || up == "RTEXT") {
        it.className = "STATIC";
        it.style = up == "LTEXT" ? SS_LEFT : up == "CTEXT" ? SS_CENTER : SS_RIGHT;
      } else if (up == "EDITTEXT") {
        it.className = "EDIT";
        it.style = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP;
        hasText = false;
      } else if (up == "ICON") {
        it.className = "STATIC";
        it.style = SS_ICON;
        if (!next_token(line, &pos, &it.text, &quoted)) return fail("ICON needs an icon name");
        hasText = false;
      } else {
        return fail("unknown dialog statement " + tok);
      }
      if (hasText && (!next_token(line, &pos, &it.text, &quoted) || !quoted)) return fail(up + " needs a quoted text");
      std::vector<int*> fields = {&it.x, &it.y};
      if (up != "ICON") {
        fields.push_back(&it.width);
        fields.push_back(&it.height);
      } else {
        it.width = it.height = 32;
      }
      std::string n;
      UINT u;
      if (!next_token(line, &pos, &n, &quoted) || !parse_uint(n, &it.id)) return fail(up + " needs an id");
      for (int* v : fields) {
        if (!next_token(line, &pos, &n, &quoted) || !parse_uint(n, &u)) return fail(up + " needs its position and size");
        *v = int(u);
      }
      if (it.x + it.width > t.width || it.y + it.height > t.height) return fail(up + " lies outside the dialog");
      t.items.push_back(it);
      continue;
    }
    if (state == Strings) {
      UINT id;
      std::string s;
      if (!parse_uint(tok, &id) || !next_token(line, &pos, &s, &quoted) || !quoted) return fail("expected ID \"text\"");
      res->strings[id] = s;
    } else if (state == Menu) {
      Resources::MenuItemDef d;
      d.depth = depth;
      if (up == "POPUP") {
        if (!next_token(line, &pos, &d.text, &quoted) || !quoted) return fail("POPUP needs a quoted text");
        d.popup = true;
        depth++;
      } else if (up == "MENUITEM") {
        std::string t;
        if (!next_token(line, &pos, &t, &quoted)) return fail("MENUITEM needs a text");
        if (!quoted && vxwin::upper(t) == "SEPARATOR") d.separator = true;
        else {
          d.text = t;
          std::string idTok;
          if (!next_token(line, &pos, &idTok, &quoted) || !parse_uint(idTok, &d.id)) return fail("MENUITEM needs an id");
        }
      } else {
        return fail("unknown menu statement " + tok);
      }
      std::string opt;
      while (next_token(line, &pos, &opt, &quoted)) {
        std::string o = vxwin::upper(opt);
        if (o == "GRAYED") d.flags |= MF_GRAYED;
        else if (o == "CHECKED") d.flags |= MF_CHECKED;
        else if (o == "INACTIVE") d.flags |= MF_DISABLED;
        else return fail("unknown menu option " + opt);
      }
      res->menus[current].push_back(d);
    } else if (state == Accel) {
      ACCEL a;
      if (quoted) {
        if (tok.size() == 2 && tok[0] == '^') a.key = WORD(std::toupper(uint8_t(tok[1])) - 0x40);
        else if (tok.size() == 1) a.key = WORD(uint8_t(tok[0]));
        else return fail("bad accelerator key " + tok);
      } else if (int vk = vk_by_name(tok); vk >= 0) {
        a.key = WORD(vk);
        a.fVirt |= FVIRTKEY;
      } else {
        UINT n;
        if (!parse_uint(tok, &n)) return fail("bad accelerator key " + tok);
        a.key = WORD(n);
      }
      std::string idTok;
      UINT id;
      if (!next_token(line, &pos, &idTok, &quoted) || !parse_uint(idTok, &id)) return fail("accelerator needs an id");
      a.cmd = WORD(id);
      std::string opt;
      while (next_token(line, &pos, &opt, &quoted)) {
        std::string o = vxwin::upper(opt);
        if (o == "SHIFT") a.fVirt |= FSHIFT;
        else if (o == "CONTROL") a.fVirt |= FCONTROL;
        else if (o == "ALT") a.fVirt |= FALT;
        else if (o == "VIRTKEY") a.fVirt |= FVIRTKEY;
        else if (o == "NOINVERT") a.fVirt |= FNOINVERT;
        else if (o == "ASCII") a.fVirt &= ~FVIRTKEY;
        else return fail("unknown accelerator option " + opt);
      }
      res->accels[current].push_back(a);
    }
  }
  if (state != Top) return fail("missing END");
  return true;
}

Resources* resources_of(HINSTANCE instance) {
  Resources& r = all()[instance];
  if (!r.loaded) {
    r.loaded = true;
    std::string path = vx_module_resource_path(instance);
    if (!path.empty()) {
      std::string err;
      std::ifstream f(path);
      if (f) {
        std::stringstream ss;
        ss << f.rdbuf();
        if (!parse(ss.str(), &r, &err)) vx_log("resources", path + ": " + err);
      }
    }
  }
  return &r;
}

}  // namespace

bool vx_win_load_resource_text(HINSTANCE instance, const std::string& text, std::string* error) {
  Resources fresh;
  if (!parse(text, &fresh, error)) return false;
  fresh.loaded = true;
  all()[instance] = std::move(fresh);
  return true;
}

bool vx_win_load_resource_file(HINSTANCE instance, const std::string& hostPath, std::string* error) {
  std::ifstream f(hostPath);
  if (!f) {
    if (error) *error = "cannot open " + hostPath;
    return false;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return vx_win_load_resource_text(instance, ss.str(), error);
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  buffer[0] = 0;
  Resources* r = resources_of(instance);
  auto it = r->strings.find(id);
  if (it == r->strings.end()) return 0;
  size_t n = std::min(it->second.size(), size_t(max - 1));
  std::memcpy(buffer, it->second.data(), n);
  buffer[n] = 0;
  return int(n);
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
  Resources* r = resources_of(instance);
  auto it = r->accels.find(name_key(name));
  if (it == r->accels.end()) return nullptr;
  uintptr_t id = g_next_accel++;
  accel_tables()[id] = it->second;
  return reinterpret_cast<HACCEL>(id);
}

BOOL DestroyAcceleratorTable(HACCEL a) { return accel_tables().erase(reinterpret_cast<uintptr_t>(a)) ? TRUE : FALSE; }

int CopyAcceleratorTable(HACCEL a, ACCEL* entries, int count) {
  auto it = accel_tables().find(reinterpret_cast<uintptr_t>(a));
  if (it == accel_tables().end()) return 0;
  if (!entries) return int(it->second.size());
  int n = std::min(count, int(it->second.size()));
  for (int i = 0; i < n; i++) entries[i] = it->second[size_t(i)];
  return n;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
  Resources* r = resources_of(instance);
  auto it = r->menus.find(name_key(name));
  if (it == r->menus.end()) return nullptr;
  HMENU bar = CreateMenu();
  std::vector<HMENU> stack{bar};
  for (const auto& d : it->second) {
    if (d.depth < 0) {
      if (stack.size() > 1) stack.pop_back();
      continue;
    }
    if (d.popup) {
      HMENU p = CreatePopupMenu();
      AppendMenu(stack.back(), MF_POPUP | d.flags, reinterpret_cast<uintptr_t>(p), d.text.c_str());
      stack.push_back(p);
    } else if (d.separator) {
      AppendMenu(stack.back(), MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenu(stack.back(), MF_STRING | d.flags, d.id, d.text.c_str());
    }
  }
  return bar;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  std::string key = name_key(name);
  if (instance) {
    Resources* r = resources_of(instance);
    if (!r->icons.count(key)) return nullptr;
  }
  uintptr_t id = g_next_icon++;
  icon_names()[id] = key;
  return reinterpret_cast<HICON>(id);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance) return nullptr;  // the program keeps its cursors as Toolbox resources
  if (!IS_INTRESOURCE(name)) return nullptr;
  return reinterpret_cast<HCURSOR>(reinterpret_cast<uintptr_t>(name));
}

BOOL DestroyIcon(HICON icon) { return icon_names().erase(reinterpret_cast<uintptr_t>(icon)) ? TRUE : FALSE; }

std::string vx_icon_name(HICON icon) {
  auto it = icon_names().find(reinterpret_cast<uintptr_t>(icon));
  return it == icon_names().end() ? std::string() : it->second;
}

int TranslateAccelerator(HWND hwnd, HACCEL a, const MSG* msg) {
  if (!msg || !IsWindow(hwnd)) return 0;
  auto it = accel_tables().find(reinterpret_cast<uintptr_t>(a));
  if (it == accel_tables().end()) return 0;
  bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool chr = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!key && !chr) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (const ACCEL& e : it->second) {
    if (e.fVirt & FVIRTKEY) {
      if (!key || e.key != msg->wParam) continue;
      if (bool(e.fVirt & FSHIFT) != shift || bool(e.fVirt & FCONTROL) != ctrl || bool(e.fVirt & FALT) != alt) continue;
    } else {
      if (!chr || e.key != msg->wParam) continue;
      if ((e.fVirt & FALT) && !alt) continue;
    }
    SendMessage(hwnd, WM_COMMAND, e.cmd, MAKELPARAM(0, 1));
    return 1;
  }
  return 0;
}

void vx_winres_reset() {
  all().clear();
  accel_tables().clear();
  icon_names().clear();
}

bool vx_find_dialog_template(HINSTANCE instance, LPCSTR name, VxDialogTemplate* out) {
  Resources* r = resources_of(instance);
  auto it = r->dialogs.find(name_key(name));
  if (it == r->dialogs.end()) return false;
  if (out) *out = it->second;
  return true;
}
