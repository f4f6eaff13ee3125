/*
 * Joins libFuzzer's two C entry points to the MakeSeeds and Fuzz that each fuzzer defines, and
 * turns a broken promise into an abort, which libFuzzer takes as a finding.
 */
#include "fuzzer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zjunksweep {

void Expect(bool kept, const char* promise) {
  if (kept) return;
  std::fprintf(stderr, "Broken: %s\n", promise);
  std::abort();
}

// Puts the seeds into the folder that FUZZ_SEEDS names, if it is set.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("FUZZ_SEEDS");
  if (folder == nullptr) return 0;
  int number = 0;
  for (const std::string& seed : MakeSeeds()) {
    const std::string path = folder + ("/seed" + std::to_string(++number));
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    // If fopen fails, file is null: fwrite is skipped, the run aborts, and fclose is not called on
    // null.
    Expect(file && std::fwrite(seed.data(), 1, seed.size(), file.get()) == seed.size(),
           "a seed can be written");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz({reinterpret_cast<const char*>(data), size});
  return 0;
}

}  // namespace zjunksweep
