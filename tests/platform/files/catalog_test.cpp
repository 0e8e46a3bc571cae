// Catalog entries: names, create, delete, rename, directory ids, catalog
// information and Finder information.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/files/macroman.h"
#include "tests/platform/files/files_fixture.h"

namespace {

using Catalog = FilesTest;

// Each call must turn the name down itself with bdNamErr, before the file system gets a chance to
// act on it. Comparing the listings afterwards shows whether a refused call still left something
// behind.
TEST_F(Catalog, NamesThatAreNotOneComponentAreRefused) {
  // The folder and the file inside it really exist. A call that treated the slash as a path
  // separator would find "a/b" and succeed or give another error.
  mkdir(path("a").c_str(), 0777);
  spill(path("a/b"), "inner");
  spill(path("good"), "g");
  // Other tests run beside this one in the parent folder, so only this
  // folder's listing is compared, and the parent is checked for the escape.
  std::string parent = std::filesystem::path(dir).parent_path();
  // Directory iteration has no fixed order, so the names go into sets that can be compared.
  std::set<std::string> before;
  for (const auto& e : std::filesystem::directory_iterator(dir)) before.insert(e.path().filename());

  std::string longName;
  for (int i = 0; i < 200; ++i) longName += '\x8E';  // 200 x é: 400 bytes of UTF-8
  // The explicit length keeps the zero byte inside the name; built from the plain literal, the
  // string would end after "a". The long name fits a Pascal string, whose limit is 255 bytes, but
  // its 400 bytes of UTF-8 exceed the 255 that Linux file systems commonly allow.
  const std::string bad[] = {"", "/", "a/b", "..", ".", "../escape", std::string("a\0b", 3), longName};
  for (const std::string& name : bad) {
    SCOPED_TRACE(name);
    SInt16 ref = 0;
    FInfo info{};
    EXPECT_EQ(HCreate(vol, dirID, PStr(name), 0, 0), bdNamErr);
    EXPECT_EQ(HOpen(vol, dirID, PStr(name), fsRdPerm, &ref), bdNamErr);
    EXPECT_EQ(HDelete(vol, dirID, PStr(name)), bdNamErr);
    EXPECT_EQ(HGetFInfo(vol, dirID, PStr(name), &info), bdNamErr);
    // Here the old name is valid and only the new one is bad, so "good" must keep both its name
    // and its contents.
    EXPECT_EQ(HRename(vol, dirID, PStr("good"), PStr(name)), bdNamErr);
    SInt32 id = 0;
    EXPECT_EQ(DirCreate(vol, dirID, PStr(name), &id), bdNamErr);
  }
  // Nothing was made or removed outside the folder, and "a/b" was never reached.
  std::set<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(dir)) after.insert(e.path().filename());
  EXPECT_EQ(before, after);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(parent) / "escape"));
  EXPECT_EQ(slurp(path("a/b")), "inner");
  EXPECT_EQ(slurp(path("good")), "g");
}

TEST_F(Catalog, MacintoshNamesBecomeUtf8) {
  PStr name("Caf\x8E \xA5");  // "Café •"
  ASSERT_EQ(HCreate(vol, dirID, name, 0, 0), noErr);
  EXPECT_TRUE(std::filesystem::exists(path("Café •")));
  // A Linux name with no Macintosh spelling is not listed.
  spill(path("日本"), "");
  CInfoPBRec pb;
  // A length byte and up to 255 characters.
  unsigned char got[256];
  std::vector<std::string> listed;
  // Indexes start at 1, and the first error marks the end of the folder.
  for (SInt16 i = 1;; ++i) {
    pb.hFileInfo.ioNamePtr = got;
    pb.hFileInfo.ioVRefNum = vol;
    pb.hFileInfo.ioDirID = dirID;
    pb.hFileInfo.ioFDirIndex = i;
    if (PBGetCatInfo(&pb, false) != noErr) break;
    listed.push_back(from_pstr(got));
  }
  // Two files exist on disk but one is listed, so the unspellable name does not show up as an
  // entry with substitute characters.
  EXPECT_EQ(listed, std::vector<std::string>{"Caf\x8E \xA5"});
}

