/*
 * Keeps the preferences in one global record that is decoded from a resource at start-up and
 * encoded back as a block of fixed size. Loading either accepts the stored record or removes it
 * and stores fresh defaults, then copies the flags byte to preference_flags. Saving writes
 * whatever the global holds and does not refresh that copy.
 */
#include "shell/framework/preferences.h"

#include <cstring>

#include "platform/files/files.h"
#include "platform/kit/session.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "resources/resource_ids.h"
#include "shell/framework/preference_fields.h"
#include "shell/framework/program_env.h"
#include "shell/framework/record_fields.h"
#include "shell/framework/settings_records.h"

UInt16 preference_flags = 0;
PreferenceRecord preferences;

namespace {

constexpr OSType kPrefType = FOURCC("PTRP");
constexpr SInt16 kPrefId = 1;

constexpr ByteOrder kOrder = ByteOrder::kMachine;  // the byte-order hook has converted the record

// A name always ends within its field.
void end_name(char* name) { name[kLibraryNameSize - 1] = 0; }

void default_name(char* dst, SInt16 item) {
  Str255 s;
  s[0] = 0;
  GetIndString(s, res::string_list::file_name, item);
  // At most 63 bytes are taken, so the zero fill leaves a terminator after the longest name.
  size_t n = s[0] < kLibraryNameSize - 1 ? s[0] : kLibraryNameSize - 1;
  std::memset(dst, 0, kLibraryNameSize);
  std::memcpy(dst, s + 1, n);
}

void set_kit_options() {
  UInt32 value = 0x0014;
  if (preferences.preference_options & kPrefOptionKitFlag) value |= 0x1000;
  ASI_SETFLAGS(0, 0, 0x1054, value);
}

// Defaults for a missing or unusable record. The options word and the
// reserved bytes keep what memory holds.
void build_defaults() {
  // This version is below the one load_preferences accepts, so stored defaults count as unusable
  // at the next start and are built anew.
  preferences.version = kPreferenceDefaultsVersion;
  preferences.cursor_choice = 1;
  preferences.flags = kPrefShowCloneSource;
  SInt16 settings = CurResFile();
  // GetIndString searches from the current resource file, so the program's own file is made
  // current for the names and the earlier one put back after them.
  UseResFile(app_resource_file);
  default_name(preferences.startup_brush_library, 2);
  default_name(preferences.startup_paper_library, 4);
  default_name(preferences.startup_frisket_library, 6);
  default_name(preferences.startup_portfolio, 27);
  default_name(preferences.startup_color_set, 29);
  UseResFile(settings);
  // If GetVol fails, the volume name stays empty.
  std::memset(preferences.temporary_volume_name, 0, kPrefVolumeNameSize);
  Str255 volume;
  volume[0] = 0;
  SInt16 vref = 0;
  if (GetVol(volume, &vref) == noErr) {
    // The length byte uses one of the 32 bytes, which leaves 31 for characters.
    UInt8 n = volume[0] < kPrefVolumeNameSize - 1 ? volume[0] : kPrefVolumeNameSize - 1;
    preferences.temporary_volume_name[0] = n;
    std::memcpy(preferences.temporary_volume_name + 1, volume + 1, n);
  }
  preferences.selection_margin = kDefaultSelectionMargin;
}

}  // namespace

void encode_preference_record(const PreferenceRecord& r, UInt8 out[kPreferenceRecordSize]) {
  std::memset(out, 0, kPreferenceRecordSize);
  write_fields(kPreferenceRecordFields, kOrder, r, out, kPreferenceRecordSize);
}

bool decode_preference_record(const UInt8* data, SInt32 size, PreferenceRecord* out) {
  if (!data || size != kPreferenceRecordSize) return false;
  PreferenceRecord r;
  read_fields(kPreferenceRecordFields, kOrder, data, size, &r);
  repair_fields(kPreferenceRecordFields, &r);
  for (char* name : {r.startup_paper_library, r.startup_brush_library, r.startup_frisket_library, r.startup_portfolio,
                     r.startup_color_set})
    end_name(name);
  // A larger length byte would reach past the end of the field.
  if (r.temporary_volume_name[0] > kPrefVolumeNameSize - 1) r.temporary_volume_name[0] = kPrefVolumeNameSize - 1;
  *out = r;
  return true;
}

void load_preferences() {
  SInt16 saved = CurResFile();
  UseResFile(settings_resource_file);
  bool usable = false;
  if (Handle h = Get1Resource(kPrefType, kPrefId)) {
    PreferenceRecord stored;
    bool whole = decode_preference_record(reinterpret_cast<const UInt8*>(*h), SInt32(GetHandleSize(h)), &stored);
    // Only a whole record is taken over; one of another size is damaged.
    if (whole) preferences = stored;
    // A whole record that is too old or marked for reset has already been copied, so its options
    // word and reserved bytes survive build_defaults, which does not set them.
    usable = whole && stored.version >= kPreferenceVersion && !(stored.flags & kPrefResetAtNextStart);
    if (usable) {
      ReleaseResource(h);
    } else {
      // Once removed from its file the resource is an ordinary handle, hence DisposeHandle where
      // the usable case has ReleaseResource.
      RmveResource(h);
      DisposeHandle(h);
      UpdateResFile(settings_resource_file);
    }
  }
  if (!usable) {
    build_defaults();
    UInt8 bytes[kPreferenceRecordSize];
    encode_preference_record(preferences, bytes);
    // Only memFullErr leaves early, without setting the kit's options; after any other error the
    // start goes on with the defaults in memory.
    if (replace_settings_record(kPrefType, kPrefId, bytes, kPreferenceRecordSize) == memFullErr) {
      // No block for the record: the defaults stay in memory only.
      preference_flags = preferences.flags;
      UseResFile(saved);
      return;
    }
  }
  preference_flags = preferences.flags;
  set_kit_options();
  UseResFile(saved);
}

OSErr save_preferences() {
  UInt8 bytes[kPreferenceRecordSize];
  encode_preference_record(preferences, bytes);
  return replace_settings_record(kPrefType, kPrefId, bytes, kPreferenceRecordSize);
}
