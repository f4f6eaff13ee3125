#include "ConfigParser/rogue_soft_list.h"

#include "core/platform/host_paths.h"
#include "support/files.h"
#include "support/sealing.h"
#include "support/stock.h"
#include "support/system_fixer.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr int32_t kUnknown = 96;

TEST_CASE("the rogue-software list knows programs and types") {
  InstallRogueList();
  ZRogueSoftList list;
  list.Load();
  list.Load();

  CHECK(list.GetTypeByName(L"Toolbar") == 3);
  CHECK(list.GetTypeByName(L"弹窗") == 5);
  CHECK(list.GetTypeByName(L"Second section") == 11);
  for (const std::wstring name : {L"toolbar", L"", L"Other element", L"Code zero", L"No code",
                                  L"Behind a nameless one", L"In a misspelt section", L"No uuid"}) {
    CAPTURE(name);
    CHECK(list.GetTypeByName(name) == kUnknown);
  }

  Texts types;
  for (uint32_t index = 0; const RogueSoftType* type = list.GetTypeByIndex(index); ++index)
    types.push_back(std::to_wstring(type->id) + L' ' + type->description);
  CHECK(types == Texts{L"3 Changes the start page", L"5 弹出广告", L"11 Cannot be uninstalled"});

  list.Clear();
  CHECK(list.GetTypeByName(L"Toolbar") == kUnknown);
  list.Load();
  CHECK(list.GetTypeCount() == 3);
}

TEST_CASE("a missing or damaged rogue-software list adds nothing") {
  ZRogueSoftList list;
  const auto loads = [&] {
    list.Load();
    return list.GetTypeByName(L"Toolbar") != kUnknown;
  };
  CHECK_FALSE(loads());
  for (const std::wstring archive :
       {L"list_comes_second", L"list_in_capitals", L"wrong_root", L"unfinished"}) {
    CAPTURE(archive);
    InstallRogueList(archive);
    CHECK_FALSE(loads());
  }

  const std::string good = ReadBytes(StockPath(L"archives\\known_programs.zip"));
  std::string huge = good;
  for (const size_t size_field : {size_t{22}, good.find("PK\1\2") + 24})
    huge.replace(size_field, 4, "\xF0\xFF\xFF\xFF");
  for (const std::string& file : {good, SealBytes(""), SealBytes("no archive"), SealBytes(huge)}) {
    MakeFile(DataFilePath(L"zvdmalwarez.dat"), file);
    CHECK_FALSE(loads());
  }

  InstallRogueList();
  CHECK(loads());
}

}  // namespace
}  // namespace zjunksweep
