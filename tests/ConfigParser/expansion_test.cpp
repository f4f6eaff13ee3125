#include <shlobj.h>

#include <algorithm>

#include "core/files/path_text.h"
#include "core/platform/environment.h"
#include "rule_fixture.h"
#include "support/import_hook.h"
#include "support/process_usage.h"
#include "support/registry.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

const Texts kNothing = {L""};

Texts Expand(std::wstring_view path, std::wstring_view mappings = {},
             std::wstring_view attributes = {}) {
  const std::wstring escaped = ReplaceAll(ReplaceAll(path, L"<", L"&lt;"), L">", L"&gt;");
  return PathsOf(ExpandRules(Concat(L"<dir path='", escaped, L"' ", attributes, L"/>"), mappings));
}

Texts Sorted(Texts texts) {
  std::ranges::sort(texts);
  return texts;
}

TEST_CASE("variables, drives and mappings give one rule for each place, in order") {
  CHECK(Expand(L"%ravo_install%\\log") == Texts{HostPath(L"log")});
  CHECK(Expand(L"%alldisk%\\Temp") == Texts{L"C:\\Temp", L"D:\\Temp"});
  CHECK(Expand(L"%m%\\x", MappingTo(L"m", L" C:\\a ;;\\; D:\\b\\\\")) ==
        Texts{L"C:\\a\\x", L"D:\\b\\x"});
  CHECK(Expand(L"%W%\\%m%", MappingTo(L"m", L";a")) == Texts{L"W\\a"});
  CHECK(Expand(L"%a%\\%b%", MappingTo(L"a", L"C:\\1;C:\\2;C:\\3") + MappingTo(L"b", L"x;y")) ==
        Texts{L"C:\\1\\x", L"C:\\1\\y", L"C:\\2\\x", L"C:\\2\\y", L"C:\\3\\x", L"C:\\3\\y"});
  CHECK(Expand(L"%W%\\%unknown%\\%m%", MappingTo(L"m", L"a")) == Texts{L"W\\%unknown%\\a"});
  // The search resumes where the longer token ended, and a mapping's token that it passes over
  // leaves the rule nothing; the copy is searched from its start.
  CHECK(Expand(L"%AllDisk%\\%m%\\x", MappingTo(L"m", L"a")) == Texts{L"", L"D:\\a\\x"});
}

TEST_CASE("a path that is not absolute names nothing") {
  MakeFolder(WorkPath(L"relative\\sub"));
  SetCurrentDirectoryW(WorkPath().c_str());
  for (const wchar_t* path : {L"%ravo_enum%", L"%unknown%\\x", L"relative", L"relative\\%enum%",
                              L"relative\\<.>", L"C:relative", L"\\t\\work"}) {
    CHECK(Expand(path) == kNothing);
  }
  CHECK(Expand(L"%m%\\x", MappingTo(L"m", L"relative")) == kNothing);
  CHECK(Expand(L"%m%\\x", MappingTo(L"m", L"\\\\server\\share")) == kNothing);
  CHECK(Expand(L"%AllDisk%", {}, L"wildcard='*.log'") == Texts{L"C:\\", L"D:\\"});
}

TEST_CASE("a value behind a part of the path stays below it, and one without a place is none") {
  for (const wchar_t* value : {L"..", L"..\\b", L"b\\..\\..", L"b/../c", L"b\\.. .\\c", L"\\b",
                               L"/b", L"C:\\b", L"C:b", L"\"\"", L"b|c"}) {
    CAPTURE(value);
    CHECK(Expand(L"C:\\a\\%m%\\x", MappingTo(L"m", value)) == kNothing);
  }
  CHECK(Expand(L"C:\\a\\%m%\\x", MappingTo(L"m", L"b\\..c\\.d")) == Texts{L"C:\\a\\b\\..c\\.d\\x"});
  CHECK(Expand(L"%m%\\x", MappingTo(L"m", L"C:\\b")) == Texts{L"C:\\b\\x"});
  CHECK(Expand(L"%m%\\x", MappingTo(L"m", L"C:\\b\\..\\c")) == kNothing);
  CHECK(Expand(L"C:\\a\\%m%", MappingTo(L"m", L";\\;")) == kNothing);
}

