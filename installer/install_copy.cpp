/*
 * Runs the copy one disk group at a time: install_files sizes a group, shows the progress window,
 * copies the entries and then asks for the next disk. Sizing must come first, because
 * size_install_group settles which entries are copied and the total that the progress bar is
 * measured against. install_copy_file polls messages between blocks, so the Abort button works
 * during a copy. The paths, the copy buffer and the progress counts are shared through
 * installer(), so only one copy can run at a time.
 */
#include "installer/install_copy.h"

#include <cstdio>
#include <cstring>

#include "installer/install_checks.h"
#include "installer/install_ids.h"
#include "installer/install_lz.h"
#include "installer/install_messages.h"
#include "installer/install_progress.h"
#include "installer/instlib.h"
#include "installer/progman_client.h"
#include "installer/rif_association.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace {

// A null condition lets the entry through; otherwise only the value 1 does, so 2 is refused as
// well as 0.
bool entry_allowed(const InstallFileEntry& e) { return !e.condition || *e.condition == 1; }

// Source path + name (compressed name when flagged); false when too long.
bool source_of(const InstallFileEntry& e, char* out) {
  std::string name = e.compressed ? compressed_file_name(e.name) : e.name;
  return instlib_join(out, kInstallPathSize, installer().source, name.c_str());
}

bool target_exists(const InstallFileEntry& e) {
  char target[kInstallPathSize];
  if (!instlib_join(target, sizeof target, e.directory, e.name.c_str())) return false;
  HFILE f = _lopen(target, OF_READ);
  if (f == HFILE_ERROR) return false;
  _lclose(f);
  return true;
}

// The copy's temporary name: the target's with its last character '$'.
bool temp_name_for(const char* target, char* out) {
  size_t n = std::strlen(target);
  // A target already ending in '$' is refused, since the temporary file would then be the target
  // itself. A.HLP becomes A.HL$ in the same directory, so the later rename stays on one drive.
  if (n == 0 || n >= kInstallPathSize || target[n - 1] == '$') return false;
  std::memcpy(out, target, n + 1);
  out[n - 1] = '$';
  return true;
}

}  // namespace

void install_append_backslash(char* path) { instlib_append_backslash(path, kInstallPathSize); }

bool install_needs_update(const char* source, const char* directory, const char* name) {
  return instlib_needs_update(source, directory, name);
}

DWORD install_get_file_size(const char* path, bool compressed) {
  if (compressed) {
    HFILE f = _lopen(path, OF_READ);
    if (f == HFILE_ERROR) return 0;
    // A failed init leaves the plain handle open, so it is closed here; after a good one the
    // expansion's own close does that.
    HFILE h = install_lz().init(f);
    if (h < 0) {
      _lclose(f);
      return 0;
    }
    LONG size = install_lz().seek(h, 0, 2);
    install_lz().close(h);
    return size < 0 ? 0 : DWORD(size);
  }
  uint8_t area[128] = {};
  instlib_set_transfer_area(area);
  if (instlib_find_first(path, 0) != 0) return 0;
  // The DOS find data holds the size at offset 26, low byte first: 34 12 00 00 in hex gives
  // 0x1234, or 4660 bytes.
  return DWORD(area[26]) | DWORD(area[27]) << 8 | DWORD(area[28]) << 16 | DWORD(area[29]) << 24;
}

DWORD size_install_group(InstallFileGroup& group) {
  DWORD total = 0;
  for (InstallFileEntry& e : group.entries) {
    if (!entry_allowed(e)) continue;
    char source[kInstallPathSize];
    if (!source_of(e, source)) {
      e.size = 0;
      continue;
    }
    e.size = install_get_file_size(source, e.compressed != 0);
    // Tested before always_copy, so an existing user's file is left alone even when both flags are
    // set: copy becomes 0 and copy_install_group skips it.
    if (e.only_when_missing) {
      e.copy = target_exists(e) ? 0 : 1;
      if (e.copy) total += e.size;
    } else if (e.always_copy) {
      total += e.size;
    } else if (install_needs_update(source, e.directory, e.name.c_str())) {
      total += e.size;
    } else {
      e.copy = 0;
    }
  }
  return total;
}

int copy_install_group(InstallFileGroup& group) {
  for (size_t i = 0; i < group.entries.size(); i++) {
    InstallFileEntry& e = group.entries[i];
    if (!entry_allowed(e)) continue;
    if (!(e.copy || e.always_copy) || (e.only_when_missing && !e.copy)) continue;
    char source[kInstallPathSize], target[kInstallPathSize];
    if (!source_of(e, source)) {
      install_message(ires::msg_bad_path, kInstallWarn, installer().source);
      return -1;
    }
    if (!instlib_join(target, sizeof target, e.directory, e.name.c_str())) {
      install_message(ires::msg_bad_path, kInstallWarn, e.directory);
      return -1;
    }
    set_install_progress_texts(&group, int(i));
    if (install_copy_file(&group, source, target, e.compressed != 0) == -1) return -1;
  }
  return 0;
}

