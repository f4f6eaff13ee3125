#include "core/files/path_text.h"
#include "core/formats/container_codec.h"
#include "core/formats/tq_dat_lib.h"
#include "core/platform/host_paths.h"
#include "core/platform/system_text.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"
#include "support/call_slot.h"
#include "support/files.h"
#include "support/library.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

using enum IgnoreResult;

constexpr uint32_t kUntouched = 999;

// The events by which two hosts of a test save at one moment.
constexpr wchar_t kGoEventName[] = L"ZJunkSweepTestSave";
std::wstring ReadyEventName(uint32_t item_id) {
  return L"ZJunkSweepTestReady" + std::to_wstring(item_id);
}

struct IgnoreList {
  // Both snapshots, taken anew: "id" for a whole item and "id/sub id/name/icon" for a part.
  Texts Entries() const {
    Texts entries;
    uint32_t count = 0, id = 0, parts = 0;
    list->GetIgnoredItemCount(&count);
    for (uint32_t i = 0; i < count; ++i) {
      list->GetIgnoredItem(i, &id);
      entries.push_back(std::to_wstring(id));
    }
    list->GetPartIgnoredCount(&count);
    for (uint32_t i = 0; i < count; ++i) {
      list->GetPartIgnoredItem(i, &id);
      list->GetSubIgnoredCount(id, &parts);
      for (uint32_t part = 0; part < parts; ++part) {
        int32_t sub_id = 0;
        const wchar_t *name = nullptr, *icon = nullptr;
        list->GetSubIgnoredItem(id, part, &sub_id, &name, &icon);
        entries.push_back(
            Concat(std::to_wstring(id), L"/", std::to_wstring(sub_id), L"/", name, L"/", icon));
      }
    }
    return entries;
  }

  Library library;
  UniqueRef<IZTrashIgnoreMgr> list = library.Create<IZTrashIgnoreMgr>();
  std::wstring file = DataFilePath(L"trashign.dat");
};

TEST_CASE_FIXTURE(IgnoreList,
                  "ignore records match by sub id and name, and a whole item covers all") {
  CHECK(list->AddRef() == 2);
  CHECK(list->Release() == 1);
  CHECK(list->AddIgnore(42, 3, L"Cache", L"icon") == kDone);
  CHECK(list->AddIgnore(42, 3, L"CACHE", nullptr) == kAlreadyPresent);
  CHECK(list->AddIgnore(42, 3, nullptr, nullptr) == kAlreadyPresent);
  CHECK(list->AddIgnore(42, 3, L"Logs", nullptr) == kDone);
  CHECK((list->IsIgnored(42, 3, L"cache") && list->IsIgnored(42, 3, nullptr)));
  CHECK_FALSE(
      (list->IsIgnored(42, 4, nullptr) || list->IsIgnored(42, 3, L"") || list->IsItemIgnored(42)));

  CHECK(list->IgnoreItem(42, FALSE) == kDone);
  CHECK(list->IgnoreItem(42, FALSE) == kAlreadyPresent);
  CHECK(list->AddIgnore(42, 4, nullptr, nullptr) == kAlreadyPresent);
  CHECK((list->IsIgnored(42, 4, nullptr) && !list->IsIgnoredExact(42, 4, nullptr)));
  CHECK(Entries() == Texts{L"42", L"42/3/Cache/icon", L"42/3/Logs/"});

  CHECK(list->RemoveIgnore(42, 3, nullptr) == kDone);
  CHECK(list->RemoveIgnore(42, 3, L"Cache") == kNotFound);
  CHECK(list->UnignoreItem(42) == kDone);
  CHECK(Entries() == Texts{L"42/3/Logs/"});
  CHECK(list->IgnoreItem(42, TRUE) == kDone);
  CHECK(Entries() == Texts{L"42"});
  CHECK(list->RemoveAllIgnore(42) == kDone);
  CHECK(list->RemoveAllIgnore(42) == kNotFound);
}