TEST_CASE("patterns and enum parts stand for what a folder holds, but for its links") {
  for (const wchar_t* folder : {L"u\\Ann\\v1", L"u\\Ann\\v2", L"u\\Bob\\v3", L"u\\Bob\\other"}) {
    MakeFolder(WorkPath(folder));
  }
  MakeFile(WorkPath(L"u\\Bob\\v.txt"));
  MakeFolderLink(WorkPath(L"u\\Link"), WorkPath(L"u\\Ann"));
  CHECK(Sorted(Expand(L"%W%\\u\\<N>\\c")) == Texts{L"W\\u\\Ann\\c"});
  CHECK(Sorted(Expand(L"%W%\\u\\<.>\\<^v>")) ==
        Texts{L"W\\u\\Ann\\v1", L"W\\u\\Ann\\v2", L"W\\u\\Bob\\v.txt", L"W\\u\\Bob\\v3"});
  CHECK(Sorted(Expand(L"%W%\\u\\%enum%\\c")) == Texts{L"W\\u\\Ann\\c", L"W\\u\\Bob\\c"});
  CHECK(Sorted(Expand(L"%W%\\u\\<^b>\\%enum%")) == Texts{L"W\\u\\Bob\\other", L"W\\u\\Bob\\v3"});
  for (const std::wstring rest :
       {L"\\<.>\\<.>\\<.>", L"\\<^z>", L"\\<(>", L"\\<>", L"\\no\\%enum%"}) {
    CHECK(Expand(L"%W%" + rest) == Texts{L"W" + rest});
  }
}

TEST_CASE("a block is expanded once, with its own mappings alone") {
  MakeFolder(WorkPath(L"u\\a"));
  const std::wstring mapping = L"<mapping>" + MappingTo(L"m", L"C:\\m") + L"</mapping>";
  auto manager = LoadSoft(mapping + L"<os>" + mapping +
                          L"</os><os><execute><dir path='%m%'/>"
                          L"<dir path='%W%\\u\\%enum%'/></execute></os>");
  const auto paths = [&] { return Sorted(PathsOf(manager.BuildSoftScanRules(kSoft)->rule_items)); };
  CHECK(paths() == Texts{L"", L"W\\u\\a"});
  MakeFolder(WorkPath(L"u\\b"));
  CHECK(paths() == Texts{L"", L"W\\u\\a"});
  manager.Clear();
  REQUIRE(manager.Load());
  CHECK(paths() == Texts{L"", L"W\\u\\a", L"W\\u\\b"});
}

TEST_CASE("the current version takes mappings when old versions are to go") {
  const std::wstring mappings = MappingTo(L"m", L"C:\\a;C:\\b") + MappingTo(L"v", L"ver1;ver2");
  const auto expand = [&](std::wstring_view attributes) {
    Texts pairs;
    for (const auto& rule : ExpandRules(Concat(L"<dir path='%m%' ", attributes, L"/>"), mappings)) {
      pairs.push_back(rule.path + L' ' + rule.current_ver);
    }
    return pairs;
  };
  CHECK(expand(L"deloldver='1' currentver='%v%'") ==
        Texts{L"C:\\a ver1", L"C:\\a ver2", L"C:\\b ver1", L"C:\\b ver2"});
  CHECK(expand(L"currentver='%v%'") == Texts{L"C:\\a %v%", L"C:\\b %v%"});
  CHECK(expand(L"deloldver='1' currentver='%AllDisk%'").at(0) == L"C:\\a %AllDisk%");
}

TEST_CASE("no rule sweeps a drive's root, however it is spelt") {
  MakeFolder(L"D:\\a");
  MakeFolder(L"D:\\b");
  for (const wchar_t* path : {L"C:", L"C:\\", L"C:/", L"%AllDisk%", L"C:\\windows\\..", L"C:\\.\\",
                              L"\\\\?\\C:\\", L"D:\\<.>\\..", L"D:\\%enum%\\..", L"C:\\x\\D:"}) {
    CAPTURE(path);
    CHECK(Expand(path, {}, L"recursion='1' wildcard='*.log'") == kNothing);
    CHECK(Expand(path, {}, L"wildcard='*'") == kNothing);
  }
  CHECK(Expand(L"%m%\\a\\..", MappingTo(L"m", L"C:;D:\\b;D:"), L"recursion='1'") ==
        Texts{L"", L"D:\\b\\a\\.."});
}

