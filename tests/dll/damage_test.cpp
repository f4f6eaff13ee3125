// Each kind of file that the library reads, cut short and with bytes changed.
#include "core/formats/container_codec.h"
#include "core/formats/sealed_codec.h"
#include "core/platform/host_paths.h"
#include "core/platform/scope_exit.h"
#include "dll/machine.h"
#include "support/disk_enum_files.h"
#include "support/files.h"
#include "support/reg_backup.h"
#include "support/sealing.h"
#include "support/stock.h"

namespace zjunksweep {
namespace {

using Variants = std::vector<std::string>;

// Seven cuts: one loses just the last byte, the others keep one to six sevenths. Of 100 bytes, 99,
// 14, 28, 42, 57, 71 and 85 remain.
Variants Cuts(const std::string& bytes) {
  constexpr size_t kCount = 7;
  Variants cuts = {bytes.substr(0, bytes.size() - 1)};
  for (size_t i = 1; i < kCount; ++i) cuts.push_back(bytes.substr(0, bytes.size() * i / kCount));
  return cuts;
}

// One byte in each. They lie closer together at the start, where the headers are, and skip padding.
Variants Changes(const std::string& bytes) {
  constexpr size_t kCount = 24;
  constexpr char kFlips[] = {'\x01', '\x80', '\x1C', '\xFF', '\x20'};
  std::vector<size_t> places;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A null counts only right after a byte that is not null, so a run of padding adds one place
    // at most.
    if (bytes[i] != 0 || (i > 0 && bytes[i - 1] != 0)) places.push_back(i);
  }
  Variants changes(kCount, bytes);
  // The divisor is 24 * 25 = 600, and the product grows with the square of i: with 600 places the
  // changes hit numbers 0, 2, 6, 12 and so on up to 552. Multiplying before dividing matters, as
  // the quotient alone would be 0.
  for (size_t i = 0; i < kCount; ++i)
    changes[i][places[places.size() * i * (i + 1) / (kCount * (kCount + 1))]] ^=
        kFlips[i % std::size(kFlips)];
  return changes;
}

// What encloses the data in a file. It decides how strictly a change is judged and whether the
// enclosed text is damaged as well.
enum class Wrapping { kNone, kContainer, kSeal };

// Runs one operation of Machine over and over while the file it reads is replaced by damaged
// variants. The same loaded library sees them all, so whatever it kept from a bad file could show
// in a later result.
class DamagedMachine : public Machine {
 protected:
  // What `operation` sees with a file that is cut short is all or nothing, and a seal lets no
  // change through. Any other change may make another valid file, so it must only be survived.
  void CheckDamage(const std::wstring& path, Wrapping wrapping, Operation operation) {
    CAPTURE(path);
    const std::string intact = ReadBytes(path);
    // The file is written anew for each run, so a run that alters or deletes it does not spoil the
    // next one.
    const auto see = [&](const std::string& bytes) {
      MakeFile(path, bytes);
      return (this->*operation)(library_);
    };
    const Texts all = see(intact);
    const Texts nothing = see("no file of any kind");
    // If both looked alike, the comparisons below would prove nothing.
    REQUIRE(all != nothing);
    const auto check_all_or_nothing = [&](const std::string& bytes) {
      CAPTURE(bytes.size());
      if (const Texts seen = see(bytes); seen != all) CHECK(seen == nothing);
    };
    for (const std::string& cut : Cuts(intact)) check_all_or_nothing(cut);
    for (const std::string& changed : Changes(intact))
      wrapping == Wrapping::kSeal ? check_all_or_nothing(changed) : void(see(changed));
    if (wrapping != Wrapping::kNone) {
      const bool is_sealed = wrapping == Wrapping::kSeal;
      const std::string text = is_sealed ? *DecodeSealed(intact) : *DecodeContainer(intact);
      for (const Variants& variants : {Cuts(text), Changes(text)}) {
        // Wrapped again after the damage, the text passes the outer checks, and the bad data
        // reaches the code that parses it.
        for (const std::string& variant : variants)
          see(is_sealed ? SealBytes(variant) : EncodeContainer({.body = variant}));
      }
    }
    CHECK(see(intact) == all);
  }

