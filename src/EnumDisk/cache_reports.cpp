#include "EnumDisk/cache_reports.h"

#include <iterator>
#include <string_view>

#include "core/files/path_text.h"
#include "core/platform/clock.h"
#include "core/platform/host_paths.h"
#include "core/platform/os_version.h"
#include "core/platform/random_draw.h"
#include "core/registry/reg_key.h"
#include "core/reports/infoc_reporter.h"
#include "core/reports/report_settings.h"
#include "core/text/strings.h"

namespace zjunksweep {
namespace {

constexpr wchar_t kSampledValue[] = L"fullscan_report_info";
constexpr uint32_t kSampledPercent = 11;

RegKey CreateSysoptRegKey() {
  return RegKey::Create(HKEY_LOCAL_MACHINE, kSysoptKey, KEY_READ | KEY_WRITE);
}

uint32_t DrawPercent() {
  constexpr uint32_t kWhole = 100;
  return DrawBelow(kWhole, static_cast<uint32_t>(NowSeconds()));
}

std::wstring_view GetOsName() {
  switch (GetOsVersionType()) {
    case OsVersionType::kXp: return L"XP";
    case OsVersionType::kVista: return L"VISTA";
    case OsVersionType::kWindows7: return L"WIN7";
    case OsVersionType::kWindows8: return L"WIN8";
    default: return {};
  }
}

std::wstring FormatFileType(uint32_t type) {
  wchar_t text[std::size(L"0x00000000")];
  wsprintfW(text, L"0x%08x", type);
  return text;
}

}  // namespace

bool DecideFullScanReport() {
  const RegKey key = CreateSysoptRegKey();
  const auto value = key.Read(kSampledValue);
  if (value && value->type == REG_DWORD) return value->Number().value_or(0) != 0;
  return DrawPercent() < kSampledPercent && key.WriteDword(kSampledValue, 1) == ERROR_SUCCESS;
}

void ClearFullScanReport() { CreateSysoptRegKey().WriteDword(kSampledValue, 0); }

std::wstring GetOsTag() {
  return Concat(GetOsName(), GetOsBitness() == OsBitness::k32Bit ? L"_X86" : L"_X64");
}

void ReportDeepCleanFile(const CachedFile& file, const std::wstring& pattern, uint32_t file_type) {
  ZInfocReporter()
      .AddString(L"systemtype", GetOsTag())
      .AddString(L"hitrule", pattern)
      .AddString(L"filetype", FormatFileType(file_type))
      .AddString(L"filename", std::wstring(GetFileNameOfPath(file.path)))
      .AddString(L"fileurl", file.path)
      .AddInt(L"filesize", file.size / kBytesPerKilobyte)
      .AddInt(L"ver", 2)
      .SetTableName(L"ravo_clear_deepcleanfile")
      .Submit();
}

void SendFullDiskScanReport(uint64_t found_bytes, uint64_t cached_bytes, int64_t cache_time) {
  const int64_t now = NowSeconds();
  const bool has_age = cache_time != 0 && cache_time <= now;
  ZInfocReporter()
      .SetTableName(L"ravo_clear_fulldiskscan")
      .AddInt(L"allsize", found_bytes / kBytesPerKilobyte)
      .AddInt(L"fulldisksize", cached_bytes / kBytesPerKilobyte)
      .AddInt(L"intervaltime", has_age ? static_cast<uint64_t>(now) - cache_time : 0)
      .AddInt(L"clearsize", 0)
      .AddInt(L"ver", 4)
      .AddInt(L"newuser", ReadLastScanTime(ZTrashUtil::Instance().user_data_path()) == 0)
      .Submit();
}

}  // namespace zjunksweep
