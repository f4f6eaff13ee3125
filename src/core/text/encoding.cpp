#include "core/text/encoding.h"

namespace zjunksweep {

std::wstring AnsiToWide(std::string_view text, UINT code_page) {
  const auto convert = [&](wchar_t* out, size_t size) {
    return MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), out,
                               static_cast<int>(size));
  };
  // No code page needs more characters than it has bytes.
  std::wstring wide(text.size(), L'\0');
  if (!text.empty()) wide.resize(convert(wide.data(), wide.size()));
  return wide;
}

std::string WideToAnsi(std::wstring_view text, UINT code_page) {
  const auto convert = [&](char* out, size_t size) {
    return WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()), out,
                               static_cast<int>(size), nullptr, nullptr);
  };
  if (text.empty()) return {};
  std::string narrow(convert(nullptr, 0), '\0');
  narrow.resize(convert(narrow.data(), narrow.size()));
  return narrow;
}

std::wstring Utf8ToWide(std::string_view text) { return AnsiToWide(text, CP_UTF8); }

std::string WideToUtf8String(std::wstring_view text) { return WideToAnsi(text, CP_UTF8); }

// Windows XP drops invalid bytes where later versions refuse them; neither survives the way back.
bool IsValidUtf8(std::string_view text) { return WideToUtf8String(Utf8ToWide(text)) == text; }

}  // namespace zjunksweep