// group may be null: a source that cannot be opened then fails at once instead of prompting for a
// disk, and the progress bar is left alone.
int install_copy_file(InstallFileGroup* group, const char* source, const char* target, bool compressed) {
  Installer& in = installer();
  HFILE src;
  for (;;) {
    src = _lopen(source, OF_READ);
    if (src != HFILE_ERROR) break;
    install_message(ires::msg_cannot_find, kInstallWarn, source);
    if (!group || prompt_for_install_disk(group) != 1) return -1;
  }
  // The expansion is checked before the target is touched.
  HFILE lz = src;
  if (compressed) {
    lz = install_lz().init(src);
    if (lz < 0) {
      install_message(ires::msg_lzinit, kInstallAsk);
      _lclose(src);
      return -1;
    }
  }
  auto close_source = [&] {
    if (compressed) install_lz().close(lz);  // closes the file beneath it too
    else _lclose(src);
  };
  char temp[kInstallPathSize];
  HFILE out = temp_name_for(target, temp) ? _lcreat(temp, 0) : HFILE_ERROR;
  if (out == HFILE_ERROR) {
    install_message(ires::msg_disk_full, kInstallStop);
    close_source();
    return -1;
  }
  int result = 0;
  for (;;) {
    if (install_poll_messages()) {
      result = -1;
      break;
    }
    int n;
    if (compressed) {
      n = install_lz().read(lz, in.buffer, int(kInstallCopyBlock));
    } else {
      UINT r = _lread(src, in.buffer, kInstallCopyBlock);
      n = r == UINT(-1) ? -1 : int(r);
    }
    if (n < 0) {
      install_message(ires::msg_bad_file, kInstallWarn, source);
      result = -1;
      break;
    }
    if (n > 0) {
      if (_lwrite(out, in.buffer, UINT(n)) != UINT(n)) {
        install_message(ires::msg_disk_full, kInstallStop);
        result = -1;
        break;
      }
      if (group) advance_install_progress(DWORD(n));
    }
    // A block shorter than 28,672 bytes is the last one. A file of exactly 28,672 bytes needs a
    // second read, of 0 bytes, to end the loop.
    if (n < int(kInstallCopyBlock)) break;
  }
  // The time is carried over after the last write, which would otherwise stamp the file with the
  // current time, and while both handles are still open.
  if (result == 0) {
    DosFileTime when;
    if (instlib_get_file_time(src, &when) == 0) instlib_set_file_time(out, when);
  }
  close_source();
  if (_lclose(out) == HFILE_ERROR && result == 0) {
    install_message(ires::msg_disk_full, kInstallStop);
    result = -1;
  }
  if (result == 0) {
    // Up to here the old target is untouched; it goes only when the complete temporary file has
    // been closed without error.
    instlib_delete_file(target);
    if (instlib_rename_file(temp, target) != 0) {
      install_message(ires::msg_disk_full, kInstallStop);
      result = -1;
    }
  }
  if (result != 0) instlib_delete_file(temp);
  return result;
}

// Loops until the group's disk is found or the user confirms the stop; any answer but Yes to that
// question asks for the disk again. A null group needs no disk.
int prompt_for_install_disk(const InstallFileGroup* group) {
  if (!group) return 1;
  char drive = char(std::toupper(static_cast<unsigned char>(installer().source[0])));
  for (;;) {
    int answer = install_message(ires::msg_insert_disk, kInstallAsk, group->disk_label.c_str(), drive);
    if (answer == IDCANCEL) {
      if (install_message(ires::msg_really_cancel, kInstallStopAsk) == IDYES) return 2;
      continue;
    }
    if (probe_install_disk(*group)) return 1;
  }
}

int install_poll_messages() {
  MSG msg;
  // PeekMessage does not wait, so an empty queue costs the copy almost nothing. The quit message
  // is removed when found, so the caller must act on the 1: it is not reported a second time.
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return 1;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

bool install_files() {
  Installer& in = installer();
  // The entries hold pointers to the installer's path arrays, so the added backslashes reach them
  // without rebuilding the groups.
  for (char* path : {in.source, in.destination, in.sessions, in.windows, in.system}) install_append_backslash(path);
  for (size_t g = 0; g < in.groups.size(); g++) {
    InstallFileGroup& group = in.groups[g];
    DWORD total = size_install_group(group);
    in.progress.total = total;
    in.progress.copied = 0;
    if (total > 0) {
      InvalidateRect(in.window, &in.progress.bar, TRUE);
      set_install_progress_status(install_string(ires::status_checking), "");
      ShowWindow(in.window, SW_SHOW);
      BringWindowToTop(in.window);
      UpdateWindow(in.window);
      if (copy_install_group(group) == -1) return false;
    }
    // Asked before the next group is sized, because sizing opens files on the new disk. The first
    // group gets no such prompt.
    if (g + 1 < in.groups.size() && prompt_for_install_disk(&in.groups[g + 1]) != 1) return false;
  }
  register_program_manager();
  associate_rif_files();
  ShowWindow(in.window, SW_HIDE);
  return true;
}
