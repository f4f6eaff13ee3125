#include "ResultObject/recycle_bin_listing.h"

#include "core/platform/win32.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>
#include <iterator>
#include <optional>
#include <utility>

#include "core/platform/scope_exit.h"
#include "core/platform/unique_resource.h"
#include "core/text/letter_case.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

template <typename Pointer>
using UniqueShellMemory = UniqueResource<Pointer, CoTaskMemFree>;

struct SizeUnit {
  std::wstring_view name;
  uint64_t bytes;
};

// The first one that occurs in a text holds.
constexpr SizeUnit kSizeUnits[] = {
    {L"kb", 1 << 10}, {L"mb", 1 << 20}, {L"字节", 1},
    {L"byte", 1},     {L"gb", 1 << 30}, {L"tb", uint64_t{1} << 40},
};

UniqueRef<IShellFolder2> OpenRecycleBinFolder() {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  const UniqueRef<IShellFolder> desktop_owner(desktop);
  UniqueShellMemory<LPITEMIDLIST> location;
  void* folder = nullptr;
  if (FAILED(SHGetFolderLocation(nullptr, CSIDL_BITBUCKET, nullptr, 0, location.put())) ||
      FAILED(desktop->BindToObject(location.get(), nullptr, IID_IShellFolder2, &folder))) {
    return nullptr;
  }
  return UniqueRef<IShellFolder2>(static_cast<IShellFolder2*>(folder));
}

// Frees what `text` holds.
std::wstring TakeText(STRRET& text, LPCITEMIDLIST object) {
  UniqueShellMemory<wchar_t*> copy;
  return SUCCEEDED(StrRetToStrW(&text, object, copy.put())) && copy ? copy.get() : L"";
}

std::wstring GetDisplayName(IShellFolder2& folder, LPCITEMIDLIST object, SHGDNF kind) {
  STRRET name{};
  if (FAILED(folder.GetDisplayNameOf(object, kind, &name))) return {};
  return TakeText(name, object);
}

// Nothing when the folder has no such column.
std::optional<std::wstring> GetColumnText(IShellFolder2& folder, LPCITEMIDLIST object,
                                          UINT column) {
  SHELLDETAILS details{};
  if (FAILED(folder.GetDetailsOf(object, column, &details))) return std::nullopt;
  // The record is packed, so its member cannot be passed in place.
  STRRET text = details.str;
  return TakeText(text, object);
}

uint64_t GetShownSize(IShellFolder2& folder, LPCITEMIDLIST object, const NumberMarks& marks) {
  constexpr UINT kSizeColumn = 3;
  return ParseSizeText(GetColumnText(folder, object, kSizeColumn).value_or(L""), marks);
}

// The bins' own folder shows where an object came from and when it was deleted besides its name
// and size.
std::wstring GetIdentity(IShellFolder2& folder, LPCITEMIDLIST object) {
  constexpr UINT kEnoughColumns = 8;
  std::wstring identity = GetDisplayName(folder, object, SHGDN_FORPARSING);
  for (UINT column = 0; column < kEnoughColumns; ++column) {
    const std::optional<std::wstring> text = GetColumnText(folder, object, column);
    if (!text) break;
    identity += L'\n' + *text;
  }
  return identity;
}

}  // namespace

bool ListRecycleBins(const RecycleBinVisitor& visit) {
  if (FAILED(CoInitialize(nullptr))) return false;
  const ScopeExit end_com(&CoUninitialize);
  const UniqueRef<IShellFolder2> folder = OpenRecycleBinFolder();
  constexpr SHCONTF kEverything = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;
  IEnumIDList* objects = nullptr;
  if (!folder) return false;
  const HRESULT listed = folder->EnumObjects(nullptr, kEverything, &objects);
  const UniqueRef<IEnumIDList> objects_owner(objects);
  // That is how a folder without objects may answer.
  if (listed == S_FALSE) return true;
  if (listed != S_OK || objects == nullptr) return false;
  const NumberMarks marks = GetUserNumberMarks();
  for (UniqueShellMemory<LPITEMIDLIST> object; objects->Next(1, object.put(), nullptr) == S_OK;) {
    visit({GetDisplayName(*folder, object.get(), SHGDN_NORMAL), GetIdentity(*folder, object.get()),
           GetShownSize(*folder, object.get(), marks)});
  }
  return true;
}

NumberMarks GetUserNumberMarks() {
  const auto read = [](LCTYPE type, std::wstring_view fallback) {
    // The system allows no more than three characters.
    wchar_t mark[8] = {};
    return std::wstring(GetLocaleInfoW(LOCALE_USER_DEFAULT, type, mark, std::size(mark)) > 0
                            ? std::wstring_view(mark)
                            : fallback);
  };
  return {read(LOCALE_SDECIMAL, L"."), read(LOCALE_STHOUSAND, L",")};
}

uint64_t ParseSizeText(std::wstring_view text, const NumberMarks& marks) {
  constexpr double kTooLarge = 0x1p64;
  const std::wstring lower = ToLowerCopy(text);
  for (const SizeUnit& unit : kSizeUnits) {
    const size_t unit_start = lower.find(unit.name);
    if (unit_start == std::wstring::npos) continue;
    std::wstring number = lower.substr(0, unit_start);
    if (!marks.thousands.empty() && marks.thousands != marks.decimal)
      number = ReplaceAll(number, marks.thousands, L"");
    if (!marks.decimal.empty()) number = ReplaceAll(number, marks.decimal, L".");
    const double bytes = std::wcstod(number.c_str(), nullptr) * static_cast<double>(unit.bytes);
    return bytes > 0 && bytes < kTooLarge ? static_cast<uint64_t>(bytes) : 0;
  }
  return 0;
}

}  // namespace zjunksweep
