#include "address/business_offices.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "address/romanized_address.h"
#include "common/file_io.h"
#include "common/file_path.h"
#include "common/sjis.h"
#include "format/office_format.h"
#include "format/record_format.h"

namespace novark::address {
namespace {

std::string_view Unquoted(std::string_view field) {
  if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
    return field.substr(1, field.size() - 2);
  }
  return field;
}

bool IsCode(std::string_view text) {
  return text.size() == 7 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool BusinessOffices::Load(const std::string& path) {
  loaded_ = false;
  text_.clear();
  lines_.clear();
  status_ = {};
  struct stat st {};
  if (StatPath(path, &st).ok() && !S_ISREG(st.st_mode)) {
    status_ = Status::Failure(FileCall::kOpen, path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    return false;
  }
  File file;
  status_ = File::Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0, &file);
  if (!status_.ok()) return false;
  char buffer[64 * 1024];
  for (;;) {
    std::size_t got = 0;
    status_ = file.Read(buffer, sizeof buffer, &got);
    if (!status_.ok()) return false;
    if (got == 0) break;
    text_.append(buffer, got);
  }
  const std::size_t end = text_.find(format::kEndMarkByte);
  if (end != std::string::npos) text_.resize(end);
  std::string_view all(text_);
  for (std::size_t start = 0; start < all.size();) {
    std::size_t lf = all.find('\n', start);
    if (lf == std::string_view::npos) lf = all.size();
    const std::string_view line = all.substr(start, lf - start);
    start = lf + 1;
    const std::vector<std::string_view> fields = format::SplitQuotedFields(line);
    if (fields.size() != format::kOfficeFieldCount) continue;
    const std::string_view code = Unquoted(fields[format::kOfficePostalCode - 1]);
    if (IsCode(code)) lines_.push_back({code, line});
  }
  std::stable_sort(lines_.begin(), lines_.end(),
                   [](const Line& a, const Line& b) { return a.code < b.code; });
  loaded_ = true;
  return true;
}

std::vector<BusinessOffice> BusinessOffices::Find(std::string_view code) const {
  std::vector<BusinessOffice> offices;
  auto [first, last] =
      std::equal_range(lines_.begin(), lines_.end(), Line{code, {}},
                       [](const Line& a, const Line& b) { return a.code < b.code; });
  for (auto it = first; it != last; ++it) {
    const std::vector<std::string_view> f = format::SplitQuotedFields(it->text);
    auto value = [&f](int field) { return std::string(Unquoted(f[field - 1])); };
    BusinessOffice office;
    office.postal_code = value(format::kOfficePostalCode);
    office.name = value(format::kOfficeName);
    office.name_kana = value(format::kOfficeNameKana);
    office.prefecture = value(format::kOfficePrefecture);
    office.city = value(format::kOfficeCity);
    office.town = value(format::kOfficeTown);
    office.street = value(format::kOfficeStreet);
    office.post_office = value(format::kOfficePostOffice);
    office.po_box = value(format::kOfficeKind) == "1";
    office.found = value(format::kOfficeTownFound) == "1";
    if (office.found) {
      office.town_romaji = value(format::kOfficeTownRomaji);
      office.address_romaji = value(format::kOfficeAddressRomaji);
    }
    offices.push_back(std::move(office));
  }
  return offices;
}

std::string OfficeFileFor(const std::string& record_file) {
  const std::string exact = format::OfficeFileBeside(record_file);
  struct stat st {};
  if (StatPath(exact, &st).ok()) return exact;
  const std::string folder = FolderOf(exact);
  DIR* d = ::opendir(folder.c_str());
  if (d == nullptr) return exact;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(d)) {
    if (::strcasecmp(entry->d_name, format::kOfficeFileName) == 0) names.push_back(entry->d_name);
  }
  ::closedir(d);
  if (names.empty()) return exact;
  std::sort(names.begin(), names.end());
  return JoinPath(folder, names.front());
}

std::vector<BusinessOffice> FindOfficesBeside(const std::string& record_file,
                                              std::string_view code) {
  BusinessOffices offices;
  if (!offices.Load(OfficeFileFor(record_file))) return {};
  return offices.Find(code);
}

std::string OfficeKanjiAddress(const BusinessOffice& office) {
  return sjis::FromUtf8("〒") + HyphenatedPostalCode(office.postal_code) + " " + office.prefecture +
         office.city + office.town + office.street;
}

std::string_view OfficeKindName(const BusinessOffice& office) {
  return office.po_box ? "私書箱" : "大口事業所";
}

}  // namespace novark::address
