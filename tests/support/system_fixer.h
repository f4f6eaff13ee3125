// Steering the stand-in for zsysfixer.dll, and the list of rogue software that goes with it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/platform/unique_resource.h"

namespace zjunksweep {

inline const std::wstring kSharedRogueTask = L"F9D61AD1-FB24-4b08-BA36-7520F3E823BE";
inline const std::wstring kThirdRogueTask = L"11B10EB6-9640-4640-B824-33495F2FD81D";

// Seals an archive of tests/archives into the host's rogue-software list.
void InstallRogueList(const std::wstring& archive = L"known_programs");

struct FixerEntry {
  std::wstring name;
  std::wstring record_text;
};
FixerEntry RogueProgram(const std::wstring& name, int type, const std::wstring& folder);

void SetFixerFindings(const std::wstring& task, const std::vector<FixerEntry>& entries);
// An operation of the module, such as "StartFix"; null for none.
void MakeFixerFail(const wchar_t* operation);

// While this lives, a task of the kind "scan" or "fix" does not end, and `stop` is called from
// another thread once it hangs.
class [[nodiscard]] HangingFixer {
 public:
  HangingFixer(const wchar_t* kind, std::function<void()> stop);
  HangingFixer(const HangingFixer&) = delete;
  HangingFixer& operator=(const HangingFixer&) = delete;
  ~HangingFixer();

 private:
  static DWORD WINAPI StopWhenItHangs(void* self);

  std::function<void()> stop_;
  UniqueHandle hangs_;
  UniqueHandle thread_;
};

}  // namespace zjunksweep
