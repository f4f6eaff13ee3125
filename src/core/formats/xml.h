// How XML is read and written: a layer over TinyXML, whose own parse and attribute look-up are not
// to be called. Element names are matched exactly and attribute names in any case.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace zjunksweep {

// Each parses up to the first zero and fails on a document that is damaged or nested too deeply.
// The bytes of texts reach the reader unchanged, valid UTF-8 or not.
bool ParseXmlText(std::string_view text, TiXmlDocument& document);
// Turns CR LF and lone CR into LF first.
bool ParseXmlBuffer(std::string_view buffer, TiXmlDocument& document);
// Reads another program's file, as `ParseXmlBuffer` does a buffer.
bool LoadXmlFile(const std::wstring& path, TiXmlDocument& document);

// The bytes of the first attribute with this name; null when there is none.
const char* FindAttribute(const TiXmlElement& element, std::string_view name);
// Its value from UTF-8.
std::optional<std::wstring> FindAttributeText(const TiXmlElement& element, std::string_view name);
// Empty when it is absent.
std::wstring AttributeText(const TiXmlElement& element, std::string_view name);
// By the rules of atoi.
int32_t AttributeInt(const TiXmlElement& element, std::string_view name, int32_t when_absent = 0);
// The text inside the element, from UTF-8.
std::wstring ElementText(const TiXmlElement& element);

// A range over the child elements with one name, or over all. A null parent has none.
class ChildElements {
 public:
  explicit ChildElements(const TiXmlNode* parent, const char* name = nullptr);

  ChildElements begin() const { return *this; }
  std::default_sentinel_t end() const { return {}; }
  const TiXmlElement& operator*() const { return *element_; }
  void operator++();
  bool operator==(std::default_sentinel_t) const { return element_ == nullptr; }

 private:
  const TiXmlElement* element_ = nullptr;
  const char* name_;
};

// The caller's document owns the new element.
TiXmlElement& AddElement(TiXmlNode& parent, const char* name);
// Gives the element a text that reads back exactly, runs of blanks included.
void AddText(TiXmlElement& element, std::wstring_view text);
// Reads the text of a rule-data container, as `ParseXmlBuffer` does a buffer.
bool LoadXmlContainer(const std::wstring& path, TiXmlDocument& document);

// What reading a state file of the library, a container of XML, found. Only one that is there but
// could not be read may hold what nobody knows, and must not be saved over.
enum class StateFileRead { kRead, kMissing, kDamaged, kUnreadable };
// Reads it while other hosts may be replacing it (`ReadSharedFile`). The document is whole only
// after `kRead`.
StateFileRead LoadStateFile(const std::wstring& path, TiXmlDocument& document);
// Stores the document, behind our declaration, as a rule-data container.
bool SaveXmlContainer(const TiXmlDocument& document, const std::wstring& path);

}  // namespace zjunksweep
