// The business record file: the business-office list (JIGYOSYO.CSV) as the
// converter writes it beside the record file. Its grammar is in
// docs/record-format.md; converter/core/office_line.h writes its lines and
// address/business_offices.h reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/file_path.h"

namespace novark::format {

inline constexpr const char* kOfficeFileName = "NOVARKJ.CSV";

// Fields of a business record line, 1-based.
enum OfficeField : int {
  kOfficeAreaCode = 1,
  kOfficePostalCode = 2,
  kOfficeNameKana = 3,
  kOfficeName = 4,
  kOfficePrefecture = 5,
  kOfficeCity = 6,
  kOfficeTown = 7,
  kOfficeStreet = 8,
  kOfficePostOffice = 9,
  kOfficeKind = 10,  // 0 an office, 1 a PO box
  kOfficeTownRomaji = 11,
  kOfficeAddressRomaji = 12,
  kOfficeTownFound = 13,  // 1 the area was found, 0 not (fields 11, 12 empty)
};
inline constexpr int kOfficeFieldCount = 13;

// The business record file that belongs with the record file at
// `record_file`: NOVARKJ.CSV in the same folder.
inline std::string OfficeFileBeside(std::string_view record_file) {
  const std::size_t slash = record_file.find_last_of('/');
  if (slash == std::string_view::npos) return kOfficeFileName;
  return JoinPath(record_file.substr(0, slash + 1), kOfficeFileName);
}

// The fields of a line (its line end included or not) split at commas
// outside double quotes, each as written (quotes kept): the business-office
// list and the business record file alike, whose names may hold a comma.
inline std::vector<std::string_view> SplitQuotedFields(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<std::string_view> fields;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ',' && !quoted) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace novark::format
