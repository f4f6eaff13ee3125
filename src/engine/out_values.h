// Answering through the pointers that a host passes.
#pragma once

#include "zjunksweep/junk_sweep_engine.h"

namespace zjunksweep {

template <typename Value>
void WriteIfAsked(Value* out, const auto& value) {
  if (out != nullptr) *out = value;
}

template <typename Value>
HRESULT WriteRequired(Value* out, const auto& value) {
  WriteIfAsked(out, value);
  return out != nullptr ? S_OK : kEngineBadArgument;
}

}  // namespace zjunksweep