TEST_F(Catalog, CreateRefusesAnExistingName) {
  ASSERT_EQ(HCreate(vol, dirID, PStr("one"), FOURCC("VLMX"), FOURCC("TEXT")), noErr);
  // Gives the file contents, so that a second create that truncated it before failing would be
  // noticed.
  spill(path("one"), "keep");
  EXPECT_EQ(HCreate(vol, dirID, PStr("one"), 0, 0), dupFNErr);
  EXPECT_EQ(slurp(path("one")), "keep");
  mkdir(path("sub").c_str(), 0777);
  // Files and folders share one set of names, so a file cannot take a folder's name, nor, below, a
  // folder a file's.
  EXPECT_EQ(HCreate(vol, dirID, PStr("sub"), 0, 0), dupFNErr);
  SInt32 id = 0;
  EXPECT_EQ(DirCreate(vol, dirID, PStr("one"), &id), dupFNErr);
}

TEST_F(Catalog, DeleteRefusesOpenFilesAndFullFolders) {
  spill(path("busy"), "x");
  SInt16 ref = 0;
  ASSERT_EQ(HOpen(vol, dirID, PStr("busy"), fsRdPerm, &ref), noErr);
  // Even a path opened only for reading blocks the delete. The same call succeeds once the path is
  // closed.
  EXPECT_EQ(HDelete(vol, dirID, PStr("busy")), fBsyErr);
  EXPECT_TRUE(std::filesystem::exists(path("busy")));
  FSClose(ref);
  EXPECT_EQ(HDelete(vol, dirID, PStr("busy")), noErr);
  EXPECT_FALSE(std::filesystem::exists(path("busy")));
  EXPECT_EQ(HDelete(vol, dirID, PStr("busy")), fnfErr);

  SInt32 sub = 0;
  ASSERT_EQ(DirCreate(vol, dirID, PStr("folder"), &sub), noErr);
  ASSERT_EQ(HCreate(vol, sub, PStr("inside"), 0, 0), noErr);
  // A folder that still has an entry gives the same error as an open file. It has to be emptied
  // first, through its own directory id.
  EXPECT_EQ(HDelete(vol, dirID, PStr("folder")), fBsyErr);
  EXPECT_EQ(HDelete(vol, sub, PStr("inside")), noErr);
  EXPECT_EQ(HDelete(vol, dirID, PStr("folder")), noErr);
  EXPECT_FALSE(std::filesystem::exists(path("folder")));
}

// The contents change places while the type stays with the name: "old" remains a RIFF file but now
// holds what was written under "new".
TEST_F(Catalog, ExchangeSwapsContentsInOneStepAndNamesKeepTheirFinderInfo) {
  ASSERT_EQ(HCreate(vol, dirID, PStr("old"), FOURCC("QVE5"), FOURCC("RIFF")), noErr);
  ASSERT_EQ(HCreate(vol, dirID, PStr("new"), FOURCC("QVE5"), FOURCC("TIFF")), noErr);
  spill(path("old"), "previous");
  spill(path("new"), "fresh");
  SInt16 ref = 0;
  // Opened before the exchange, so that the read further down can show which contents the
  // reference follows.
  ASSERT_EQ(HOpen(vol, dirID, PStr("new"), fsRdPerm, &ref), noErr);
  FSSpec a = {vol, dirID, {}}, b = {vol, dirID, {}};
  // Four bytes are the length byte and the three letters. The rest of the name field is already
  // zero.
  std::memcpy(a.name, PStr("new"), 4);
  std::memcpy(b.name, PStr("old"), 4);
  ASSERT_EQ(FSpExchangeFiles(&a, &b), noErr);
  EXPECT_EQ(slurp(path("old")), "fresh");
  EXPECT_EQ(slurp(path("new")), "previous");
  FInfo info{};
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("old"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("RIFF"));
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("new"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("TIFF"));
  // The open access path still reads the contents it was opened on.
  char buf[8] = {};
  SInt32 n = 5;
  EXPECT_EQ(FSRead(ref, &n, buf), noErr);
  // The reference was opened as "new", a name that now leads to "previous", yet it still reads the
  // five bytes of "fresh".
  EXPECT_EQ(std::string(buf, 5), "fresh");
  FSClose(ref);
  FSSpec missing = a;
  std::memcpy(missing.name, PStr("none"), 5);
  EXPECT_EQ(FSpExchangeFiles(&missing, &b), fnfErr);
}

