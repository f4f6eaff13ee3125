// The file object through which an open file is handed to another module of the suite.
#pragma once

#include "core/platform/win32.h"

#include <cstdint>
#include <string>

#include "core/platform/dll_edge.h"
#include "core/platform/unique_resource.h"
#include "zjunksweep/abi.h"

namespace zjunksweep {

// Begins with the three slots of IUnknown. For one thread at a time. An out pointer may be null
// unless it is all that the slot gives, and what needs an open file gives E_FAIL without one.
class IZVFile {
 public:
  static constexpr GUID kId = {
      0xCDBC13C6, 0x7CAF, 0x4E2C, {0x81, 0xB5, 0x09, 0x59, 0x08, 0xD2, 0x68, 0xD4}};

  // With none of these, an existing file is read and others may read and write it.
  enum OpenFlags : uint32_t {
    kWritable = 0x01,
    kCreateAnew = 0x02,
    // A new, writable file that nobody shares and that goes when it is closed.
    kTemporary = 0x10,
    kShareReadOnly = 0x20,
  };

  virtual HRESULT ZJS_CALL QueryInterface(const GUID& id, void** out) = 0;
  virtual ULONG ZJS_CALL AddRef() = 0;
  virtual ULONG ZJS_CALL Release() = 0;
  // Closes the file that was open, also when the new one does not open.
  virtual HRESULT ZJS_CALL Open(const wchar_t* path, uint32_t flags) = 0;
  virtual HRESULT ZJS_CALL Read(void* buffer, DWORD count, DWORD* read) = 0;
  virtual HRESULT ZJS_CALL Write(const void* buffer, DWORD count, DWORD* written) = 0;
  // `origin` is FILE_BEGIN, FILE_CURRENT or FILE_END.
  virtual HRESULT ZJS_CALL Seek(int64_t offset, DWORD origin, int64_t* position) = 0;
  virtual HRESULT ZJS_CALL Tell(int64_t* position) = 0;
  // Leaves the position at the new end.
  virtual HRESULT ZJS_CALL SetSize(int64_t size, int64_t* new_size) = 0;
  virtual HRESULT ZJS_CALL GetSize(int64_t* size) = 0;
  virtual HRESULT ZJS_CALL Flush() = 0;
  // Leaves the position behind what was read. A count of 0 is an invalid argument.
  virtual HRESULT ZJS_CALL ReadAt(int64_t offset, void* buffer, DWORD count, DWORD* read) = 0;
  // The path of the last open, if it fits. `length` becomes the characters that it needs, its zero
  // included, or 0 when there is none.
  virtual HRESULT ZJS_CALL GetFileName(wchar_t* buffer, DWORD* length) = 0;

 protected:
  ~IZVFile() = default;
};

class ZVFile final : public IZVFile {
 public:
  // A new object on an existing file, for reading. Null when the file does not open.
  static UniqueRef<IZVFile> OpenExisting(const std::wstring& path);
  ~ZVFile() { Close(); }

  HRESULT ZJS_CALL QueryInterface(const GUID& id, void** out) override;
  ULONG ZJS_CALL AddRef() override { return references_.Increment(); }
  ULONG ZJS_CALL Release() override { return references_.Release(this); }
  HRESULT ZJS_CALL Open(const wchar_t* path, uint32_t flags) override;
  HRESULT ZJS_CALL Read(void* buffer, DWORD count, DWORD* read) override;
  HRESULT ZJS_CALL Write(const void* buffer, DWORD count, DWORD* written) override;
  HRESULT ZJS_CALL Seek(int64_t offset, DWORD origin, int64_t* position) override;
  HRESULT ZJS_CALL Tell(int64_t* position) override;
  HRESULT ZJS_CALL SetSize(int64_t size, int64_t* new_size) override;
  HRESULT ZJS_CALL GetSize(int64_t* size) override;
  HRESULT ZJS_CALL Flush() override;
  HRESULT ZJS_CALL ReadAt(int64_t offset, void* buffer, DWORD count, DWORD* read) override;
  HRESULT ZJS_CALL GetFileName(wchar_t* buffer, DWORD* length) override;

  // Flushes first. The file is forgotten even when this fails.
  HRESULT Close();

 private:
  RefCount references_;
  UniqueHandle file_;
  std::wstring name_;
};

}  // namespace zjunksweep