TEST_CASE_FIXTURE(IgnoreList, "a host reaches each operation of the ignore list by its slot") {
  void* const object = list.get();
  const auto call = [&](int slot, auto... arguments) {
    return CallSlot(object, slot, arguments...);
  };
  const wchar_t* const none = nullptr;
  uint32_t count = kUntouched, id = kUntouched;
  int32_t sub_id = 0;
  const wchar_t *name = nullptr, *icon = nullptr;

  CHECK(call(0, none) == 0);
  CHECK(call(3) == 2);
  CHECK(call(4) == 1);
  CHECK(call(10, 42u, 3, L"Cache", L"icon") == 0);
  CHECK(call(12, 42u, 3, L"CACHE") == TRUE);
  CHECK(call(14, 42u, -1, none) == FALSE);
  CHECK(call(5, 42u, FALSE) == 0);
  CHECK(call(7, 42u) == TRUE);
  CHECK((call(12, 42u, 4, none) == TRUE && call(14, 42u, 4, none) == FALSE));
  call(8, &count);
  call(9, 0u, &id);
  CHECK((count == 1 && id == 42));
  count = id = kUntouched;
  call(15, &count);
  call(16, 0u, &id);
  CHECK((count == 1 && id == 42));
  call(17, 42u, &count);
  call(18, 42u, 0u, &sub_id, &name, &icon);
  CHECK(Concat(std::to_wstring(count), L"/", std::to_wstring(sub_id), L"/", name, L"/", icon) ==
        L"1/3/Cache/icon");
  call(19);
  id = kUntouched;
  call(9, 0u, &id);
  CHECK(id == kUntouched);

  CHECK(call(6, 42u) == 0);
  CHECK(call(11, 42u, 3, none) == 0);
  CHECK(call(13, 42u) == 3);
  CHECK(call(10, 43u, 1, none, none) == 0);
  CHECK(call(2) == 0);
  CHECK(call(12, 43u, 1, none) == FALSE);
  CHECK(call(10, 44u, -1, none, none) == 0);
  CHECK(call(1, TRUE) == 0);
  CHECK(TqDatLibLoadText(file)->find(R"(<item id="44" sub="-1")") != std::string::npos);
}

TEST_CASE_FIXTURE(IgnoreList,
                  "the ignore list's snapshots change only when they are counted or cleared") {
  const auto first_ids = [&] {
    std::vector<uint32_t> ids(3, kUntouched);
    list->GetIgnoredItem(0, &ids[0]);
    list->GetPartIgnoredItem(0, &ids[1]);
    list->GetSubIgnoredCount(6, &ids[2]);
    return ids;
  };
  list->IgnoreItem(5, FALSE);
  list->AddIgnore(6, 1, L"name", nullptr);
  CHECK(first_ids() == std::vector(3, kUntouched));
  list->GetIgnoredItemCount(nullptr);
  list->GetPartIgnoredCount(nullptr);
  list->Clear();
  CHECK(first_ids() == std::vector<uint32_t>{5, 6, 1});

  int32_t sub_id = 0;
  const wchar_t* name = nullptr;
  list->GetIgnoredItem(0, nullptr);
  list->GetSubIgnoredItem(6, 1, &sub_id, &name, nullptr);
  list->GetSubIgnoredItem(6, 0, nullptr, &name, nullptr);
  CHECK((sub_id == 0 && name == nullptr));
  list->GetSubIgnoredItem(6, 0, &sub_id, nullptr, nullptr);
  CHECK(sub_id == 1);
  list->ClearCaches();
  CHECK(first_ids() == std::vector(3, kUntouched));
}

TEST_CASE_FIXTURE(IgnoreList, "the ignore list is saved and read back @chinese") {
  MakeContainer(file,
                "<items><item id='4000000000' timet='-5'/><item id='0'/><item sub='1'/>"
                "<item ID='9' sub='2' subname='b' iconpath='i' timet='77'/></items>");
  list->Init(nullptr);
  const std::wstring name = L" 缓存 <\"&'>\r\n";
  list->AddIgnore(9, 1, name.c_str(), nullptr);
  const Texts entries = {L"4000000000", L"9/2/b/i", L"9/1/" + name + L"/"};
  CHECK(Entries() == entries);
  CHECK(list->Uninit(TRUE) == kDone);
  CHECK(Entries() == Texts{});
  CHECK(ListTree(DataFilePath(L"")) == Texts{L"trashign.dat"});

  const std::string text = TqDatLibLoadText(file).value();
  CHECK(text.find(R"(<item id="9" sub="2" subname="b" iconpath="i" timet="77" />)") != text.npos);
  CHECK(text.find(R"(<item id="4000000000" sub="-1" timet="-5" />)") != text.npos);
  list->Init(nullptr);
  CHECK(Entries() == entries);
  CHECK(list->Init(nullptr) == kDone);
  CHECK(Entries() == entries);
}

