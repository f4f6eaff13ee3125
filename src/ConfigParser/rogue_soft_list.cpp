#include "ConfigParser/rogue_soft_list.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/files/file_io.h"
#include "core/formats/sealed_file.h"
#include "core/formats/xml.h"
#include "core/formats/zip_reader.h"
#include "core/platform/host_paths.h"
#include "core/text/letter_case.h"

namespace zjunksweep {
namespace {

std::optional<std::string> ExtractDocument(std::string_view payload) {
  auto archive = ZipHandle::ZipOpenMemory(payload);
  if (!archive) return std::nullopt;
  const auto [result, member] = archive->ZipGetEntry(0);
  if (result != ZipResult::kOk || member.name != "zvdmalware.xml" ||
      member.uncompressed_size > kMaxWholeFileSize) {
    return std::nullopt;
  }
  std::string text(member.uncompressed_size, '\0');
  if (archive->ZipExtractEntry(0, text).result != ZipResult::kOk) return std::nullopt;
  return text;
}

}  // namespace

void ZRogueSoftList::Load() {
  if (!softwares_.empty()) return;
  const auto payload = ReadSealedDataFile(DataFilePath(L"zvdmalwarez.dat"));
  if (!payload) return;
  if (const auto text = ExtractDocument(*payload)) ParseXml(*text);
}

void ZRogueSoftList::Clear() {
  softwares_.clear();
  types_.clear();
}

int32_t ZRogueSoftList::GetTypeByName(std::wstring_view name) const {
  const auto software = std::ranges::find(softwares_, name, &RogueSoftItem::name);
  const bool known = !name.empty() && software != softwares_.end() && software->type != 0;
  return known ? software->type : kUnknownType;
}

const RogueSoftType* ZRogueSoftList::GetTypeByIndex(uint32_t index) const {
  return index < types_.size() ? &types_[index] : nullptr;
}

void ZRogueSoftList::ParseXml(std::string_view text) {
  TiXmlDocument document;
  if (!ParseXmlBuffer(text, document)) return;
  const TiXmlElement* root = document.RootElement();
  if (root == nullptr || root->ValueStr() != "mwconfig") return;
  for (const TiXmlElement& section : ChildElements(root, "softwares")) ParseSoftwares(section);
  for (const TiXmlElement& section : ChildElements(root, "shortdesc")) ParseTypes(section);
}

void ZRogueSoftList::ParseSoftwares(const TiXmlElement& section) {
  for (const TiXmlElement& element : ChildElements(&section)) {
    if (!EqualsNoCase(element.ValueStr(), "softitem")) continue;
    auto uuid = FindAttributeText(element, "uuid");
    auto name = FindAttributeText(element, "softname");
    if (!uuid || !name) return;
    softwares_.push_back({std::move(*uuid), std::move(*name), AttributeInt(element, "shortdesc")});
  }
}

void ZRogueSoftList::ParseTypes(const TiXmlElement& section) {
  for (const TiXmlElement& element : ChildElements(&section)) {
    if (!EqualsNoCase(element.ValueStr(), "type")) continue;
    std::wstring description = AttributeText(element, "desc");
    if (FindAttribute(element, "id") == nullptr || description.empty()) return;
    types_.push_back({std::move(description), AttributeInt(element, "id")});
  }
}

}  // namespace zjunksweep
