#pragma once

#include <functional>
#include <string>

#include "core/text/strings.h"
#include "support/library.h"
#include "support/test.h"
#include "support/test_volume.h"

namespace zjunksweep {

// A host of the built library's disk enumeration engine. It keeps each message as its type and its
// fields, such as "6 D:\ kind=1 count=2 bytes=4096".
class DiskEnumHost final : public IZDiskEnumCallback {
 public:
  DiskEnumHost() { engine->SetCallback(this); }

  // The messages of one scan.
  Texts Scan() {
    messages.clear();
    CHECK(engine->Scan() == S_OK);
    return messages;
  }

  // The paths that one scan finds.
  Texts ScanPaths() {
    paths_.clear();
    Scan();
    return paths_;
  }

  const Library library;
  TestVolumes volumes{library};
  const UniqueRef<IZDiskEnumEngine> engine = library.Create<IZDiskEnumEngine>();
  Texts messages;
  std::function<void(DiskEnumMessageType)> on_message = [](DiskEnumMessageType) {};

 private:
  static std::wstring Field(const wchar_t* name, uint64_t value) {
    return Concat(L" ", name, L"=", std::to_wstring(value));
  }

  static std::wstring Totals(const auto* message) {
    return Field(L"count", message->file_count) + Field(L"bytes", message->bytes);
  }

  static std::wstring Drive(const auto* message) {
    CHECK(message->drive_number == message->drive[0] - L'A');
    return Concat(L" ", message->drive);
  }

  static std::wstring Fields(const DiskEnumMessage* header) {
    if (const auto* m = MessageAs<EnumEndMessage>(header)) return Totals(m);
    if (const auto* m = MessageAs<DriveBeginMessage>(header)) {
      CHECK((m->total_bytes > m->free_bytes && m->free_bytes > 0));
      return Drive(m);
    }
    if (const auto* m = MessageAs<DriveEndMessage>(header)) return Drive(m) + Totals(m);
    if (const auto* m = MessageAs<ResultListBeginMessage>(header))
      return Concat(L" ", m->drive, Field(L"kind", m->kind));
    if (const auto* m = MessageAs<ResultListEndMessage>(header))
      return Concat(L" ", m->drive, Field(L"kind", m->kind), Totals(m));
    if (const auto* m = MessageAs<FileFoundMessage>(header))
      return Concat(L" ", m->path, Field(L"kind", m->kind), Field(L"rule", m->rule_id),
                    Field(L"style", m->rule_style), Field(L"bytes", m->bytes));
    if (const auto* m = MessageAs<SpecialFileMessage>(header))
      return Concat(L" ", m->path, Field(L"deleted", m->deleted));
    return {};
  }

  void Keep(const DiskEnumMessage* message) {
    messages.push_back(std::to_wstring(static_cast<uint32_t>(message->type)) + Fields(message));
    if (const auto* found = MessageAs<FileFoundMessage>(message)) paths_.push_back(found->path);
    on_message(message->type);
  }

  void ZJS_CALL OnEnumMessage(const DiskEnumMessage* message, uint32_t /*reserved*/) override {
    CHECK(message->type < DiskEnumMessageType::kSpecialFilesBegin);
    Keep(message);
  }

  void ZJS_CALL OnSpecialFileMessage(const DiskEnumMessage* message,
                                     uint32_t /*reserved*/) override {
    CHECK(message->type >= DiskEnumMessageType::kSpecialFilesBegin);
    Keep(message);
  }

  Texts paths_;
};

}  // namespace zjunksweep