TEST_CASE_FIXTURE(IgnoreList,
                  "the ignore file changes only by a save that follows Init and succeeds") {
  const std::string before = ReadBytes(MakeContainer(file, "<items><item id='1'/></items>"));
  list->Uninit(TRUE);
  list->Init(nullptr);
  list->IgnoreItem(2, FALSE);
  list->Uninit(FALSE);
  {
    const UniqueHandle lock = LockAgainstAll(file);
    CHECK(list->Uninit(TRUE) == kDone);
  }

  const std::wstring other =
      MakeContainer(DataFilePath(L"other.dat"), "<items><item id='3'/></items>");
  CHECK(list->Init(L"other.dat") == kDone);
  CHECK(Entries() == Texts{L"3"});
  list->IgnoreItem(4, FALSE);
  list->Uninit(TRUE);
  CHECK(TqDatLibLoadText(other)->find(R"(<item id="4" sub="-1")") != std::string::npos);
  CHECK(ReadBytes(file) == before);
}

TEST_CASE_FIXTURE(IgnoreList, "a save without changes writes nothing, not even a missing file") {
  list->Init(nullptr);
  list->IgnoreItem(1, FALSE);
  list->UnignoreItem(1);
  CHECK(list->Uninit(TRUE) == kDone);
  CHECK(ListTree(DataFilePath(L"")) == Texts{});

  // A save would give the record a time and the file its declaration.
  const std::string before = ReadBytes(MakeContainer(file, "<items><item id='1'/></items>"));
  list->Init(nullptr);
  list->GetIgnoredItemCount(nullptr);
  CHECK(list->Uninit(TRUE) == kDone);
  CHECK(ReadBytes(file) == before);
}

TEST_CASE_FIXTURE(IgnoreList, "a list that Init could not read is never saved over") {
  const std::string before =
      ReadBytes(MakeContainer(file, "<items><item id='1'/><item id='2'/></items>"));
  {
    const UniqueHandle scan = LockAgainstAll(file);
    CHECK(list->Init(nullptr) == kNotRead);
  }
  CHECK(Entries() == Texts{});
  list->IgnoreItem(3, FALSE);
  CHECK(list->Uninit(TRUE) == kNotRead);
  CHECK(ReadBytes(file) == before);

  // What the failed save kept is saved once the file could be read, and a moment's hold, such as
  // a scan of the file, is waited for.
  {
    const BriefLock scan(file, 300);
    CHECK(list->Init(nullptr) == kDone);
  }
  CHECK(Entries() == Texts{L"1", L"2", L"3"});
  CHECK(list->Uninit(TRUE) == kDone);
  list->Init(nullptr);
  CHECK(Entries() == Texts{L"1", L"2", L"3"});
}

TEST_CASE_FIXTURE(IgnoreList, "a damaged list, or a file that holds none, is never saved over") {
  std::string ten_records = "<items>";
  for (int id = 1; id <= 10; ++id) ten_records += "<item id='" + std::to_string(id) + "'/>";
  ten_records += "<item id='99' sub='3' subname='a long name of a part'/></items>";
  const struct {
    const wchar_t* name;
    std::string bytes;
  } files[] = {
      {L"trashign.dat", EncodeContainer({.body = ten_records.substr(0, ten_records.size() - 30)})},
      {L"trashign.dat", "the user's own notes\r\n"},
      {L"trashign.dat", ""},
      {L"notes.txt", "the user's own notes\r\n"},
      {L"zaccclear.dat", EncodeContainer({.body = "<softs><soft id='1'/></softs>"})},
      {L"strash.dat",
       EncodeContainer({.body = "<items><item>c:\\a</item></items><time>2026.1.1</time>"})},
  };
  for (const auto& [name, bytes] : files) {
    CAPTURE(name);
    CAPTURE(bytes);
    const std::wstring path = MakeFile(DataFilePath(name), bytes);
    CHECK(list->Init(name) == kNotRead);
    CHECK(list->IgnoreItem(11, FALSE) == kDone);
    CHECK(list->Uninit(TRUE) == kNotRead);
    CHECK(ReadBytes(path) == bytes);
    list->Clear();
  }
}

