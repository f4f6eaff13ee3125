// Conversions between UTF-16 and narrow text. What cannot be converted gives an empty text.
#pragma once

#include "core/platform/win32.h"

#include <string>
#include <string_view>

namespace zjunksweep {

// `code_page` is CP_ACP or CP_THREAD_ACP.
std::wstring AnsiToWide(std::string_view text, UINT code_page);
std::string WideToAnsi(std::wstring_view text, UINT code_page);

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8String(std::wstring_view text);

bool IsValidUtf8(std::string_view text);

}  // namespace zjunksweep
