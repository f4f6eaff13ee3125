// What every test file includes. Each case runs in a process and a host folder of its own (see
// tools/lib/run-test-program), so process-wide state is fresh; only the registry is shared.
#pragma once

#include "core/platform/win32.h"

#include <doctest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/encoding.h"

namespace zjunksweep {

using Texts = std::vector<std::wstring>;

}  // namespace zjunksweep

template <>
struct doctest::StringMaker<std::wstring_view> {
  static String convert(std::wstring_view text) {
    return ('"' + zjunksweep::WideToUtf8String(text) + '"').c_str();
  }
};

template <>
struct doctest::StringMaker<std::wstring> : StringMaker<std::wstring_view> {};

template <>
struct doctest::StringMaker<const wchar_t*> : StringMaker<std::wstring_view> {};

template <size_t kLength>
struct doctest::StringMaker<wchar_t[kLength]> : StringMaker<std::wstring_view> {};

template <typename Value>
struct doctest::StringMaker<std::optional<Value>> {
  static String convert(const std::optional<Value>& value) {
    return value ? toString(*value) : "nothing";
  }
};

template <typename Element>
struct doctest::StringMaker<std::vector<Element>> {
  static String convert(const std::vector<Element>& elements) {
    String text = "{";
    for (const Element& element : elements) text += String("\n    ") + toString(element);
    return text + "}";
  }
};