  const Library library_;
};

TEST_CASE_FIXTURE(DamagedMachine, "damage to the rule database and the enumeration's files") {
  InstallFileTypeModule();
  CheckDamage(DataFilePath(L"zaccclear.dat"), Wrapping::kContainer, &Machine::Survey);
  CheckDamage(DataFilePath(L"zaccenum.dat"), Wrapping::kContainer, &Machine::Survey);
  CheckDamage(DataFilePath(L"zdecache.dat"), Wrapping::kContainer, &Machine::Survey);
}

TEST_CASE_FIXTURE(DamagedMachine, "damage to the sealed files") {
  InstallFromStock(L"zsysfixer.dll");
  CheckDamage(DataFilePath(L"zvdmalwarez.dat"), Wrapping::kSeal, &Machine::Survey);
  CheckDamage(DataFilePath(L"zclearak.dat"), Wrapping::kSeal, &Machine::Survey);
}

TEST_CASE_FIXTURE(DamagedMachine, "damage to the ignore list and the day's lists") {
  CheckDamage(DataFilePath(L"trashign.dat"), Wrapping::kContainer, &Machine::IgnoreItem);
  for (const wchar_t* name : {L"strash.dat", L"sregtrash.dat"}) {
    PlantJunk();
    Sweep(library_);
    const std::string list = ReadBytes(DataFilePath(name));
    // The sweep removed the junk, so it is planted again for the surveys; the list was read
    // before.
    PlantJunk();
    CheckDamage(MakeFile(DataFilePath(name), list), Wrapping::kContainer, &Machine::Survey);
  }
}

TEST_CASE_FIXTURE(DamagedMachine, "damage to the residual rules and the backup database") {
  RemoveLeftovers(library_);
  CheckDamage(DataFilePath(L"zrcdata.dat"), Wrapping::kContainer, &Machine::RemoveLeftovers);
  CHECK(Losses() == Texts{});

  Sweep(library_);
  // A changed row may name any key.
  const TestKey scratch(HKEY_CURRENT_USER, L"Software\\JunkSweepScratch");
  const RegKey stand_in = scratch.Create({});
  // Redirects the four roots, for this process only, to the given key; a null key restores them.
  const auto override_roots = [](HKEY key) {
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
      RegOverridePredefKey(root, key);
  };
  override_roots(stand_in.get());
  // Declared after the keys, so it runs before they are destroyed, when their paths must mean the
  // real roots again.
  const ScopeExit put_roots_back([&] { override_roots(nullptr); });
  CheckDamage(RegBackupPath(), Wrapping::kNone, &Machine::RestoreRegistry);
}

TEST_CASE_FIXTURE(DamagedMachine, "damage to the files of other programs") {
  for (const wchar_t* name : {L"app.ini", L"app.xml", L"app.json", L"app.db"})
    CheckDamage(WorkPath(name), Wrapping::kNone, &Machine::Survey);
}

TEST_CASE_FIXTURE(Machine, "damage to the settings changes no scan") {
  InstallFromStock(L"zinfoc.dll");
  const Texts all = Survey(Library());
  std::vector<std::pair<std::wstring, std::string>> files;
  for (const std::wstring& path : {DataFilePath(L"optimizecfg.ini"), DataFilePath(L"trashtime.dat"),
                                   HostPath(L"ztrashud.dat"), HostPath(L"ressrc\\chs\\netupd.svr")})
    files.emplace_back(path, ReadBytes(path));
  // Some are read once in the library's life, so all are damaged together for each load.
  for (const auto damage : {Cuts, Changes}) {
    // Cuts gives 7 variants and Changes 24 whatever the file, so an index taken from the first
    // file is valid for all four.
    for (size_t i = 0; i < damage(files[0].second).size(); ++i) {
      for (const auto& [path, intact] : files) MakeFile(path, damage(intact)[i]);
      CHECK(Survey(Library()) == all);
    }
  }
}

}  // namespace
}  // namespace zjunksweep