TEST_CASE_FIXTURE(IgnoreList, "Init after a failed save reads the file anew under the changes") {
  MakeContainer(file, "<items><item id='1'/><item id='2'/></items>");
  list->Init(nullptr);
  list->IgnoreItem(3, FALSE);
  list->UnignoreItem(1);
  {
    const FullDisk full(library.module());
    CHECK(list->Uninit(TRUE) == kNotWritten);
  }
  const auto other = library.Create<IZTrashIgnoreMgr>();
  other->Init(nullptr);
  other->IgnoreItem(4, FALSE);
  REQUIRE(other->Uninit(TRUE) == kDone);

  CHECK(list->Init(nullptr) == kDone);
  CHECK(Entries() == Texts{L"2", L"3", L"4"});
  CHECK(list->Uninit(TRUE) == kDone);
  list->Init(nullptr);
  CHECK(Entries() == Texts{L"2", L"3", L"4"});
}

TEST_CASE_FIXTURE(IgnoreList,
                  "a save that fails says so, leaves the file, and may be tried again") {
  const std::string before = ReadBytes(MakeContainer(file, "<items><item id='1'/></items>"));
  list->Init(nullptr);
  list->IgnoreItem(2, FALSE);
  {
    const FullDisk full(library.module());
    CHECK(list->Uninit(TRUE) == kNotWritten);
  }
  {
    const UniqueHandle reader = LockAgainstAll(file);
    CHECK(list->Uninit(TRUE) == kNotWritten);
  }
  CHECK(ReadBytes(file) == before);
  CHECK(ListTree(DataFilePath(L"")) == Texts{L"trashign.dat"});

  {
    const BriefLock reader(file, 300);
    CHECK(list->Uninit(TRUE) == kDone);
  }
  CHECK(Entries() == Texts{});
  list->Init(nullptr);
  CHECK(Entries() == Texts{L"1", L"2"});
}

TEST_CASE_FIXTURE(IgnoreList, "two lists at once keep each other's changes") {
  MakeContainer(file,
                "<items><item id='1'/><item id='2'/><item id='3' sub='4' subname='n'/>"
                "<item id='3' sub='4' subname='n'/></items>");
  const auto second = library.Create<IZTrashIgnoreMgr>();
  list->Init(nullptr);
  second->Init(nullptr);
  list->IgnoreItem(5, FALSE);
  list->UnignoreItem(1);
  list->RemoveIgnore(3, 4, nullptr);
  second->AddIgnore(3, 6, L"m", nullptr);
  second->UnignoreItem(2);
  second->IgnoreItem(5, FALSE);
  second->AddIgnore(3, 7, L"Same", nullptr);
  list->AddIgnore(3, 7, L"SAME", nullptr);
  CHECK(list->Uninit(TRUE) == kDone);
  CHECK(second->Uninit(TRUE) == kDone);
  list->Init(nullptr);
  CHECK(Entries() == Texts{L"5", L"3/7/SAME/", L"3/6/m/"});

  // What both added goes with one removal.
  list->UnignoreItem(5);
  list->RemoveIgnore(3, 7, L"same");
  CHECK(list->Uninit(TRUE) == kDone);
  list->Init(nullptr);
  CHECK(Entries() == Texts{L"3/6/m/"});
}

