// Whether the file or the program that a value names is gone.
#pragma once

#include <string>

#include "core/registry/reg_key.h"
#include "reg_clean/checks/file_presence.h"
#include "reg_clean/reg_clean_record.h"
#include "reg_clean/registry_data.h"

namespace zjunksweep {

enum class Verdict {
  kPresent,
  kMissing,
  // There is no such value, or no command in it.
  kNoValue,
  kNotText,
  // The value is denied or too long.
  kUndecided,
};

struct TestedText {
  bool is_missing() const { return verdict == Verdict::kMissing; }
  // Nothing speaks for the entry: the value names a missing file, or nothing at all.
  bool is_missing_or_absent() const { return is_missing() || verdict == Verdict::kNoValue; }

  Verdict verdict;
  std::wstring text;
};

// The value's text, with `kPresent` when it could be read.
TestedText ReadTestedText(const RegScanLocation& value);

// Where a value holds the name of its file.
enum class FileSource { kName, kData };

// Tells `owner` of a file that is present.
TestedText CheckValueFile(const CRegistryData& owner, const RegScanLocation& value,
                          FileSource source, FileTestMode mode = FileTestMode::kFileThenFolder);

// Tests the value's data as a command line. Commands for the installer and for rundll32 are not
// judged.
TestedText CheckCommandFile(const RegScanLocation& value);

// The more lenient test of a verb's command: any existing file or folder with which it begins
// speaks for it.
bool IsVerbCommandMissing(const std::wstring& command, const RegScanLocation& where);

// False when the value names a missing file both as a command and as an icon.
bool DefaultValueValid(const RegScanLocation& value);

// Whether the value's name, with or without a dotted suffix, is a file that is present.
bool ValueNameFileValid(const RegScanLocation& value);

}  // namespace zjunksweep
