/*
 * Holds the container codec to two promises: a decoded body is no longer than the input it came
 * from, and encoded bytes decode to themselves.
 */
#include "core/formats/container_codec.h"
#include "fuzzer.h"

namespace zjunksweep {

std::vector<std::string> MakeSeeds() {
  return {EncodeContainer({}), EncodeContainer({.body = "<items><item>c:\\a</item></items>"})};
}

void Fuzz(std::string_view input) {
  if (const auto body = DecodeContainer(input))
    Expect(body->size() <= input.size(), "a body lies inside its file");
  Expect(DecodeContainer(EncodeContainer({.body = std::string(input)})) == input,
         "what is written reads back");
}

}  // namespace zjunksweep
