#pragma once

#include <cstdint>
#include <string>

#include "core/platform/host_product.h"
#include "core/platform/unique_resource.h"
#include "core/reports/infoc_client.h"

namespace zjunksweep {

// One usage report. The calls reach the statistics module in the order in which they are made;
// without a usable module they do nothing.
//
//   ZInfocReporter().SetTableName(L"table").AddInt(L"ver", 1).Submit();
class ZInfocReporter {
 public:
  explicit ZInfocReporter(HostProduct product = GetHostProduct());

  ZInfocReporter& SetTableName(const wchar_t* table);
  // Sends the low 32 bits.
  ZInfocReporter& AddInt(const wchar_t* field, std::integral auto value) {
    if (client_) client_->AddInt(field, static_cast<uint32_t>(value));
    return *this;
  }
  ZInfocReporter& AddString(const wchar_t* field, const std::wstring& value);
  // The module then stays loaded for the rest of the process.
  void Submit();

 private:
  UniqueModule loaded_module_;
  UniqueRef<IZInfocClient> client_;
};

inline constexpr uint64_t kBytesPerKilobyte = 1024;

}  // namespace zjunksweep
