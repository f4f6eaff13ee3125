// What each fuzzer defines, and what it may use.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace zjunksweep {

// Sound inputs, from which the fuzzer starts.
std::vector<std::string> MakeSeeds();
void Fuzz(std::string_view input);

// Ends the run with a finding when the promise is broken.
void Expect(bool kept, const char* promise);

// The numbers one after another, each as wide as its type.
std::string Pack(std::integral auto... numbers) {
  std::string bytes;
  (bytes.append(reinterpret_cast<const char*>(&numbers), sizeof numbers), ...);
  return bytes;
}

}  // namespace zjunksweep