TEST_F(Catalog, RenameNeverReplacesAndFollowsOpenFiles) {
  spill(path("a"), "AAA");
  spill(path("b"), "BBB");
  // A plain POSIX rename would silently replace "b", so the clash has to be refused and both files
  // left as they were.
  EXPECT_EQ(HRename(vol, dirID, PStr("a"), PStr("b")), dupFNErr);
  EXPECT_EQ(slurp(path("a")), "AAA");
  EXPECT_EQ(slurp(path("b")), "BBB");
  EXPECT_EQ(HRename(vol, dirID, PStr("missing"), PStr("c")), fnfErr);

  SInt16 ref = 0;
  ASSERT_EQ(HOpen(vol, dirID, PStr("a"), fsRdWrPerm, &ref), noErr);
  ASSERT_EQ(HRename(vol, dirID, PStr("a"), PStr("c")), noErr);
  // Puts the mark at the end of the file, so the write adds to "AAA" and does not overwrite its
  // first byte.
  ASSERT_EQ(SetFPos(ref, fsFromLEOF, 0), noErr);
  SInt32 n = 1;
  ASSERT_EQ(FSWrite(ref, &n, "!"), noErr);
  FSClose(ref);
  // The write went through a reference opened under the old name, and it must land in the renamed
  // file without bringing "a" back.
  EXPECT_EQ(slurp(path("c")), "AAA!");
  EXPECT_FALSE(std::filesystem::exists(path("a")));
  // The renamed file is still the one open: a new writer is refused while it is.
  ASSERT_EQ(HOpen(vol, dirID, PStr("c"), fsRdWrPerm, &ref), noErr);
  SInt16 other = 0;
  EXPECT_EQ(HOpen(vol, dirID, PStr("c"), fsRdWrPerm, &other), opWrErr);
}

TEST_F(Catalog, DirectoryIdsAreStableAndSurviveRenames) {
  SInt32 sub = 0;
  ASSERT_EQ(DirCreate(vol, dirID, PStr("pictures"), &sub), noErr);
  // Numbers below 16 are reserved on Macintosh volumes, so a created folder must not be given one.
  EXPECT_GE(sub, 16);
  EXPECT_EQ(vx_dir_id_for_path(path("pictures")), sub);
  // A trailing slash must not earn the same folder a second id.
  EXPECT_EQ(vx_dir_id_for_path(path("pictures") + "/"), sub);
  EXPECT_EQ(vx_dir_id_for_path(dir), dirID);
  EXPECT_EQ(vx_location_to_path(vol, sub, nullptr), path("pictures"));
  EXPECT_EQ(vx_location_to_path(vol, sub, PStr("x.rif")), path("pictures/x.rif"));
  // This call has no error code: a name that is not one component gives an empty path, and so does
  // the unknown directory id below.
  EXPECT_EQ(vx_location_to_path(vol, sub, PStr("../x")), "");
  EXPECT_EQ(vx_location_to_path(vol, 0x7000000, PStr("x")), "");

  SInt16 v2 = 0;
  SInt32 d2 = 0;
  Str255 name;
  // The last component need not exist, which lets a caller describe a file it is about to create.
  // The folder holding it must exist, or the result is dirNFErr as for "nowhere" below.
  ASSERT_EQ(vx_path_to_location(path("pictures/new.tif"), &v2, &d2, name), noErr);
  EXPECT_EQ(v2, vol);
  EXPECT_EQ(d2, sub);
  EXPECT_EQ(from_pstr(name), "new.tif");
  EXPECT_EQ(vx_path_to_location(path("nowhere/new.tif"), &v2, &d2, name), dirNFErr);

  ASSERT_EQ(HRename(vol, dirID, PStr("pictures"), PStr("images")), noErr);
  // The id was handed out before the rename and must now lead to the new path, or callers that
  // stored it would lose the folder.
  EXPECT_EQ(vx_location_to_path(vol, sub, nullptr), path("images"));
  EXPECT_EQ(vx_dir_id_for_path(path("images")), sub);
  EXPECT_EQ(HCreate(vol, sub, PStr("kept"), 0, 0), noErr);
  EXPECT_TRUE(std::filesystem::exists(path("images/kept")));

  // The root of a volume is directory 2, whose parent is 1.
  SInt16 rootVol = 0;
  EXPECT_EQ(vx_dir_id_for_path("/", &rootVol), fsRtDirID);
  EXPECT_EQ(rootVol, -1);
  EXPECT_EQ(vx_location_to_path(-1, fsRtDirID, nullptr), "/");
  // A folder removed behind our back is reported as gone.
  std::filesystem::remove_all(path("images"));
  // The folder was removed without going through the catalog calls, so its id is still known but
  // no longer leads anywhere. The create must fail and not make the folder again.
  EXPECT_EQ(HCreate(vol, sub, PStr("late"), 0, 0), dirNFErr);
}

