/*
 * Runs a stock C program against a rule file and a junk folder and compares the lines it writes
 * with the expected ones. The rules name one soft in one group and one wildcard in the folder, so
 * a.tmp is the only file to be found and removed. The program gets the path of its output file as
 * argument, and the file is read only after the exit code is known.
 */
#include "core/platform/host_paths.h"
#include "support/files.h"
#include "support/stock.h"
#include "support/test.h"

namespace zjunksweep {
namespace {

TEST_CASE("a host in plain C scans and cleans by slot numbers and offsets") {
  MakeContainer(DataFilePath(L"zaccclear.dat"), R"(<rules>
    <groupdes><item gid="3"><softlist><soft id="7" name="Seven"/></softlist></item></groupdes>
    <softs><item soft="7"><os><execute subid="5" level="2">
      <dir path="C:\t\work\junk" wildcard="*.tmp"/>
    </execute></os></item></softs></rules>)");
  MakeFile(WorkPath(L"junk\\a.tmp"), std::string(65536, 'x'));
  MakeFile(WorkPath(L"junk\\b.doc"));

  CHECK(ChildProcess(InstallFromStock(L"c_host.exe"), WorkPath(L"seen")).ExitCode() == 0);
  // Numbers 1 to 8 come from the scan and 100 to 106 from the cleaning, where a scan's number
  // returns 99 higher: 7 for the found file becomes 106. Only 8 has no counterpart. The values 3,
  // 7, 5 and 2 repeat gid, soft id, subid and level from the rules, and 65536 is the size of
  // a.tmp.
  CHECK(ReadLines(WorkPath(L"seen")) == Texts{
                                            L"1:",
                                            L"3: 3",
                                            L"5: 3 7 'Seven' '' ''",
                                            L"8: 7 5 2 0 0",
                                            L"7: 3 7 1 0 65536 0 'C:\\t\\work\\junk\\a.tmp' 5 2 0",
                                            L"6: 3 7 1 0 65536 0",
                                            L"progress 100",
                                            L"4: 3 1 65536 0",
                                            L"2: 0 0 0 0",
                                            L"progress 100",
                                            L"100:",
                                            L"102: 3",
                                            L"104: 3 7",
                                            L"106: 0 7 1 0 65536 0 'C:\\t\\work\\junk\\a.tmp' 0",
                                            L"progress 100",
                                            L"105: 3 7 1 0 65536 0",
                                            L"103: 3 1 65536 0",
                                            L"101: 0 0 0 0",
                                            L"progress 100",
                                            L"version 2, state 4, found 65536, remaining 0",
                                        });
  // b.doc does not match *.tmp and must survive.
  CHECK(ListTree(WorkPath(L"junk")) == Texts{L"b.doc"});
}

}  // namespace

}  // namespace zjunksweep
