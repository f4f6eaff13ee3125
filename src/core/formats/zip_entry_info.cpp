#include "core/formats/zip_entry_info.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <ctime>

#include "core/formats/little_endian.h"

namespace zjunksweep {
namespace {

constexpr size_t kLongestName = 259;

bool IsUtf8Continuation(char byte) { return (byte & 0xC0) == 0x80; }

// How much of the name's beginning is to go; 0 when nothing.
size_t UnwantedPrefixLength(std::string_view name) {
  if (name.empty()) return 0;
  size_t second = 1;
  while (second < name.size() && IsUtf8Continuation(name[second])) ++second;
  if (name.substr(second).starts_with(':')) return second + 1;
  if (name.starts_with('\\') || name.starts_with('/')) return 1;
  for (const std::string_view step_up : {"\\..\\", "\\../", "/../", "/..\\"}) {
    if (const size_t found = name.find(step_up); found != name.npos) return found + step_up.size();
  }
  return 0;
}

std::string_view CleanName(std::string_view name) {
  name = name.substr(0, std::min(name.find('\0'), kLongestName));
  while (const size_t length = UnwantedPrefixLength(name)) name.remove_prefix(length);
  return name;
}

uint32_t GetAttributes(const ZipEntry& entry) {
  enum System : uint8_t { kMsDos = 0, kMacintosh = 7, kNtfs = 11, kVfat = 14 };
  constexpr uint32_t kUnixDirectory = 1 << 30;
  constexpr uint32_t kUnixOwnerMayWrite = 1 << 23;
  using Info = ZipEntryInfo;

  const uint32_t bits = entry.external_attributes;
  for (const System system : {kMsDos, kMacintosh, kNtfs, kVfat}) {
    if (entry.made_on == system)
      return bits &
             (Info::kReadOnly | Info::kHidden | Info::kSystem | Info::kDirectory | Info::kArchive);
  }
  uint32_t attributes = Info::kArchive;
  if ((bits & kUnixDirectory) != 0) attributes |= Info::kDirectory;
  if ((bits & kUnixOwnerMayWrite) == 0) attributes |= Info::kReadOnly;
  return attributes;
}

uint64_t UnixSecondsToTicks(int64_t seconds) {
  constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
  constexpr uint64_t kTicksPerSecond = 10'000'000;
  return static_cast<uint64_t>(seconds + kSecondsFrom1601To1970) * kTicksPerSecond;
}

// The offset that holds now serves for every date, as in the system's own conversion of file times.
int64_t SecondsAheadOfUtc() {
  const std::time_t now = std::time(nullptr);
  const std::tm* fields = std::localtime(&now);
  if (fields == nullptr) return 0;
  const int summer_time = fields->tm_isdst;
  std::tm utc = *std::gmtime(&now);
  utc.tm_isdst = summer_time;
  return now - std::mktime(&utc);
}

// From the lowest bit up.
struct DosTime {
  uint32_t double_seconds : 5, minute : 6, hour : 5, day : 5, month : 4, years_since_1980 : 7;
};

uint64_t DosTimeToTicks(uint16_t date, uint16_t time) {
  using namespace std::chrono;
  constexpr year kFirstYear(1980);
  const auto dos = std::bit_cast<DosTime>(std::array{time, date});
  const sys_days start_of_day =
      (kFirstYear + years(dos.years_since_1980)) / month(dos.month) / day(dos.day);
  const sys_seconds local =
      start_of_day + hours(dos.hour) + minutes(dos.minute) + seconds(2 * dos.double_seconds);
  return UnixSecondsToTicks(local.time_since_epoch().count() - SecondsAheadOfUtc());
}

// From the flags byte of the "UT" block to the end of the field; empty when there is none.
std::string_view FindTimestamps(std::string_view extra_field) {
  constexpr size_t kBlockHeaderSize = 4;
  for (size_t at = 0; at + kBlockHeaderSize < extra_field.size();
       at += kBlockHeaderSize + static_cast<uint8_t>(extra_field[at + 2])) {
    if (extra_field.substr(at, 2) == "UT") return extra_field.substr(at + kBlockHeaderSize);
  }
  return {};
}

void ApplyTimestamps(std::string_view block, ZipEntryInfo& info) {
  if (block.empty()) return;
  unsigned present = static_cast<uint8_t>(block.front());
  block.remove_prefix(1);
  for (uint64_t* time : {&info.last_write, &info.last_access, &info.creation}) {
    if ((present & 1) != 0 && block.size() >= sizeof(int32_t)) {
      *time = UnixSecondsToTicks(ReadLittleEndian<int32_t>(block, 0));
      block.remove_prefix(sizeof(int32_t));
    }
    present >>= 1;
  }
}

}  // namespace

ZipEntryInfo DescribeZipEntry(const ZipEntry& entry, uint32_t index) {
  const uint64_t time = DosTimeToTicks(entry.dos_date, entry.dos_time);
  ZipEntryInfo info{
      .index = index,
      .name = std::string(CleanName(entry.name)),
      .attributes = GetAttributes(entry),
      .last_access = time,
      .creation = time,
      .last_write = time,
      .compressed_size = entry.compressed_size,
      .uncompressed_size = entry.uncompressed_size,
  };
  ApplyTimestamps(FindTimestamps(entry.local_extra_field), info);
  return info;
}

}  // namespace zjunksweep