// Three entries are made out of order, with "b" before "A", and must be listed by name. Folders
// take part in this numbering.
TEST_F(Catalog, CatalogInformationByIndexNameAndFolder) {
  spill(path("b"), "12345");
  spill(path("A"), "");
  SInt32 sub = 0;
  ASSERT_EQ(DirCreate(vol, dirID, PStr("c"), &sub), noErr);
  ASSERT_EQ(HCreate(vol, sub, PStr("deep"), 0, 0), noErr);

  CInfoPBRec pb;
  unsigned char name[256];
  std::vector<std::string> names;
  std::vector<bool> folders;
  for (SInt16 i = 1; i <= 4; ++i) {
    pb.hFileInfo.ioNamePtr = name;
    pb.hFileInfo.ioVRefNum = vol;
    pb.hFileInfo.ioDirID = dirID;  // a file's number comes back here, so set it each time
    pb.hFileInfo.ioFDirIndex = i;
    OSErr err = PBGetCatInfo(&pb, false);
    // With three entries, index 4 is the first past the end.
    if (i == 4) {
      EXPECT_EQ(err, fnfErr);
      break;
    }
    ASSERT_EQ(err, noErr);
    names.push_back(from_pstr(name));
    folders.push_back(pb.hFileInfo.ioFlAttrib & kioFlAttribDirMask);
    if (from_pstr(name) == "b") {
      EXPECT_EQ(pb.hFileInfo.ioFlLgLen, 5);
      EXPECT_EQ(pb.hFileInfo.ioFlParID, dirID);
    }
    if (from_pstr(name) == "c") {
      EXPECT_EQ(pb.dirInfo.ioDrDirID, sub);
      // Counts what lies directly in the folder, here the single file "deep".
      EXPECT_EQ(pb.dirInfo.ioDrNmFls, 1);
      EXPECT_EQ(pb.dirInfo.ioDrParID, dirID);
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(folders, (std::vector<bool>{false, false, true}));

  // The folder itself, named back.
  pb.dirInfo.ioNamePtr = name;
  pb.dirInfo.ioVRefNum = vol;
  pb.dirInfo.ioDrDirID = sub;
  // An index of -1 asks about the folder whose id is given. The name buffer is then purely an
  // output and still holds an older name until the call fills it.
  pb.dirInfo.ioFDirIndex = -1;
  ASSERT_EQ(PBGetCatInfo(&pb, false), noErr);
  EXPECT_EQ(from_pstr(name), "c");
  EXPECT_EQ(pb.dirInfo.ioDrDirID, sub);
  EXPECT_EQ(pb.dirInfo.ioDrParID, dirID);

  // By name; PBHGetFInfo lists files only.
  HParamBlockRec hb;
  hb.fileParam.ioNamePtr = name;
  hb.fileParam.ioVRefNum = vol;
  hb.fileParam.ioDirID = dirID;
  // Index 3 was the folder "c" in the listing above. This call counts only "A" and "b", so 3 is
  // already past the end and 2 gives "b".
  hb.fileParam.ioFDirIndex = 3;
  EXPECT_EQ(PBHGetFInfo(&hb, false), fnfErr);
  hb.fileParam.ioFDirIndex = 2;
  ASSERT_EQ(PBHGetFInfo(&hb, false), noErr);
  EXPECT_EQ(from_pstr(name), "b");
  // Unlike PBGetCatInfo above, this call is expected to leave the folder's id in the field, so a
  // loop over it need not set the id again.
  EXPECT_EQ(hb.fileParam.ioDirID, dirID);
}

TEST_F(Catalog, TypeAndCreatorTravelInTheExtendedAttribute) {
  ASSERT_EQ(HCreate(vol, dirID, PStr("paint"), FOURCC("VLMX"), FOURCC("RIFF")), noErr);
  unsigned char raw[32];
  ASSERT_EQ(getxattr(path("paint").c_str(), "user.mac.finfo", raw, sizeof raw), 32);
  // The type comes first and then the creator, four bytes each in reading order. Files already on
  // disk depend on this layout, so it must not follow the byte order of the machine.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(raw), 8), "RIFFVLMX");

  FInfo info{};
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("paint"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("RIFF"));
  EXPECT_EQ(info.fdCreator, FOURCC("VLMX"));
  // The record was read first and only some fields are changed, so the creator is written back as
  // it was and must still be there at the end.
  info.fdType = FOURCC("QVPB");
  info.fdFlags = kHasBeenInited | kHasBundle;
  // A negative value catches a lost sign, and 300 needs both bytes of its field, so a dropped or
  // swapped byte would show.
  info.fdLocation = Point{-5, 300};
  info.fdFldr = -2;
  ASSERT_EQ(HSetFInfo(vol, dirID, PStr("paint"), &info), noErr);
  // It follows the file through a rename.
  ASSERT_EQ(HRename(vol, dirID, PStr("paint"), PStr("brushes")), noErr);
  FInfo back{};
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("brushes"), &back), noErr);
  EXPECT_EQ(back.fdType, FOURCC("QVPB"));
  EXPECT_EQ(back.fdCreator, FOURCC("VLMX"));
  EXPECT_EQ(back.fdFlags, kHasBeenInited | kHasBundle);
  EXPECT_EQ(back.fdLocation, (Point{-5, 300}));
  EXPECT_EQ(back.fdFldr, -2);
  EXPECT_EQ(HSetFInfo(vol, dirID, PStr("missing"), &info), fnfErr);
}