// Each adds its own record, and saves when the test says so.
void SaveAsSecondHost(uint32_t item_id, const std::wstring& file_name) {
  const Library library;
  const auto list = library.Create<IZTrashIgnoreMgr>();
  REQUIRE(list->Init(file_name.c_str()) == kDone);
  list->IgnoreItem(item_id, FALSE);
  const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, ReadyEventName(item_id).c_str()));
  const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, kGoEventName));
  SetEvent(ready.get());
  REQUIRE(WaitForSingleObject(go.get(), 60'000) == WAIT_OBJECT_0);
  CHECK(list->Uninit(TRUE) == kDone);
}

TEST_CASE("two hosts that save at once keep both records, however they name the list") {
  if (const std::wstring role = ChildRole(); !role.empty()) {
    const size_t blank = role.find(L' ');
    SaveAsSecondHost(std::stoul(role.substr(0, blank)), role.substr(blank + 1));
    return;
  }
  const std::wstring name = L"the list of a long name.dat";
  const std::wstring file = MakeContainer(DataFilePath(name), "<items/>");
  const std::wstring short_name(PathFileName(QuerySystemText(
      [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(file.c_str(), buffer, size); })));
  REQUIRE(!EqualsNoCase(short_name, name));

  enum class Meeting { kOneSpelling, kShortName, kNameTaken };
  for (const Meeting meeting : {Meeting::kOneSpelling, Meeting::kShortName, Meeting::kNameTaken}) {
    CAPTURE(static_cast<int>(meeting));
    MakeContainer(file, "<items><item id='1'/></items>");
    // A program of the session that has made an object of every name that a lock might have.
    const UniqueHandle squatter(
        meeting == Meeting::kNameTaken
            ? CreateEventW(nullptr, TRUE, FALSE,
                           (L"ZJunkSweepPath" + std::to_wstring(HashNoCase()(file))).c_str())
            : nullptr);
    const UniqueHandle go(CreateEventW(nullptr, TRUE, FALSE, kGoEventName));
    const UniqueHandle ready[] = {
        UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, ReadyEventName(2).c_str())),
        UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, ReadyEventName(3).c_str()))};
    const ChildProcess first = StartAsChild(L"two hosts that save at once", L"2 " + name);
    const ChildProcess second =
        StartAsChild(L"two hosts that save at once",
                     L"3 " + (meeting == Meeting::kShortName ? short_name : name));
    for (const UniqueHandle& event : ready)
      REQUIRE(WaitForSingleObject(event.get(), 60'000) == WAIT_OBJECT_0);
    {
      // A reader that shares no deletion, as a scanner of files may be, lets both saves read the
      // file and keeps them from replacing it for a moment.
      const UniqueHandle reader(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
      REQUIRE(static_cast<bool>(reader));
      SetEvent(go.get());
      Sleep(500);
    }
    CHECK(first.ExitCode() == 0);
    CHECK(second.ExitCode() == 0);
    const std::string text = TqDatLibLoadText(file).value();
    for (const char* id : {"1", "2", "3"})
      CHECK_MESSAGE(text.find("<item id=\"" + std::string(id) + '"') != text.npos, id);
  }
}

constexpr uint32_t kListedItems = 20;

TEST_CASE("two hosts at once neither wipe the ignore list nor see it empty") {
  const Library library;
  const std::wstring file = DataFilePath(L"trashign.dat");
  if (ChildRole() == L"writer") {
    // Each save of this host replaces the file.
    for (int round = 0; round < 40; ++round) {
      const auto list = library.Create<IZTrashIgnoreMgr>();
      list->Init(nullptr);
      round % 2 == 0 ? list->IgnoreItem(100, FALSE) : list->UnignoreItem(100);
      CHECK(list->Uninit(TRUE) == kDone);
    }
    return;
  }
  std::string items = "<items>";
  for (uint32_t id = 1; id <= kListedItems; ++id)
    items += "<item id='" + std::to_string(id) + "'/>";
  MakeContainer(file, items + "</items>");

  const auto count_items = [&] {
    const auto list = library.Create<IZTrashIgnoreMgr>();
    list->Init(nullptr);
    uint32_t count = 0;
    list->GetIgnoredItemCount(&count);
    list->Uninit(TRUE);
    return count;
  };
  int rounds = 0, short_lists = 0;
  const ChildProcess writer = StartAsChild(L"two hosts at once", L"writer");
  for (; !writer.HasEnded(); ++rounds) {
    if (count_items() < kListedItems) ++short_lists;
  }
  CHECK(writer.ExitCode() == 0);
  CHECK(rounds > 0);
  CHECK(short_lists == 0);
  CHECK(count_items() == kListedItems);
}

}  // namespace

}  // namespace zjunksweep
