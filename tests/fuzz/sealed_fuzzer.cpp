#include "core/formats/sealed_codec.h"
#include "fuzzer.h"
#include "support/sealing.h"

namespace zjunksweep {

std::vector<std::string> MakeSeeds() {
  return {SealBytes(""), SealBytes("[softs]\r\ncount=1\r\n1=7\r\n") + "more"};
}

void Fuzz(std::string_view input) {
  if (const auto payload = DecodeSealed(input)) {
    Expect(ClaimedSealedSize(input) == kSealedHeaderSize + payload->size(),
           "a payload is as long as its header says");
  }
  // Hardly any changed file passes both check values, so the input is also tried as a payload.
  Expect(DecodeSealed(SealBytes(input)) == input, "what is sealed reads back");
}

}  // namespace zjunksweep
