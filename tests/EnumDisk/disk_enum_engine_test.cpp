#include <optional>
#include <utility>

#include "EnumDisk/disk_enum_host.h"
#include "core/files/file_status.h"
#include "core/platform/host_paths.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/refused_looks.h"
#include "support/removals.h"
#include "support/stock.h"
#include "support/system_links.h"

namespace zjunksweep {
namespace {

TEST_CASE("the host can ask for the rules of a kind") {
  WriteEnumRules(EnumRuleItem(2, "<pattern id='9' mode='*.b'/><pattern id='4' mode='*.a'/>"));
  DiskEnumHost host;
  IZDiskEnumEngine& engine = *host.engine;
  engine.Init();
  uint32_t count = 0;
  uint32_t id = 0;
  const wchar_t* pattern = L"";
  CHECK((engine.QueryRuleIds(2, &count) && count == 2));
  CHECK_FALSE(engine.QueryRuleIds(3, &count));
  CHECK_FALSE(engine.QueryRuleIds(1, nullptr));
  CHECK((engine.GetRuleId(1, &id) && id == 9));
  CHECK_FALSE(engine.GetRuleId(2, &id));
  CHECK_FALSE(engine.GetRuleId(0, nullptr));
  CHECK((engine.QueryRuleIds(1, &count) && count == 0));

  CHECK_FALSE(engine.GetRulePattern(1, 9, &pattern));
  CHECK_FALSE(engine.GetRulePattern(2, 9, nullptr));
  CHECK(engine.GetRulePattern(2, 9, &pattern));
  WriteEnumRules("");
  engine.Init();
  CHECK(std::wstring(pattern) == L"*.b");
  CHECK(engine.GetRulePattern(2, 9, &pattern));
}

TEST_CASE("rules and the file-type module come with every Init and go with Uninit") {
  const Texts found = {MakeFile(L"D:\\a.tmp", "A")};
  MakeFile(L"D:\\b.tmp", "B");
  InstallFileTypeModule();
  DiskEnumHost host;
  host.volumes[L'D'].AddRealTree();
  CHECK(host.Scan().empty());

  MakeContainer(DataFilePath(L"zaccenum.dat"), "<rules><item");
  CHECK(host.engine->Init() == S_OK);
  CHECK(host.Scan().back() == L"2 count=0 bytes=0");
  CHECK(GetModuleHandleW(L"zupcore.dat") == nullptr);

  WriteEnumRules(EnumRuleItem(1, "<pattern id='1' mode='*.tmp' includetype='41'/>"));
  for (int round = 1; round <= 2; ++round) {
    host.engine->Init();
    host.engine->Init();
    CHECK(host.ScanPaths() == found);
    CHECK(host.engine->Uninit() == S_OK);
    CHECK(RecordedCalls(L"zupcore") == Texts(round, L"release"));
    CHECK(GetModuleHandleW(L"zupcore.dat") == nullptr);
    CHECK(host.Scan().back() == L"2 count=0 bytes=0");
  }

  host.engine->Init();
  host.engine->SetCallback(nullptr);
  CHECK(host.Scan().empty());
}

TEST_CASE("special files are deleted one by one, whatever becomes of each") {
  const std::wstring plain = MakeFile(WorkPath(L"plain")), locked = MakeFile(WorkPath(L"locked")),
                     read_only = MakeFile(WorkPath(L"read only")),
                     folder = MakeFolder(WorkPath(L"folder")), missing = WorkPath(L"no\\file"),
                     too_long = WorkPath(std::wstring(MAX_PATH, L'x')),
                     unheld = MakeFile(WorkPath(L"unheld\\file"));
  const UniqueHandle lock = LockAgainstAll(locked);

  SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY);
  DiskEnumHost host;
  host.engine->AddSpecialFile(nullptr);
  for (const std::wstring& path : {plain, locked, read_only, folder, missing, too_long, unheld}) {
    host.engine->AddSpecialFile(path.c_str());
  }
  host.on_message = [&](DiskEnumMessageType type) {
    if (type == DiskEnumMessageType::kSpecialFile) host.engine->ClearSpecialFiles();
  };
  const RefusedHolds refused(host.library.module(), L"unheld");
  const auto told = [](const std::wstring& path, bool deleted) {
    return Concat(L"104 ", path, deleted ? L" deleted=1" : L" deleted=0");
  };

