// Starting the engine, listing the catalogue, and the queries about results.
#include "core/files/file_status.h"
#include "core/platform/clock.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

std::string Detection(const std::string& element, std::wstring_view folder) {
  return '<' + element + R"(><cache isFile="0" path=")" + WideToUtf8String(WorkPath(folder)) +
         "\"/></" + element + '>';
}

// Item 1 is installed, 2 left residue, 3 is absent and 4 has no rules for this system.
std::string PlantCatalogue() {
  MakeFile(WorkPath(L"one\\a.tmp"));
  MakeFile(WorkPath(L"two\\b.tmp"));
  return RuleXml({
      {1, 1, Detection("install", L"one") + Rules(Dir(L"one"), 7), R"(defSel="0")"},
      {2, 1, Detection("install", L"none") + Detection("install2", L"two") + Rules(Dir(L"two"))},
      {3, 1, Detection("install", L"none") + Rules(Dir(L"three"))},
      {4, 1, Detection("install", L"one") + R"(<os name="xp"/>)"},
      {kFirstRegistryItem, kRegistryCategory},
      {kRecycleBinItem, kRecycleBinCategory},
  });
}

// Each category, with its present items behind "+" and its absent ones behind "-".
Texts ListCatalogue(const TestEngine& engine) {
  Texts lines;
  uint32_t category_count = 0;
  engine->GetCategoryCount(&category_count);
  for (uint32_t c = 0; c < category_count; ++c) {
    uint32_t category = 0, present = 0, absent = 0, item = 0;
    const wchar_t* name = nullptr;
    REQUIRE(engine->GetCategory(c, &category, &name) == S_OK);
    std::wstring& line = lines.emplace_back(name);
    engine->GetCategoryItemCounts(category, &present, &absent);
    uint32_t i = 0;
    for (; engine->GetCategoryItem(category, i, &item, nullptr, nullptr, nullptr) == S_OK; ++i)
      line += L" +" + std::to_wstring(item);
    CHECK(i == present);
    for (i = 0; engine->GetCategoryAbsentItem(category, i, &item, nullptr) == S_OK; ++i)
      line += L" -" + std::to_wstring(item);
    CHECK(i == absent);
  }
  return lines;
}

TEST_CASE("Initialize fails without a rule database and may be tried again") {
  const Library library;
  const auto engine = library.Create<IZJunkSweepEngine>();
  std::wstring version = L"#######";
  engine->GetDatabaseVersion(version.data());
  CHECK(version == L"Unknow#");
  CHECK(engine->Initialize() == kEngineConfigFailed);
  CHECK(WasLogged(L"Trash Configure Manager initialize failed."));

  InstallRules(PlantCatalogue());
  CHECK(engine->Initialize() == S_OK);
  engine->GetDatabaseVersion(version.data());
  CHECK(version == L"1.2now#");
  CHECK(engine->GetVersion() == 2);
  engine->Uninitialize();
}

TEST_CASE("the catalogue keeps its answers until Reset") {
  TestEngine engine(PlantCatalogue());
  const Texts undetected{L"Category 1 -1 -2 -3", L"Category 6 -61000088"};
  CHECK(ListCatalogue(engine) == undetected);
  engine->RefreshInstallState();
  engine->SetIncludeRegistryCategory(1);
  CHECK(ListCatalogue(engine) == undetected);
  engine->Reset();
  CHECK(ListCatalogue(engine) ==
        Texts{L"Category 1 +1 +2 -3", L"Category 9 +91000001", L"Category 6 +61000088"});

  uint32_t id = 0;
  uint32_t flag = 9;
  const wchar_t* name = nullptr;
  const wchar_t* text = nullptr;
  REQUIRE(engine->GetCategoryItem(1, 0, &id, &flag, &name, &text) == S_OK);
  CHECK(Texts{name, text, std::to_wstring(flag)} == Texts{L"Item 1", L"", L"0"});
  REQUIRE(engine->GetSubItem(1, 0, &id, &name) == S_OK);
  REQUIRE(engine->GetSubItemName(1, id, &text) == S_OK);
  CHECK(Texts{name, text, std::to_wstring(id)} == Texts{L"Sub 7", L"Sub 7", L"7"});
  CHECK((engine->GetItemResidueFlag(2, &flag) == S_OK && flag == 1));
  CHECK((engine->GetItemResidueFlag(99, &flag) == E_FAIL && flag == 0));
}