TEST_CASE("no mapping makes a special folder a rule's path, however it is spelt") {
  const std::wstring documents = GetShellFolder(CSIDL_PERSONAL);
  wchar_t short_name[MAX_PATH] = {};
  GetShortPathNameW(GetShellFolder(CSIDL_PROGRAM_FILES).c_str(), short_name, MAX_PATH);
  REQUIRE(std::wstring_view(short_name).find(L'~') != std::wstring_view::npos);
  for (const std::wstring& value : Texts{
           documents, short_name, L"D:", L"C:\\Windows\\.", L"C:\\Windows\\Temp\\..", L"C:/Windows",
           L"C:\\Windows. ", L"C:\\<^windows$>", L"%windir%", L"C:\\Windows::$INDEX_ALLOCATION",
           MakeFolderLink(WorkPath(L"old profile\\My Documents"), documents)}) {
    CAPTURE(value);
    CHECK(Expand(L"%m%", MappingTo(L"m", value)) == kNothing);
    Texts paths = Expand(L"%m%\\", MappingTo(L"m", L"C:\\a;" + value + L";C:\\b"));
    std::erase(paths, L"");
    CHECK(paths == Texts{L"C:\\a", L"C:\\b"});
  }
  CHECK(Expand(L"%m%", MappingTo(L"m", documents), L"acceptenv='x;mydocuments'") ==
        Texts{documents});
  CHECK(Expand(L"%m%\\App", MappingTo(L"m", documents)) == Texts{documents + L"\\App"});
  const std::wstring link = MakeFolderLink(WorkPath(L"link"), WorkPath(L"ordinary"));
  CHECK(Expand(L"%m%", MappingTo(L"m", link)) == Texts{L"W\\link"});
  CHECK(Expand(L"%windir%\\.") == Texts{GetWindowsFolder() + L"\\."});
}

TEST_CASE("no mapping makes a shared place or another user's folder a rule's path") {
  const OtherUserProfile other_user(WorkPath(L"Profiles\\ann"));
  const std::wstring common_files = GetShellFolder(CSIDL_PROGRAM_FILES_COMMON);
  const std::wstring app_data = GetParentFolder(GetShellFolder(CSIDL_APPDATA));
  for (const std::wstring& value :
       Texts{L"C:\\users", L"C:\\users\\Public", app_data, common_files, WorkPath(L"Profiles"),
             WorkPath(L"Profiles\\ann\\"), WorkPath(L"Profiles\\ann\\Cache"),
             MakeFolderLink(WorkPath(L"to users"), L"C:\\users")}) {
    CAPTURE(value);
    CHECK(Expand(L"%m%", MappingTo(L"m", value), L"recursion='1' wildcard='*'") == kNothing);
  }
  for (const std::wstring& inside :
       Texts{common_files + L"\\Vendor", GetShellFolder(CSIDL_LOCAL_APPDATA) + L"\\Cache"}) {
    CHECK(Expand(L"%m%", MappingTo(L"m", inside)) == Texts{ReplaceAll(inside, WorkPath(), L"W")});
  }
}

TEST_CASE("a zero in a value does not cut off what the rule puts behind it") {
  const std::wstring mapping = MappingTo(L"m", L"");
  MakeFile(WorkPath(L"mappings\\m"), R"({"v": "C:\\Windows\u0000x"})");
  CHECK(Expand(L"%m%\\App", mapping) == Texts{L"C:\\Windows\\App"});
}

TEST_CASE("expansion ends for values that multiply, and the next rule is not affected") {
  std::wstring many;
  for (int i = 0; i < 1000; ++i) many += L"C:\\" + std::to_wstring(i) + L';';
  for (int i = 0; i < 50; ++i) MakeFolder(WorkPath(L"u\\" + std::to_wstring(i)));
  for (const std::wstring& value :
       Texts{L"C:\\a;%m%", L"C:\\grows\\%m%", L"C:\\a;%m%\\1;%m%\\2;%n%\\3",
             ReplaceAll(many, L";", L"\\%n%\\%n%;"),
             WorkPath(L"u\\<.>\\..\\<.>\\..\\%enum%\\x;%m%")}) {
    const auto rules = ExpandRules(L"<dir path='%m%'/><dir path='%n%\\next' depth='1'/>",
                                   MappingTo(L"m", value) + MappingTo(L"n", many));
    CHECK(rules.size() < 100'000);
    CHECK(std::ranges::count(rules, 1, &ZJunkSweepRuleItem::depth) == 1000);
  }
}

int g_listings_with_token = 0;

HANDLE WINAPI CountListing(const wchar_t* search, WIN32_FIND_DATAW* entry) {
  g_listings_with_token += IsImpersonating();
  return FindFirstFileExW(search, FindExInfoStandard, entry, FindExSearchNameMatch, nullptr, 0);
}

TEST_CASE("the apps' folder alone is listed with the app token, which is given back @win8") {
  const ChildProcess winlogon = ChildProcess::Idle(WorkPath(L"winlogon.exe"));
  const ImportHook hook(nullptr, "FindFirstFileW", CountListing);
  Expand(L"%W%\\<App>");
  CHECK(g_listings_with_token == 0);
  Expand(L"%SystemDrive%\\PROGRAM FILES\\WindowsApps\\<App>");
  CHECK(g_listings_with_token == 1);
  CHECK_FALSE(IsImpersonating());
}

}  // namespace

}  // namespace zjunksweep
