#pragma once

#include <json/value.h>

#include <optional>
#include <string_view>

namespace zjunksweep {

// Comments are allowed. Nothing for a text that is damaged or nested too deeply.
std::optional<Json::Value> ParseJson(std::string_view utf8);

}  // namespace zjunksweep