TEST_F(Catalog, WithoutAttributesTheExtensionGivesTheType) {
  spill(path("scan.PCT"), "");  // made by another program: nothing recorded
  spill(path("photo.tif"), "");
  spill(path("notes"), "");
  spill(path(".hidden"), "");
  FInfo info{};
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("scan.PCT"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("PICT"));
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("photo.tif"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("TIFF"));
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("notes"), &info), noErr);
  // With no recorded type and no extension to go by, the type is zero and the call still succeeds.
  EXPECT_EQ(info.fdType, 0u);
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr(".hidden"), &info), noErr);
  // The leading dot that hides a file on Linux is reported as the Finder's invisible flag.
  EXPECT_TRUE(info.fdFlags & kIsInvisible);

  // On a file system without attributes a created type is not kept, and the
  // name's extension speaks for it.
  vx_files_set_xattrs_enabled(false);
  ASSERT_EQ(HCreate(vol, dirID, PStr("brush.BRS"), FOURCC("VLMX"), FOURCC("QVPB")), noErr);
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("brush.BRS"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("QVPB"));
  // A null buffer of size zero only asks how long the attribute is, and -1 means there is none.
  // The type seen above therefore came from the name.
  EXPECT_EQ(getxattr(path("brush.BRS").c_str(), "user.mac.finfo", nullptr, 0), -1);

  // The kit's table replaces the built-in one.
  const VxFileTypeMapping table[] = {{FOURCC("ABCD"), "XYZ"}, {FOURCC("TIFF"), "TIF"}, {0, ""}};
  // The new table is used in place of the old one and not added to it: "xyz" is now known, in
  // either case of letters, while "PCT" has no entry and gives zero.
  vx_set_file_type_table(table, 3);
  spill(path("thing.xyz"), "");
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("thing.xyz"), &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("ABCD"));
  ASSERT_EQ(HGetFInfo(vol, dirID, PStr("scan.PCT"), &info), noErr);
  EXPECT_EQ(info.fdType, 0u);
  const VxFileTypeMapping program[] = {{FOURCC("RIFF"), "RIF"}, {FOURCC("TIFF"), "TIF"},
                                       {FOURCC("PICT"), "PCT"}, {FOURCC("QVPB"), "BRS"}};
  // Puts a table in force that knows PCT and BRS again, in place of the small one used just above.
  vx_set_file_type_table(program, 4);
}

