// A host of ZJunkSweep.dll, to copy from.
//
//   example             scans, and changes nothing
//   example --clean     scans and cleans
//   example --restore   undoes the last clean of the registry
#include <zjunksweep/zjunksweep.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace zjunksweep;

namespace {

std::string Utf8(const wchar_t* text) {
  // A length of -1 makes both calls include the terminating null, so `size` counts it.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  // Going through c_str drops that null, which would otherwise remain as a last character of the
  // string.
  return bytes.c_str();
}

// Prints the engine's messages as they arrive. MessageAs gives null for a message of another type,
// so each handler picks out the ones it knows and ignores the rest.
class Printer final : public IZTrashEngineCallback {
 public:
  void ZJS_CALL OnScanMessage(const TrashEngineMessage* message, uint32_t) override {
    if (const auto* item = MessageAs<ItemScanBeginMessage>(message)) {
      std::printf("%s\n", Utf8(item->name).c_str());
    } else if (const auto* entry = MessageAs<EntryFoundMessage>(message); entry && entry->kept) {
      std::printf("  found    %s\n", Utf8(entry->path).c_str());
    }
  }

  void ZJS_CALL OnCleanMessage(const TrashEngineMessage* message, uint32_t) override {
    if (const auto* entry = MessageAs<EntryCleanedMessage>(message)) {
      std::printf("  %-8s %s\n", entry->status ? "cleaned" : "FAILED", Utf8(entry->path).c_str());
    }
  }

  void ZJS_CALL OnProgress(uint32_t percent) override {
    // Prints a percentage only when it changes. The last one starts at 0, so an opening 0% is not
    // shown.
    if (percent != last_percent_) std::printf("  %u%%\n", percent);
    last_percent_ = percent;
  }

  uint8_t ZJS_CALL IsCancelled() override { return false; }

 private:
  uint32_t last_percent_ = 0;
};

// Null when the library cannot make the object.
template <typename Interface>
auto Create(HMODULE library) {
  const auto get_interface = reinterpret_cast<GetInterfaceFunction>(
      reinterpret_cast<void*>(GetProcAddress(library, "GetInterface")));
  void* object = nullptr;
  if (get_interface != nullptr) get_interface(Interface::kId, &object);
  const auto release = [](Interface* owned) { owned->Release(); };
  return std::unique_ptr<Interface, decltype(release)>(static_cast<Interface*>(object));
}

// The items whose programs are on this machine.
std::vector<uint32_t> ListPresentItems(IZJunkSweepEngine& engine) {
  std::vector<uint32_t> items;
  uint32_t category_count = 0;
  engine.RefreshInstallState();
  engine.GetCategoryCount(&category_count);
  for (uint32_t c = 0; c < category_count; ++c) {
    uint32_t category = 0;
    uint32_t item_count = 0;
    engine.GetCategory(c, &category, nullptr);
    engine.GetCategoryItemCounts(category, &item_count, nullptr);
    for (uint32_t i = 0; i < item_count; ++i) {
      // Appends a zero and lets the engine write the id into it. The address is used only during
      // this call, so later growth of the vector does no harm.
      engine.GetCategoryItem(category, i, &items.emplace_back(), nullptr, nullptr, nullptr);
    }
  }
  return items;
}

bool Sweep(HMODULE library, bool clean) {
  // Declared before the engine, so it still exists when the engine that points to it is released.
  Printer printer;
  const auto engine = Create<IZJunkSweepEngine>(library);
  if (!engine || FAILED(engine->Initialize())) return false;
  engine->SetCallback(&printer);
  engine->SetIncludeRegistryCategory(TRUE);

  const std::vector<uint32_t> items = ListPresentItems(*engine);
  for (const uint32_t item : items) engine->AddScanItem(item);
  // Works on the items added just above. Without a successful scan the cleaning below is skipped.
  const bool scanned = SUCCEEDED(engine->Scan());

  if (scanned && clean) {
    std::printf("Cleaning\n");
    // Cleaning has a selection of its own, so the items are named a second time.
    for (const uint32_t item : items) engine->SelectCleanItem(item, RunningProgramPolicy::kSkip);
    engine->Clean();
    uint32_t count = 0;
    uint64_t bytes = 0;
    engine->GetCleanResult(&count, &bytes);
    // Whole kilobytes, rounded down: 1,535 bytes print as 1 KB.
    std::printf("Cleaned %u entries, %llu KB\n", count, bytes / 1024);
  }
  engine->Uninitialize();
  return scanned;
}

bool Restore(HMODULE library) {
  const auto backup = Create<IZCleanRegBackup>(library);
  if (!backup || FAILED(backup->RestoreNewest())) return false;
  std::printf("Restored the last clean of the registry\n");
  return true;
}

// By its full path, so that no other folder is searched.
auto LoadLibraryBesideUs() {
  std::wstring path(MAX_PATH, L'\0');
  // Cuts the buffer to the length returned, so that no padding nulls are left in the path.
  path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
  // Keeps the last backslash: C:\tools\example.exe becomes C:\tools\ZJunkSweep.dll.
  path = path.substr(0, path.rfind(L'\\') + 1) + L"ZJunkSweep.dll";
  return std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)>(
      LoadLibraryW(path.c_str()), FreeLibrary);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (argc > 2 || (!mode.empty() && mode != L"--clean" && mode != L"--restore")) {
    std::fprintf(stderr, "usage: example [--clean | --restore]\n");
    return 2;
  }
  // Stays loaded until wmain returns. Sweep and Restore release their objects before that, while
  // the code of the library is still there.
  const auto library = LoadLibraryBesideUs();
  if (library == nullptr) {
    std::fprintf(stderr, "ZJunkSweep.dll must lie beside this program\n");
    return 1;
  }
  const bool done =
      mode == L"--restore" ? Restore(library.get()) : Sweep(library.get(), mode == L"--clean");
  if (!done)
    std::fprintf(stderr, "Failed: are the rules, or a backup to restore, in the data folder?\n");
  // 0 is success, 1 a missing library or a failed run, and 2 above a wrong command line.
  return done ? 0 : 1;
}
