// The five objects in one process.
#include "core/files/path_text.h"
#include "core/platform/host_paths.h"
#include "core/platform/modules.h"
#include "core/text/strings.h"
#include "dll/machine.h"
#include "support/files.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

void CheckAllObjects(const Machine& machine, bool has_modules) {
  const std::wstring run = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\";
  Texts expected = {
      L"categories 5",
      L"found " + run + L"dead",
      L"found " + run + L"resisting",
      L"found cached\\a.tmp",
      L"found db\\a.tmp",
      L"found excluded\\a.tmp",
      L"found ini\\a.tmp",
      L"found json\\a.tmp",
      L"found junk\\a.tmp",
      L"found junk\\chosen.tmp",
      L"found junk\\locked.tmp",
      L"found rogue\\a.dll",
      L"found v12\\a.tmp",
      L"found xml\\a.tmp",
      has_modules ? L"rogue types 3" : L"rogue types 0",
      L"cleaned 0 " + run + L"resisting",
      L"cleaned 0 junk\\locked.tmp",
      L"cleaned 1 ",
      L"cleaned 1 " + run + L"dead",
      L"cleaned 1 cached\\a.tmp",
      L"cleaned 1 db\\a.tmp",
      L"cleaned 1 ini\\a.tmp",
      L"cleaned 1 json\\a.tmp",
      L"cleaned 1 junk\\a.tmp",
      L"cleaned 1 rogue\\a.dll",
      L"cleaned 1 v12\\a.tmp",
      L"cleaned 1 xml\\a.tmp",
      L"ignored 2",
      L"backed up 1",
      L"enumeration rules 2",
      L"deleted D:\\a.tmp",
      L"leftovers of gone 1",
  };
  if (!has_modules) {
    for (const wchar_t* line : {L"found rogue\\a.dll", L"cleaned 1 rogue\\a.dll",
                                L"found cached\\a.tmp", L"cleaned 1 cached\\a.tmp"})
      std::erase(expected, line);
  }
  CHECK(machine.UseAllObjects(Library()) == expected);
  CHECK(machine.Losses() == Texts{});
  CHECK(machine.HasRegistryJunk());
  CHECK(ListTree(WorkPath(L"junk")) ==
        Texts{L"chosen.tmp", L"exempt.tmp", L"letter.doc", L"locked.tmp"});
  CHECK(ListTree(WorkPath(L"gone\\logs")).empty());
  CHECK(ListTree(WorkPath(L"rogue")).empty() == has_modules);
}

TEST_CASE_FIXTURE(Machine,
                  "all objects work with the suite's modules @winxp @win7 @win8 @chinese") {
  InstallModules();
  CheckAllObjects(*this, true);
  for (const wchar_t* name :
       {L"zhandler", L"zinfoc", L"zsysfixer", L"zupcore", L"zvapi", L"zvbwdet2"}) {
    CAPTURE(name);
    CHECK_FALSE(RecordedCalls(name).empty());
  }
}

TEST_CASE_FIXTURE(Machine, "all objects work without any module @winxp @win7 @win8 @chinese") {
  CheckAllObjects(*this, false);
}

TEST_CASE("each product's cleaner is recognised, and reports through its own module") {
  if (const std::wstring expected_module = ChildRole(); !expected_module.empty()) {
    Machine().Survey(Library());
    CHECK(GetModulePath(GetModuleHandleW(L"zinfoc.dll")) == expected_module);
    return;
  }
  const TestKey plexo(HKEY_LOCAL_MACHINE, L"Software\\Plexo");
  plexo.Set({}, L"Install Path", TextValue(WorkPath(L"PLEXO")));
  const TestKey brellix(HKEY_LOCAL_MACHINE, L"Software\\Brellix");
  brellix.Set(L"Quonda", L"AppPath", TextValue(WorkPath(L"quonda\\")));
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"PLEXO\\zclear\\ZCleaner.exe", L"PLEXO\\zinfoc.dll"},
      {L"PLEXO\\zclear\\other.exe", L"PLEXO\\zclear\\operation\\cas\\zinfoc.dll"},
      {L"quonda\\vorta\\zcleaner.exe", L"quonda\\vorta\\zinfoc.dll"},
  };
  for (const auto& [host, module] : cases) {
    CAPTURE(host);
    const std::wstring folder = GetParentFolder(WorkPath(host));
    InstallFromStock(L"zinfoc.dll", folder + L"\\operation\\cas\\zinfoc.dll");
    MakeFile(folder + L"\\ZJunkSweep.dll", ReadBytes(HostPath(L"ZJunkSweep.dll")));
    MakeFile(WorkPath(host), ReadBytes(GetModulePath(nullptr)));
    CHECK(RunAsChild(L"cleaner is recognised", InstallFromStock(L"zinfoc.dll", WorkPath(module)),
                     WorkPath(host)) == 0);
  }
}

}  // namespace
}  // namespace zjunksweep
