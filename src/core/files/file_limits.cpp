#include "core/files/file_limits.h"

#include "core/files/size_on_disk.h"

namespace zjunksweep {

bool FileLimits::Admit(const BY_HANDLE_FILE_INFORMATION& file, std::wstring_view path,
                       uint64_t now_ticks) const {
  return write_age.Admit(ToTicks(file.ftLastWriteTime), now_ticks) &&
         visit_age.Admit(ToTicks(file.ftLastAccessTime), now_ticks) &&
         (size == SizeLimits() ||
          size.Admit(GetSizeOnDisk(MakeUInt64(file.nFileSizeHigh, file.nFileSizeLow), path)));
}

}  // namespace zjunksweep
