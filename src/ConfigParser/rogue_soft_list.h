// The known rogue programs and the descriptions of their types.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

namespace zjunksweep {

struct RogueSoftItem {
  std::wstring uuid;
  std::wstring name;
  int32_t type = 0;
};

struct RogueSoftType {
  std::wstring description;
  int32_t id = 0;
};

// Read from `data\zvdmalwarez.dat`: a sealed file around a ZIP archive around an XML document.
class ZRogueSoftList {
 public:
  static constexpr int32_t kUnknownType = 96;

  // Does nothing once a program is known. A missing or damaged file adds nothing.
  void Load();
  void Clear();

  // The name must be exact.
  int32_t GetTypeByName(std::wstring_view name) const;

  uint32_t GetTypeCount() const { return types_.size(); }
  // Null when the index is out of range; otherwise valid until `Clear`.
  const RogueSoftType* GetTypeByIndex(uint32_t index) const;

 private:
  void ParseXml(std::string_view text);
  // In both, an entry that lacks a required attribute ends the section.
  void ParseSoftwares(const TiXmlElement& section);
  void ParseTypes(const TiXmlElement& section);

  std::vector<RogueSoftItem> softwares_;
  std::deque<RogueSoftType> types_;
};

}  // namespace zjunksweep