// Dates are seconds since 1904 in local time.
TEST_F(Catalog, ModificationDatesInMacintoshTime) {
  spill(path("dated"), "x");
  time_t now = time(nullptr);
  struct tm lt{};
  localtime_r(&now, &lt);
  // The constant is the number of seconds from 1904 to 1970: 66 years with 17 leap days make 24107
  // days of 86400 seconds. The sum is done in 64 bits because today's value no longer fits a
  // signed 32-bit number.
  UInt32 macNow = UInt32(int64_t(now) + lt.tm_gmtoff + 2082844800LL);
  HParamBlockRec pb;
  PStr name("dated");
  pb.fileParam.ioNamePtr = name;
  pb.fileParam.ioVRefNum = vol;
  pb.fileParam.ioDirID = dirID;
  ASSERT_EQ(PBHGetFInfo(&pb, false), noErr);
  // The clock may move on between writing the file and reading the time, hence the few seconds of
  // tolerance.
  EXPECT_NEAR(double(pb.fileParam.ioFlMdDat), double(macNow), 5.0);
  // 1 January 2000, 12:00 local time.
  struct tm when{};
  // Years count from 1900, so 100 is 2000, and the month left at zero is January.
  when.tm_year = 100;
  when.tm_mday = 1;
  when.tm_hour = 12;
  when.tm_isdst = -1;
  // This must come before the next line, since mktime also fills in tm_gmtoff. The -1 above lets
  // it work out whether summer time applies on that day.
  time_t unixWhen = mktime(&when);
  UInt32 macWhen = UInt32(int64_t(unixWhen) + when.tm_gmtoff + 2082844800LL);
  pb.fileParam.ioFlMdDat = macWhen;
  ASSERT_EQ(PBHSetFInfo(&pb, false), noErr);
  struct stat st{};
  ASSERT_EQ(stat(path("dated").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, unixWhen);
  // Cleared so that the final comparison can pass only if the read fills the field again.
  pb.fileParam.ioFlMdDat = 0;
  ASSERT_EQ(PBHGetFInfo(&pb, false), noErr);
  EXPECT_EQ(pb.fileParam.ioFlMdDat, macWhen);
}

TEST_F(Catalog, FileSpecifications) {
  FSSpec spec{};
  // Zero for both volume and folder means the current default, which here is the test's own
  // folder. A missing file gives fnfErr but the specification is still filled in, and FSpCreate
  // below relies on that.
  EXPECT_EQ(FSMakeFSSpec(0, 0, PStr("later.rif"), &spec), fnfErr);
  EXPECT_EQ(spec.vRefNum, vol);
  EXPECT_EQ(spec.parID, dirID);
  EXPECT_EQ(from_pstr(spec.name), "later.rif");
  ASSERT_EQ(FSpCreate(&spec, FOURCC("VLMX"), FOURCC("RIFF"), 0), noErr);
  EXPECT_EQ(FSMakeFSSpec(0, 0, PStr("later.rif"), &spec), noErr);
  SInt16 ref = 0;
  ASSERT_EQ(FSpOpenDF(&spec, fsRdWrPerm, &ref), noErr);
  FSClose(ref);
  FInfo info{};
  ASSERT_EQ(FSpGetFInfo(&spec, &info), noErr);
  EXPECT_EQ(info.fdType, FOURCC("RIFF"));
  EXPECT_EQ(FSpDelete(&spec), noErr);
  EXPECT_EQ(FSMakeFSSpec(0, 0, PStr("a/b"), &spec), bdNamErr);
  // An unknown folder is told apart from a missing file: here there is no place where the name
  // could be created.
  EXPECT_EQ(FSMakeFSSpec(vol, 0x7000000, PStr("x"), &spec), dirNFErr);
}

}  // namespace