  CHECK(host.engine->DealWithSpecialFiles() == S_OK);
  host.engine->DealWithSpecialFiles();
  CHECK(host.messages == Texts{L"100", told(plain, true), told(locked, false),
                               told(read_only, true), told(folder, false), told(missing, true),
                               told(too_long, false), told(unheld, false), L"101", L"100", L"101"});
  CHECK(ListTree(WorkPath()) == Texts{L"folder", L"locked", L"unheld", L"unheld\\file"});
  CHECK(WasLogged(L"DeleteFile failed, Path: " + locked + L" Err: 32"));
}

TEST_CASE("a special file is deleted as the system reads its path, and never by another name") {
  for (const wchar_t* name : {L"sp\\dot.tmp", L"sp\\blank.tmp", L"sp\\inner.tmp", L"sp\\stream.tmp",
                              L"sp\\relative.tmp"}) {
    MakeFile(WorkPath(name));
  }
  REQUIRE(CreateDirectoryW((L"\\\\?\\" + WorkPath(L"lit.")).c_str(), nullptr));
  REQUIRE(CopyFileW(WorkPath(L"sp\\dot.tmp").c_str(),
                    (L"\\\\?\\" + WorkPath(L"lit.\\kept.tmp")).c_str(), TRUE));
  const std::wstring drive_relative = WorkPath(L"sp\\relative.tmp").replace(0, 3, L"C:");
  const std::vector<std::pair<std::wstring, bool>> asked = {
      {WorkPath(L"sp\\dot.tmp."), true},
      {WorkPath(L"sp\\blank.tmp  "), true},
      {WorkPath(L"sp.\\inner.tmp"), true},
      {WorkPath(L"sp\\stream.tmp::$DATA"), false},
      {L"\\\\?\\" + WorkPath(L"lit.\\kept.tmp"), false},
      {WorkPath(L"lit\\kept.tmp"), true},
      {drive_relative, false},
      {L"\\\\?\\" + drive_relative, false},
      {L"C:t\\sub\\x.tmp", false},
  };
  DiskEnumHost host;
  Texts told = {L"100"};
  for (const auto& [path, deleted] : asked) {
    host.engine->AddSpecialFile(path.c_str());
    told.push_back(Concat(L"104 ", path, deleted ? L" deleted=1" : L" deleted=0"));
  }
  told.push_back(L"101");
  CHECK(host.engine->DealWithSpecialFiles() == S_OK);
  CHECK(host.messages == told);
  CHECK(ListTree(WorkPath(L"sp")) == Texts{L"relative.tmp", L"stream.tmp"});
  CHECK(ListTree(L"\\\\?\\" + WorkPath(L"lit.")) == Texts{L"kept.tmp"});
}

TEST_CASE("a special file behind a user's folder link is not deleted, behind a system's it is") {
  MakeFile(WorkPath(L"precious\\letter"));
  const std::wstring behind_link =
      MakeFolderLink(WorkPath(L"junk\\link"), WorkPath(L"precious")) + L"\\letter";
  DiskEnumHost host;
  host.engine->AddSpecialFile(behind_link.c_str());
  host.engine->DealWithSpecialFiles();
  CHECK(host.messages.at(1) == L"104 " + behind_link + L" deleted=0");
  CHECK(PathExists(behind_link));
  CHECK(WasLogged(L"Folder link of another owner passed over: " + WorkPath(L"junk\\link")));

  const SystemOwnedLinks system_links(host.library.module());
  host.engine->DealWithSpecialFiles();
  CHECK(host.messages.at(4) == L"104 " + behind_link + L" deleted=1");
  CHECK_FALSE(PathExists(behind_link));
}

TEST_CASE("the links on the way to a special file are held while it is deleted") {
  const std::wstring file = MakeFile(WorkPath(L"target\\junk"));
  const std::wstring behind_link =
      MakeFolderLink(WorkPath(L"junk\\link"), WorkPath(L"target")) + L"\\junk";
  DiskEnumHost host;
  const SystemOwnedLinks system_links(host.library.module());
  std::optional<bool> link_moved;
  const RemovalHook move_link(host.library.module(), [&] {
    link_moved = MoveFileW(WorkPath(L"junk\\link").c_str(), WorkPath(L"moved").c_str()) != FALSE;
  });
  host.engine->AddSpecialFile(behind_link.c_str());
  host.engine->DealWithSpecialFiles();
  CHECK(link_moved == false);
  CHECK(host.messages.at(1) == L"104 " + behind_link + L" deleted=1");
  CHECK_FALSE(PathExists(file));
}

TEST_CASE("a held folder that becomes a link leads the special files nowhere") {
  const Texts theirs = {MakeFile(WorkPath(L"theirs\\1")), MakeFile(WorkPath(L"theirs\\2")),
                        MakeFile(WorkPath(L"theirs\\3"))};
  DiskEnumHost host;
  for (const wchar_t* name : {L"junk\\1", L"junk\\2", L"junk\\3"})
    host.engine->AddSpecialFile(MakeFile(WorkPath(name)).c_str());
  bool exchanged = false;
  const RemovalHook exchange(host.library.module(), [&] {
    if (!std::exchange(exchanged, true))
      ExchangeHeldFolderForLink(WorkPath(L"junk"), WorkPath(L"away"), WorkPath(L"theirs"));
  });
  host.engine->DealWithSpecialFiles();
  CHECK(exchanged);
  for (const std::wstring& path : theirs) CHECK(PathExists(path));
}

TEST_CASE("a locked special file that may not be looked at or listed is not deleted") {
  DiskEnumHost host;
  for (const DWORD refusal : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_NOT_READY}) {
    CAPTURE(refusal);
    const std::wstring folder = WorkPath(L"a" + std::to_wstring(refusal));
    const std::wstring path = MakeFile(folder + L"\\locked");
    const UniqueHandle lock = LockAgainstAll(path);
    host.engine->ClearSpecialFiles();
    host.engine->AddSpecialFile(path.c_str());
    host.messages.clear();
    {
      const RefusedLooks refused(host.library.module(), folder, refusal);
      host.engine->DealWithSpecialFiles();
    }
    CHECK(host.messages == Texts{L"100", Concat(L"104 ", path, L" deleted=0"), L"101"});
    CHECK(WasLogged(L"DeleteFile failed, Path: " + path));
  }
}

}  // namespace
}  // namespace zjunksweep
