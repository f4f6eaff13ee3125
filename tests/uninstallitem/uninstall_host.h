// A host of the built library's uninstall engine, and the program that it has just uninstalled.
#pragma once

#include <string>
#include <string_view>

#include "core/platform/host_paths.h"
#include "core/registry/real_key_name.h"
#include "core/text/strings.h"
#include "support/files.h"
#include "support/library.h"
#include "support/test.h"

namespace zjunksweep {

inline constexpr wchar_t kProgramKey[] = L"Software\\JunkSweepTest";

// Of the process's user, from the name of the user's hive.
inline std::wstring CurrentUserSid() {
  const RegKey software = RegKey::Open(HKEY_CURRENT_USER, L"Software", KEY_QUERY_VALUE);
  std::wstring name = GetRealKeyName(software.get()).value_or(L"");
  name.resize(name.rfind(L'\\'));
  return name.substr(name.rfind(L'\\') + 1);
}

// In `xml`, "{user}" and "{machine}" are the program's key under the two roots, "{users}" the
// user's under HKEY_USERS, and "{work}" is the working folder.
inline void WriteRuleFile(std::wstring_view xml) {
  std::wstring text = ReplaceAll(xml, L"{work}", WorkPath());
  text =
      ReplaceAll(text, L"{users}", Concat(L"HKEY_USERS\\", CurrentUserSid(), L"\\", kProgramKey));
  text = ReplaceAll(text, L"{user}", Concat(L"HKEY_CURRENT_USER\\", kProgramKey));
  text = ReplaceAll(text, L"{machine}", Concat(L"HKEY_LOCAL_MACHINE\\", kProgramKey));
  MakeContainer(DataFilePath(L"zrcdata.dat"), WideToUtf8String(text));
}

// Program 7, "Foo", with one item "foo".
inline void WriteItemRules(std::wstring_view rules) {
  WriteRuleFile(Concat(L"<zrc><softlist><soft id='7' name='Foo'/></softlist>",
                       L"<item softid='7' name='foo'>", rules, L"</item></zrc>"));
}

inline std::wstring MainDirOf(const UniqueRef<IResidualItem>& item) {
  return item->GetMainDir() != nullptr ? item->GetMainDir() : L"(null)";
}

inline Texts RecordsStartingWith(std::wstring_view start) {
  Texts records = ReadLog();
  std::erase_if(records, [&](const std::wstring& record) { return !record.starts_with(start); });
  return records;
}

struct UninstallHost {
  UninstallHost() {
    suite_key.SetLogLevel(0);
    SetMainFolder(WorkPath(L"Foo"));
  }

  void SetMainFolder(std::wstring_view text, DWORD type = REG_SZ) const {
    user_key.Set({}, L"Folder", TextValue(text, type));
  }

  void Restart() const {
    REQUIRE(engine->Uninit() == S_OK);
    REQUIRE(engine->Init() == S_OK);
  }

  // Null when the engine refuses.
  UniqueRef<IResidualItem> Ask(const wchar_t* soft_key, const std::wstring& info = {}) const {
    IResidualItem* item = nullptr;
    const BOOL result = engine->GetResidualItem(info.c_str(), soft_key, &item);
    REQUIRE(result == (item != nullptr));
    return UniqueRef<IResidualItem>(item);
  }

  UniqueRef<IResidualItem> ItemOf(std::wstring_view rules, const std::wstring& info = {}) const {
    WriteItemRules(rules);
    Restart();
    auto item = Ask(L"foo", info);
    REQUIRE(item);
    return item;
  }

  // With the main folder that `SetMainFolder` has stored.
  UniqueRef<IResidualItem> ItemWith(std::wstring_view rules) const {
    return ItemOf(
        Concat(L"<installpath><regkey path='{user}' valname='Folder'/></installpath>", rules));
  }

  // Of a program that is gone from its main folder, while that folder exists.
  UniqueRef<IResidualItem> ItemLeaving(std::wstring_view leftovers) const {
    return ItemWith(
        Concat(L"<kernel><file name='gone.exe'/></kernel><extend>", leftovers, L"</extend>"));
  }

  SuiteKey suite_key;
  TestKey user_key{HKEY_CURRENT_USER, kProgramKey};
  Library library;
  UniqueRef<IZUninstallEngine> engine = library.Create<IZUninstallEngine>();
};

}  // namespace zjunksweep
