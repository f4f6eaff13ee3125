/*
 * Wraps one Win32 file handle in a reference-counted object whose methods report through HRESULTs.
 * Opening stores a path and a handle, and the reading, writing and sizing methods then work on
 * that handle. They share its single file position, so a read, write, seek or resize decides where
 * the next plain read or write begins. SetSize and ReadAt seek first and then act, so neither is
 * one indivisible step.
 */
#include "core/files/zv_file.h"

#include <unknwn.h>

#include <algorithm>

namespace zjunksweep {
namespace {

constexpr DWORD kReadAndWrite = GENERIC_READ | GENERIC_WRITE;

// The temporary flag overrules the others: 0x10 and 0x10 with 0x20 open the file in the same way.
UniqueHandle OpenByFlags(const wchar_t* path, uint32_t flags) {
  if (flags & IZVFile::kTemporary) {
    constexpr DWORD kAttributes =
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_FLAG_DELETE_ON_CLOSE;
    return UniqueHandle(
        CreateFileW(path, kReadAndWrite, 0, nullptr, CREATE_ALWAYS, kAttributes, nullptr));
  }
  const DWORD access = flags & IZVFile::kWritable ? kReadAndWrite : GENERIC_READ;
  // Deleting is not shared, so others cannot delete or rename the file while it is open. Flags
  // 0x21 open for reading and writing while others may only read.
  const DWORD sharing = FILE_SHARE_READ | (flags & IZVFile::kShareReadOnly ? 0 : FILE_SHARE_WRITE);
  // CREATE_ALWAYS empties a file that already has this name.
  const DWORD creation = flags & IZVFile::kCreateAnew ? CREATE_ALWAYS : OPEN_EXISTING;
  return UniqueHandle(
      CreateFileW(path, access, sharing, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr));
}

template <typename Value>
HRESULT SucceedWith(Value value, Value* out) {
  if (out != nullptr) *out = value;
  return S_OK;
}

}  // namespace

UniqueRef<IZVFile> ZVFile::OpenExisting(const std::wstring& path) {
  // Not through `Open`, which would make a lack of memory look like a missing file.
  UniqueRef<ZVFile> file(new ZVFile);
  file->name_ = path;
  file->file_ = OpenByFlags(path.c_str(), 0);
  if (!file->file_) return nullptr;
  return file;
}

HRESULT ZVFile::QueryInterface(const GUID& id, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  if (id != kId && id != __uuidof(IUnknown)) return E_NOINTERFACE;
  // The reference counted here belongs to the caller, who gives it back with Release.
  AddRef();
  *out = static_cast<IZVFile*>(this);
  return S_OK;
}

HRESULT ZVFile::Open(const wchar_t* path, uint32_t flags) {
  if (path == nullptr) return E_INVALIDARG;
  // Close comes before the look at the path, so an empty path still closes the current file, while
  // a null one leaves it open.
  if (FAILED(Close()) || *path == L'\0') return E_FAIL;
  return GuardEdge(E_FAIL, [&] {
    // Set before the open and kept if that fails, so GetFileName then names a path that is not
    // open.
    name_ = path;
    file_ = OpenByFlags(path, flags);
    return file_ ? S_OK : E_FAIL;
  });
}

HRESULT ZVFile::Close() {
  name_.clear();
  if (!file_) return S_OK;
  // FlushFileBuffers needs write access and fails on a file opened for reading, so its result does
  // not decide the outcome.
  Flush();
  // The owner lets go of the handle first, so it cannot be closed a second time.
  return CloseHandle(file_.release()) ? S_OK : E_FAIL;
}

HRESULT ZVFile::Read(void* buffer, DWORD count, DWORD* read) {
  DWORD done = 0;
  // At the end of the file ReadFile succeeds with 0 bytes, so S_OK does not mean that the buffer
  // was filled.
  if (buffer == nullptr || !file_ || !ReadFile(file_.get(), buffer, count, &done, nullptr))
    return E_FAIL;
  return SucceedWith(done, read);
}

HRESULT ZVFile::Write(const void* buffer, DWORD count, DWORD* written) {
  DWORD done = 0;
  if (buffer == nullptr || !file_ || !WriteFile(file_.get(), buffer, count, &done, nullptr))
    return E_FAIL;
  return SucceedWith(done, written);
}

HRESULT ZVFile::Seek(int64_t offset, DWORD origin, int64_t* position) {
  // SetFilePointerEx takes a distance from FILE_BEGIN as unsigned, so a negative one is refused
  // here. From the other origins it moves backwards.
  if (!file_ || (origin == FILE_BEGIN && offset < 0)) return E_FAIL;
  LARGE_INTEGER reached{};
  if (!SetFilePointerEx(file_.get(), {.QuadPart = offset}, &reached, origin)) return E_FAIL;
  return SucceedWith(reached.QuadPart, position);
}

HRESULT ZVFile::Tell(int64_t* position) { return Seek(0, FILE_CURRENT, position); }

HRESULT ZVFile::SetSize(int64_t size, int64_t* new_size) {
  // SetEndOfFile cuts or extends at the current position, hence the seek before it.
  if (FAILED(Seek(size, FILE_BEGIN, nullptr)) || !SetEndOfFile(file_.get())) return E_FAIL;
  return new_size != nullptr ? GetSize(new_size) : S_OK;
}

HRESULT ZVFile::GetSize(int64_t* size) {
  LARGE_INTEGER bytes{};
  if (size == nullptr || !file_ || !GetFileSizeEx(file_.get(), &bytes)) return E_FAIL;
  return SucceedWith(bytes.QuadPart, size);
}

HRESULT ZVFile::Flush() { return file_ && FlushFileBuffers(file_.get()) ? S_OK : E_FAIL; }

HRESULT ZVFile::ReadAt(int64_t offset, void* buffer, DWORD count, DWORD* read) {
  if (!file_) return E_FAIL;
  if (offset < 0 || buffer == nullptr || count == 0) return E_INVALIDARG;
  return SUCCEEDED(Seek(offset, FILE_BEGIN, nullptr)) ? Read(buffer, count, read) : E_FAIL;
}

HRESULT ZVFile::GetFileName(wchar_t* buffer, DWORD* length) {
  if (length == nullptr) return E_INVALIDARG;
  const DWORD needed = name_.empty() ? 0 : name_.size() + 1;
  // A buffer that is too small is left alone and the result is still S_OK. For a name of 4
  // characters and a length of 4, nothing is copied and the length becomes 5, which the caller
  // must compare.
  if (buffer != nullptr && *length >= needed) std::copy_n(name_.c_str(), needed, buffer);
  return SucceedWith(needed, length);
}

}  // namespace zjunksweep
