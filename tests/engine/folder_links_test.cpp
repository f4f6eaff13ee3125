// Folder links at and above the places that rules name.
#include <algorithm>
#include <optional>

#include "core/files/file_status.h"
#include "core/text/strings.h"
#include "support/engine.h"
#include "support/files.h"
#include "support/system_links.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

constexpr char kWholeTree[] = R"(wildcard="*" recursion="1" depth="9")";

// Goes through the whole log, so a count of one after several scans and cleans means that the
// record was written once in all of them.
size_t CountRecords(std::wstring_view text) {
  return std::ranges::count_if(ReadLog(), [&](const std::wstring& record) {
    return record.find(text) != std::wstring::npos;
  });
}

// A user has made two links to a folder of precious files before the scan.
struct PreciousFiles {
  PreciousFiles() {
    MakeFile(WorkPath(L"precious\\letter"));
    MakeFile(WorkPath(L"precious\\Cache\\photo"));
    MakeFolderLink(WorkPath(L"junk"), WorkPath(L"precious"));
    MakeFolderLink(WorkPath(L"vendor"), WorkPath(L"precious"));
    // The variable must be set before the engine looks at item 3. LinkedRules ensures this by
    // deriving from this struct, as a base is built before the members.
    SetEnvironmentVariableW(L"JUNKSWEEP_LINK", WorkPath(L"junk").c_str());
  }
};

// Rules that look there: at the link and below it, written out, from a variable and from a
// mapping.
struct LinkedRules : PreciousFiles {
  TestEngine engine{{
      {1, 1, Rules(Dir(L"junk", kWholeTree))},
      {2, 1, Rules(Dir(L"vendor\\Cache", kWholeTree))},
      {3, 1, Rules(R"(<dir path="%JUNKSWEEP_LINK%" wildcard="*"/>)")},
      {4, 1, MappedRules(WorkPath(L"vendor"), R"(<dir path="%m%\Cache" wildcard="*"/>)")},
  }};
};

TEST_CASE_FIXTURE(LinkedRules, "a user's link at or above a rule's folder leads nowhere") {
  CHECK(engine.Scan({1, 2, 3, 4}).empty());
  CHECK(engine.Clean({1, 2, 3, 4}).empty());
  CHECK(ListTree(WorkPath(L"precious")) == Texts{L"Cache", L"Cache\\photo", L"letter"});
  // Items 1 and 3 meet the link junk, items 2 and 4 the link vendor, and the clean comes on top,
  // yet each link is logged once.
  for (const wchar_t* link : {L"junk", L"vendor"})
    CHECK(CountRecords(Concat(L"Folder link of another owner passed over: ", WorkPath(link))) == 1);
}

TEST_CASE_FIXTURE(LinkedRules,
                  "a link that the system owns is passed, and asked about once a scan") {
  const SystemOwnedLinks system_links(engine.module());
  // Item 1 finds the photo and the letter below junk, and item 3 the letter again, since its rule
  // does not go into subfolders. Items 2 and 4 each find the photo below vendor, which makes five.
  const Texts found = {L"junk\\Cache\\photo", L"junk\\letter", L"junk\\letter",
                       L"vendor\\Cache\\photo", L"vendor\\Cache\\photo"};
  CHECK(engine.Scan({1, 2, 3, 4}) == found);
  // Two links serve four rules, so each is asked about once. The next scan asks again, which
  // brings the count to four: an answer must not outlive its scan.
  CHECK(SystemOwnedLinks::queries() == 2);
  CHECK(engine.Scan({}) == found);
  CHECK(SystemOwnedLinks::queries() == 4);
  CHECK(engine.Clean({2}) == Texts{L"1 vendor\\Cache\\photo"});
  CHECK(ListTree(WorkPath(L"precious")) == Texts{L"Cache", L"letter"});
}

TEST_CASE_FIXTURE(LinkedRules, "a link of the system's that others may change leads nowhere") {
  // Each entry grants a single right to a wide group, such as BU for the built-in users, and must
  // be enough by itself to bar the link.
  for (const std::wstring_view others_may :
       {L"(A;;FA;;;BU)", L"(A;;0x2;;;BU)", L"(A;;0x4;;;WD)", L"(A;;0x10;;;AU)", L"(A;;0x100;;;BU)",
        L"(A;;SD;;;BU)", L"(A;;WD;;;BU)", L"(A;;WO;;;BU)", L"(A;;GW;;;BU)", L"(A;;GA;;;BU)"}) {
    CAPTURE(others_may);
    const SystemOwnedLinks system_links(engine.module(), Concat(kSystemLinkAccess, others_may));
    CHECK(engine.Scan({1, 2, 3, 4}).empty());
  }
  // NO_ACCESS_CONTROL means no list at all, which lets everyone do everything, while a bare D: is
  // an empty list, which grants nobody anything. Neither may pass for a link kept by the system.
  for (const std::wstring_view nobody_listed : {L"D:NO_ACCESS_CONTROL", L"D:"}) {
    const SystemOwnedLinks system_links(engine.module(), nobody_listed);
    CHECK(engine.Scan({1, 2, 3, 4}).empty());
  }
  // An entry that only what the link holds inherits is none of the link's own.
  const SystemOwnedLinks system_links(engine.module(),
                                      Concat(kSystemLinkAccess, L"(A;OICIIO;FA;;;CO)"));
  // The flag IO makes the entry apply to children only, so its full access does not count against
  // the link, and the five entries are found again.
  CHECK(engine.Scan({1, 2, 3, 4}).size() == 5);
}

TEST_CASE("a link is followed only where it led when it was judged") {
  MakeFile(WorkPath(L"vendor\\Cache\\photo"));
  MakeFile(WorkPath(L"precious\\Cache\\photo"));
  MakeFolderLink(WorkPath(L"junk"), WorkPath(L"vendor"));
  TestEngine engine(
      {{1, 1, Rules(Dir(L"junk", kWholeTree))}, {2, 1, Rules(Dir(L"junk\\Cache", kWholeTree))}});
  // Held in an optional so that the handler below can end the system's ownership in the middle of
  // a scan.
  std::optional<SystemOwnedLinks> system_links(std::in_place, engine.module());
  CHECK(engine.Scan({1}) == Texts{L"junk\\Cache\\photo"});
  // The link still counts as the system's, and only its target changes. The photo in precious has
  // the same path below junk as the one found, so a clean by path alone would delete it.
  RepointFolderLink(WorkPath(L"junk"), WorkPath(L"precious"));
  engine.Clean({1});
  CHECK(PathExists(WorkPath(L"precious\\Cache\\photo")));

  // Once the first item is scanned, the system's link gives way to the user's.
  MakeFile(WorkPath(L"precious\\Cache\\photo"));
  RepointFolderLink(WorkPath(L"junk"), WorkPath(L"vendor"));
  engine.host.on_message = [&](const TrashEngineMessage&) {
    // The test of system_links makes the swap happen only once.
    if (!engine.host.lines.back().starts_with(L"6 1 1 ") || !system_links) return;
    system_links.reset();
    RepointFolderLink(WorkPath(L"junk"), WorkPath(L"precious"));
  };
  engine->Reset();
  // Item 2 would report the same path for the photo in precious, so a followed link would show as
  // a second junk\Cache\photo.
  CHECK(engine.Scan({1, 2}) == Texts{L"junk\\Cache\\photo"});
  CHECK(CountRecords(Concat(L"Folder link of another owner passed over: ", WorkPath(L"junk"))) ==
        1);
}

}  // namespace
}  // namespace zjunksweep
