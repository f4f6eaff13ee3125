#include "core/formats/json.h"

#include <json/reader.h>

#include <memory>
#include <new>

namespace zjunksweep {

std::optional<Json::Value> ParseJson(std::string_view utf8) {
  constexpr int kMaxDepth = 128;
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["stackLimit"] = kMaxDepth;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  try {
    if (utf8.empty() || !reader->parse(utf8.begin(), utf8.end(), &root, nullptr))
      return std::nullopt;
  } catch (const Json::Exception& error) {
    // This is how the reader says that the text nests too deeply, but also that it has no memory.
    if (std::string_view(error.what()).find("Failed to allocate") != std::string_view::npos)
      throw std::bad_alloc();
    return std::nullopt;
  }
  return root;
}

}  // namespace zjunksweep
