/*
 * Drives the uninstall engine as its host does, from Init through requests for items to Uninit or
 * the last Release. Tests write a rule file, restart the engine so that it is read, and check
 * which items it hands out and what they add up to. The first test calls by slot number, the
 * others mostly through the interfaces and the fixture's Ask.
 */
#include "support/call_slot.h"
#include "support/download.h"
#include "support/stock.h"
#include "uninstallitem/uninstall_host.h"

namespace zjunksweep {
namespace {

// The numbers are a contract with the host: moving a method to another slot breaks it even if
// everything still compiles.
TEST_CASE_FIXTURE(UninstallHost,
                  "a program of either view is uninstalled by slot number @chinese @win7") {
  WriteItemRules(
      LR"(
      <Uninstall><regkey name='{machine}\Setup'/></Uninstall>
      <kernel><file name='bin\core.dll'/><regkey name='{machine}\Setup'/></kernel>
      <extend>
        <file path='%installpath%' wildcard='*' recusion='1'/>
        <delFolder dir='%installpath%'/>
        <delreg keypath='{user}\Options'/>
      </extend>)");
  REQUIRE(CallSlot(engine.get(), 0) == S_OK);
  CHECK(CallSlot(engine.get(), 2) == 2);
  CHECK(CallSlot(engine.get(), 3) == 1);
  // The second pass finds nothing left of the first, so both views start from the same state.
  for (const RegView view : {RegView::k64Bit, RegView::k32Bit}) {
    const std::wstring folder = WorkPath(L"程序");
    const std::wstring command = L"\"" + folder + L"\\unins.exe\" /silent";
    // An optional, so that the key can be removed in the middle of the pass.
    std::optional<TestKey> setup(std::in_place, HKEY_LOCAL_MACHINE, kProgramKey, view);
    setup->Set(L"Setup", L"UninstallString", TextValue(command));
    user_key.Create(L"Options\\Recent");
    MakeFile(folder + L"\\bin\\core.dll");
    MakeFile(folder + L"\\logs\\a.log", std::string(5'000, 'x'));

    void* item = nullptr;
    REQUIRE(CallSlot(engine.get(), 4, command.c_str(), L"foo", &item) == TRUE);
    CHECK(CallSlot(item, 6) == 7);
    CHECK(CallSlot<const wchar_t*>(item, 7) == folder);
    CHECK(CallSlot<const wchar_t*>(item, 8) == std::wstring(L"Foo"));
    CHECK(CallSlot(item, 12) == 1);
    CHECK(CallSlot(item, 0) == FALSE);
    DeleteFileW((folder + L"\\bin\\core.dll").c_str());
    // The kernel names a file and a key. With the file deleted the key still proves the program
    // present, until the reset removes it too.
    CHECK(CallSlot(item, 0) == FALSE);
    setup.reset();
    CHECK(CallSlot(item, 0) == TRUE);

    // Kilobytes rounded down: core.dll is already gone, and the 5000 bytes of a.log make 4.
    CHECK(CallSlot(item, 1) == 4);
    CHECK(CallSlot(item, 2) == 1);
    CHECK(CallSlot(item, 3) == TRUE);
    CHECK(CallSlot(item, 4) + CallSlot(item, 5) + CallSlot(item, 10) == 0);
    CHECK(ListTree(WorkPath()).empty());
    CHECK_FALSE(user_key.Exists(L"Options"));
    CallSlot<void>(item, 9);
    // Slot 10 gave 0 in the sum above and turns TRUE after the call of slot 9.
    CHECK(CallSlot(item, 10) == TRUE);
    // Each of the two slots gets one pass, and the item is not used after either call.
    view == RegView::k64Bit ? CallSlot<void>(item, 11) : CallSlot<void>(item, 13, 1);
  }
  CHECK(CallSlot(engine.get(), 1) == S_OK);
  CHECK_FALSE(Ask(L"foo"));
  CHECK(WasLogged(L"******* Finish Uninstall and Can Delete Files! ******* Foo"));
}

TEST_CASE_FIXTURE(UninstallHost, "requests that the engine refuses") {
  WriteRuleFile(
      LR"(<zrc><softlist><soft id='7' name='Foo'/><soft id='8' name='Bar'/></softlist>
                    <item softid='7' name='foo'/><item softid='8' name='bar'/></zrc>)");
  // Names the program with id 8, so Bar is refused below although the rule file knows it.
  MakeSealedFile(DataFilePath(L"zclearak.dat"), "[softuninstall_residual]\r\ncount=1\r\n1=8\r\n");
  // The rule file is written but not read before the restart.
  CHECK_FALSE(Ask(L"foo"));
  for (int round = 0; round < 2; ++round) {
    Restart();
    CHECK(Ask(L"foo"));
    // Names of items are matched with regard to case.
    CHECK_FALSE(Ask(L"Foo"));
    CHECK_FALSE(Ask(L"bar"));
  }
  IResidualItem* item = nullptr;
  // Each call leaves out one pointer, and the engine must refuse instead of reading or writing
  // through it.
  CHECK_FALSE(engine->GetResidualItem(nullptr, L"foo", &item));
  CHECK_FALSE(engine->GetResidualItem(L"", nullptr, &item));
  CHECK_FALSE(engine->GetResidualItem(L"", L"foo", nullptr));
}

TEST_CASE_FIXTURE(UninstallHost, "a damaged rule file gives an engine that knows less") {
  // Compares the last line of the log, so the reason must be the final thing that loading writes.
  const auto check_load = [&](std::wstring_view reason, bool knows_foo) {
    Restart();
    CHECK(ReadLog().back() == reason);
    CHECK(static_cast<bool>(Ask(L"foo")) == knows_foo);
    CHECK_FALSE(Ask(L"late"));
  };
  check_load(L"LoadFile Failed!", false);
  WriteRuleFile(L"<zrc><softlist></zrc>");
  check_load(L"ParseXML Failed!", false);
  // The name of the root element is matched with regard to case.
  WriteRuleFile(L"<Zrc/>");
  check_load(L"pXmlUninstall NULL!", false);
  WriteRuleFile(L"<zrc><item softid='7' name='foo'/></zrc>");
  check_load(L"pXmlList NULL!", false);
  // Program 8 has no name, so its item ends the parsing: foo before it is kept, while late after
  // it is lost although its own program is complete.
  WriteRuleFile(
      LR"(<zrc><softlist><soft id='7' name='Foo'/><soft id='8'/></softlist>
      <item softid='7' name='foo'/><item softid='8' name='bar'/><item softid='7' name='late'/></zrc>)");
  check_load(L"_ParseItem Failed!", true);
  WriteItemRules({});
  check_load(L"------------------- Success! -----------------", true);
}

TEST_CASE_FIXTURE(UninstallHost, "the items of one program add up, the same at every Init") {
  // For "a" only k1 counts: the empty path, the second container and the rule outside one are
  // dropped. "b" adds k2 to it and gets 2. The later second "a" with k3 changes neither. Attribute
  // names ignore case.
  WriteRuleFile(
      LR"(<zrc>
      <softlist><soft id='7x' NAME='First'/><soft id='7x' name='Second'/></softlist>
      <item softid='7x' name='a'>
        <extend><delreg keypath='k1'/><delreg keypath=''/></extend>
        <extend><delreg keypath='in a second container'/></extend>
        <delreg keypath='outside its container'/>
      </item>
      <item softid='7x' name='b'><extend><delreg KeyPath='k2'/></extend></item>
      <item softid='7x' name='a'><extend><delreg keypath='k3'/></extend></item></zrc>)");
  for (int round = 0; round < 2; ++round) {
    Restart();
    // A second Init without Uninit in between must not add the rules to those already loaded.
    CHECK(engine->Init() == S_OK);
    CHECK(Ask(L"a")->GetRegLeftoverCount() == 1);
    CHECK(Ask(L"b")->GetRegLeftoverCount() == 2);
  }
  const auto item = Ask(L"b");
  // The item must stay usable after its engine is gone.
  engine.reset();
  // The id "7x" is read as the number 7, and of two programs with one id the first gives the name.
  CHECK(item->GetSoftId() == 7);
  CHECK(item->GetName() == std::wstring(L"First"));
}

TEST_CASE_FIXTURE(UninstallHost, "a last Release does what Uninit would have done") {
  InstallFromStock(L"zvapi.dll");
  InstallFromStock(L"zvbwdet2.dll");
  DownloadServer server("", L"n");
  server.HoldUntilJoined(library.module());
  engine->Init();
  // Waits until a download is under way, so that the release has something to end.
  server.AwaitTries(1);
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize"});
  // The smart pointer gives up its reference first; otherwise it would release the engine a second
  // time.
  CHECK(engine.release()->Release() == 0);
  CHECK(DownloadServer::AreAllOver());
  CHECK(RecordedCalls(L"zvapi") == Texts{L"initialize", L"uninitialize", L"release"});
}

}  // namespace

}  // namespace zjunksweep