TEST_CASE("a category selects the present items that are loaded, in place of the earlier ones") {
  TestEngine engine(PlantCatalogue());
  engine->RefreshInstallState();
  engine->AddScanItem(1);
  engine->AddScanCategory(1);
  CHECK(engine.Scan({kFirstRegistryItem}).empty());
  CHECK(engine.host.LinesOf(TrashEngineMessageType::kCategoryScanBegin) == Texts{L"1", L"6"});

  ListCatalogue(engine);
  engine->AddScanCategory(1);
  CHECK(engine.Scan({}) == Texts{L"one\\a.tmp", L"two\\b.tmp"});
}

TEST_CASE("bad arguments and unknown ids get their codes and write nothing") {
  const TestEngine engine(PlantCatalogue());
  uint32_t number = 77;
  uint64_t bytes = 77;
  const wchar_t* text = nullptr;
  uint32_t count = 0;
  CHECK(engine->GetCategory(0, &number, &text) == kEngineBadArgument);
  engine->GetCategoryCount(&count);
  const auto check_each = [](HRESULT expected, const std::vector<HRESULT>& answers) {
    CHECK(answers == std::vector(answers.size(), expected));
  };
  check_each(kEngineBadArgument, {engine->GetState(nullptr),
                                  engine->GetCategoryCount(nullptr),
                                  engine->GetCategory(0, nullptr, &text),
                                  engine->GetCategory(count, &number, &text),
                                  engine->GetCategoryItemCounts(1, nullptr, &number),
                                  engine->GetCategoryItem(1, 0, &number, nullptr, &text, nullptr),
                                  engine->GetCategoryAbsentItem(1, 0, nullptr, &text),
                                  engine->GetItemTrashSize(1, nullptr),
                                  engine->GetCategoryTrashSize(1, nullptr),
                                  engine->QueryItemDetails(1, nullptr),
                                  engine->GetItemDetail(0, nullptr, &bytes, nullptr, &text),
                                  engine->GetSkippedItemCount(nullptr),
                                  engine->GetSkippedItem(0, &number, &bytes),
                                  engine->SelectSubItemByPath(1, nullptr),
                                  engine->GetItemName(1, nullptr),
                                  engine->GetSubItemName(1, 7, nullptr),
                                  engine->GetSubItemCount(1, nullptr),
                                  engine->GetSubItem(1, 0, &number, nullptr),
                                  engine->GetItemResidueFlag(1, nullptr),
                                  engine->IsItemProgramRunningEx(1, nullptr)});
  check_each(E_FAIL,
             {engine->GetItemTrashSize(1, &bytes), engine->QueryItemDetails(1, &count),
              engine->SelectSubItemByPath(1, L"x"), engine->ExcludeSubItem(1, 7),
              engine->GetItemName(99, &text), engine->GetSubItemName(1, 8, &text),
              engine->GetSubItemCount(99, &number), engine->GetSubItem(1, 1, &number, &text),
              engine->GetDatabaseVersion(nullptr)});
  check_each(S_OK, {engine->GetCategoryItemCounts(99, &number, &number),
                    engine->GetCategoryItem(99, 0, &number, &number, &text, &text),
                    engine->GetCategoryAbsentItem(99, 0, &number, &text)});
  CHECK(engine->GetRemainingTrashSize(nullptr) == S_FALSE);
  CHECK((number == 77 && bytes == 77 && text == nullptr && count == 0));
}

TEST_CASE("sizes and details are those of the newest scan") {
  TestEngine engine(PlantCatalogue());
  engine.Scan({1, 2});
  const std::wstring path = MakeFile(WorkPath(L"one\\a.tmp"), std::string(5000, 'x'));
  engine.Scan({});
  uint64_t bytes = 0;
  CHECK((engine->GetItemTrashSize(1, &bytes) == S_OK && bytes == 8192));
  CHECK((engine->GetCategoryTrashSize(1, &bytes) == S_OK && bytes == 12288));

  uint32_t count = 0;
  EntryKind kind{};
  FILETIME created{};
  const wchar_t* row_path = nullptr;
  CHECK((engine->QueryItemDetails(1, &count) == S_OK && count == 1));
  REQUIRE(engine->GetItemDetail(0, &kind, &bytes, &created, &row_path) == S_OK);
  CHECK((kind == EntryKind::kFile && bytes == 8192 && row_path == path));
  CHECK(ToTicks(created) == GetFileStatus(path)->creation);

  engine.Clean({1});
  engine->GetCleanResult(&count, &bytes);
  CHECK((count == 1 && bytes == 8192));
  CHECK((engine->GetRemainingTrashSize(&bytes) == S_OK && bytes == 4096));
  engine->Reset();
  CHECK(engine->GetItemTrashSize(2, &bytes) == E_FAIL);
}

}  // namespace

}  // namespace zjunksweep
