#include "core/formats/zip_reader.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <utility>

namespace zjunksweep {
namespace {

// The format's traditional encryption.
class Cipher {
 public:
  explicit Cipher(std::string_view password) {
    for (const char c : password) Absorb(c);
  }

  std::string Decrypt(std::string_view bytes) {
    std::string plain(bytes);
    for (char& c : plain) {
      const uint32_t key = (keys_[2] & 0xFFFF) | 2;
      c = static_cast<char>(c ^ (key * (key ^ 1) >> 8));
      Absorb(c);
    }
    return plain;
  }

 private:
  static uint32_t CrcStep(uint32_t crc, uint32_t byte) {
    return static_cast<uint32_t>(get_crc_table()[(crc ^ byte) & 0xFF]) ^ crc >> 8;
  }

  void Absorb(char plain) {
    constexpr uint32_t kMultiplier = 134775813;
    keys_[0] = CrcStep(keys_[0], static_cast<uint8_t>(plain));
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * kMultiplier + 1;
    keys_[2] = CrcStep(keys_[2], keys_[1] >> 24);
  }

  uint32_t keys_[3] = {0x12345678, 0x23456789, 0x34567890};
};

// Nothing when the last byte of the encryption header shows that the password is wrong.
std::optional<std::string> DecryptData(const ZipEntry& entry, std::string_view password) {
  constexpr size_t kHeaderSize = 12;
  const auto check_byte =
      static_cast<char>(entry.has_data_descriptor() ? entry.dos_time >> 8 : entry.crc >> 24);
  Cipher cipher(password);
  const std::string header = cipher.Decrypt(entry.data.substr(0, kHeaderSize));
  if (header.size() != kHeaderSize || header.back() != check_byte) return std::nullopt;
  return cipher.Decrypt(entry.data.substr(kHeaderSize));
}

}  // namespace

class ZipHandle::Extraction {
 public:
  // `decrypted` takes the place of an encrypted entry's data.
  Extraction(const ZipEntry& entry, std::string decrypted)
      : decrypted_(std::move(decrypted)),
        input_(entry.is_encrypted() ? decrypted_ : entry.data),
        method_(entry.method),
        remaining_(entry.uncompressed_size) {
    // A stream that could not be set up fails when it is first used.
    if (method_ == ZipEntry::Method::kDeflated) inflateInit2(&stream_, -MAX_WBITS);
  }
  Extraction(const Extraction&) = delete;
  Extraction& operator=(const Extraction&) = delete;
  ~Extraction() { inflateEnd(&stream_); }

  Extracted Read(std::span<char> buffer) {
    buffer = buffer.first(std::min(buffer.size(), remaining_));
    const size_t size = method_ == ZipEntry::Method::kStored ? Copy(buffer) : Inflate(buffer);
    if (size == 0) return {ZipResult::kReadFailed};
    remaining_ -= size;
    return {remaining_ == 0 || stream_ended_ ? ZipResult::kOk : ZipResult::kMoreData, size};
  }

 private:
  // Both give 0 when the data are damaged or run out.
  size_t Copy(std::span<char> buffer) {
    if (input_.size() < buffer.size()) return 0;
    input_.remove_prefix(input_.copy(buffer.data(), buffer.size()));
    return buffer.size();
  }

  size_t Inflate(std::span<char> buffer) {
    stream_.next_in = reinterpret_cast<const Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(input_.size());
    stream_.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream_.avail_out = static_cast<uInt>(buffer.size());
    const int status = inflate(&stream_, Z_SYNC_FLUSH);
    input_.remove_prefix(input_.size() - stream_.avail_in);
    stream_ended_ = status == Z_STREAM_END;
    const bool filled = status == Z_OK && stream_.avail_out == 0;
    return stream_ended_ || filled ? buffer.size() - stream_.avail_out : 0;
  }

  std::string decrypted_;
  std::string_view input_;
  ZipEntry::Method method_;
  size_t remaining_;
  z_stream stream_{};
  bool stream_ended_ = false;
};

ZipHandle::ZipHandle(const ZipDirectory& directory, std::string password)
    : directory_(directory), password_(std::move(password)) {}
ZipHandle::ZipHandle(ZipHandle&&) noexcept = default;
ZipHandle::~ZipHandle() = default;

std::optional<ZipHandle> ZipHandle::ZipOpenMemory(std::string_view block, std::string password) {
  const auto directory = ZipDirectory::Read(block);
  if (!directory) return std::nullopt;
  return ZipHandle(*directory, std::move(password));
}

ZipHandle::Described ZipHandle::ZipGetEntry(uint32_t index) {
  const auto [result, entry] = directory_.Find(index);
  if (result != ZipResult::kBadIndex) extraction_.reset();
  if (result != ZipResult::kOk) return {result};
  return {result, DescribeZipEntry(entry, index)};
}

ZipHandle::Extracted ZipHandle::ZipExtractEntry(uint32_t index, std::span<char> buffer) {
  if (!extraction_ || extraction_index_ != index) {
    if (const ZipResult result = BeginExtraction(index); result != ZipResult::kOk) return {result};
  }
  const Extracted extracted = extraction_->Read(buffer);
  if (extracted.result != ZipResult::kMoreData) extraction_.reset();
  return extracted;
}

ZipResult ZipHandle::BeginExtraction(uint32_t index) {
  extraction_.reset();
  const auto [result, entry] = directory_.Find(index);
  if (result != ZipResult::kOk)
    return result == ZipResult::kBadIndex ? result : ZipResult::kReadFailed;
  auto decrypted = entry.is_encrypted() ? DecryptData(entry, password_) : std::string();
  if (!decrypted) return ZipResult::kWrongPassword;
  extraction_ = std::make_unique<Extraction>(entry, std::move(*decrypted));
  extraction_index_ = index;
  return ZipResult::kOk;
}

}  // namespace zjunksweep
