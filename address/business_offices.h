// The business record file NOVARKJ.CSV (docs/record-format.md) read for its
// offices: which offices have a given postal code of their own. No Qt.
//
// The file belongs with the record file it was converted beside, since its
// romaji come from that file's areas: it is found in the record file's
// folder (OfficeFileFor), so that it follows the record file's own lookup
// order (the working folder, the user's data folder, the packaged file:
// viewer/core/data_file_location.h) and a record file never meets another
// folder's offices. The name is matched exactly, then in any letter case.
//
// Load reads the whole file (about 4 MB for the whole list) into memory and
// indexes it by postal code; nothing is written. A regular file only: a
// named pipe or a device at the name is refused unopened. Lines not of the
// file's shape are passed over; the end mark ends the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/file_status.h"

namespace novark::address {

// One office (texts Shift-JIS as the file holds them; romaji ASCII).
struct BusinessOffice {
  std::string postal_code;  // 7 digits
  std::string name, name_kana;
  std::string prefecture, city, town, street;
  std::string post_office;
  bool po_box = false;  // a PO box (私書箱), else a large office (大口事業所)
  bool found = false;   // the romaji below were found in the record file
  std::string town_romaji, address_romaji;  // empty when not found
};

class BusinessOffices {
 public:
  BusinessOffices() = default;
  // The index points into the text it holds: neither is copied or moved.
  BusinessOffices(const BusinessOffices&) = delete;
  BusinessOffices& operator=(const BusinessOffices&) = delete;

  // Reads the file at `path`; false when it is not there or cannot be read
  // (status() says why: ENOENT when there is none).
  bool Load(const std::string& path);
  bool loaded() const { return loaded_; }
  const Status& status() const { return status_; }
  std::size_t size() const { return lines_.size(); }

  // The offices of a postal code (7 digits), in file order; empty when none.
  std::vector<BusinessOffice> Find(std::string_view code) const;

 private:
  std::string text_;
  struct Line {
    std::string_view code;
    std::string_view text;
  };
  std::vector<Line> lines_;  // sorted by code, file order within a code
  Status status_;
  bool loaded_ = false;
};

// The business record file that goes with the record file at `record_file`:
// NOVARKJ.CSV in its folder, or an entry of that name in another letter case
// when there is no exact one; the exact name when there is neither.
std::string OfficeFileFor(const std::string& record_file);

// The offices of `code` from the business record file beside `record_file`;
// empty when there is no such file or no such office. For one lookup; many
// lookups load a BusinessOffices once.
std::vector<BusinessOffice> FindOfficesBeside(const std::string& record_file,
                                              std::string_view code);

// "〒060-8621 北海道札幌市中央区北一条西６丁目１－２…" (Shift-JIS): the code
// and the office's whole address in kanji.
std::string OfficeKanjiAddress(const BusinessOffice& office);

// "大口事業所" or "私書箱" (UTF-8).
std::string_view OfficeKindName(const BusinessOffice& office);

}  // namespace novark::address
