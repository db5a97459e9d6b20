#include "viewer/core/record_cursor.h"

#include <algorithm>
#include <cstring>

#include "common/sjis_bytes.h"
#include "common/spelling_variants.h"
#include "format/record_format.h"
#include "format/record_line.h"
#include "viewer/core/search_terms.h"
#include "viewer/core/typed_input.h"

namespace novark::viewer {
namespace {

// Copies exactly `length` bytes of field 7's value, from its start on (an
// opening quote skipped, CR bytes left out, commas and quotes taken as they
// come), into `copy` (fewer if the line ends first) and ends the copy with a
// NUL: the seek compares the name's length only. A line without field 7
// leaves the copy empty.
void CopyPrefectureKey(std::string_view line, std::size_t length, char (&copy)[kFieldCopySize]) {
  copy[0] = '\0';
  format::FieldReader reader(line);
  if (!reader.Seek(format::kPrefectureKanji)) return;
  const std::string_view rest = reader.line();
  const char* end = rest.data() + rest.size();
  std::size_t n = 0;
  for (const char* p = reader.ValueStart(); n < length && p < end; ++p) {
    if (*p != '\r') copy[n++] = *p;
  }
  copy[n] = '\0';
}

bool Contains(const char* text, std::string_view term) {
  return std::string_view(text).find(term) != std::string_view::npos;
}

}  // namespace

namespace {

// Blanks around a term: bytes up to 0x20 (the half-width blank and control
// bytes) and the full-width space 0x81 0x40.
std::string_view TrimBlanks(std::string_view text) {
  for (;;) {
    if (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
      text.remove_prefix(1);
    } else if (text.starts_with("\x81\x40")) {
      text.remove_prefix(2);
    } else {
      break;
    }
  }
  for (;;) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
      text.remove_suffix(1);
    } else if (text.ends_with("\x81\x40") &&
               CharBoundary(text.data(), text.size() - 2) == text.size() - 2) {
      text.remove_suffix(2);
    } else {
      return text;
    }
  }
}

}  // namespace

ReadingQuery MakeReadingQuery(int search_field, int second_field, std::string_view first_term,
                              std::string_view second_term, bool two_terms) {
  const bool compares_second = two_terms && second_field == search_field + 1;
  if (compares_second) return {search_field, second_field, first_term, second_term};
  // An item of one field: blanks before and after the term are no part of
  // it, and a term that is nothing but blanks finds nothing.
  if (two_terms && TrimBlanks(first_term).empty()) {
    const SplitTerms rest = SplitInput(TrimBlanks(second_term));
    first_term = rest.first;
    second_term = rest.second;
  }
  first_term = TrimBlanks(first_term);
  if (first_term.empty()) return {0, 0, {}, {}};
  return {search_field, 0, first_term, second_term};
}

void CopyFields(std::string_view line, int first, char (&first_copy)[kFieldCopySize], int second,
                char (&second_copy)[kFieldCopySize]) {
  format::FieldReader reader(line);
  if (first < 1 || !reader.Seek(first)) return;
  reader.CopyValue(first_copy, kFieldCopySize);
  if (second > first && reader.Seek(second)) reader.CopyValue(second_copy, kFieldCopySize);
}

bool RecordCursor::Open(const std::string& path) {
  Close();
  path_ = path;
  if (!file_.Open(path)) return false;
  complete_ = file_.EndsWithEndMark();
  return true;
}

void RecordCursor::Close() {
  file_.Close();
  complete_ = true;
  where_ = Where::kNowhere;
  record_ = 0;
  last_read_ = {};
  key_[0] = '\0';
  record_count_ = 0;
  counted_ = false;
  known_generation_ = 0;
}

bool RecordCursor::ReadLine() {
  const std::int64_t start = file_.Tell();
  const RecordLineExtent extent = file_.ReadRecordLine(line_, kLineReadLimit);
  if (extent.stored == 0) {
    // Nothing but CR bytes before the end: the position stays where it was.
    file_.Seek(start - file_.Tell());
    return false;
  }
  last_read_ = extent;
  return true;
}

std::int64_t RecordCursor::CountRecords() {
  const std::int64_t here = file_.Tell();
  file_.Rewind();
  record_count_ = file_.CountRecordLines();
  counted_ = true;
  file_.Seek(here - file_.Tell());
  return record_count_;
}

bool RecordCursor::Reopen() {
  DataFile fresh;
  if (!fresh.Open(path_)) return false;
  file_.Swap(fresh);
  complete_ = file_.EndsWithEndMark();
  return true;
}

bool RecordCursor::CatchUp() {
  if (!file_.is_open()) return true;
  // Where the record shown was read, before the count moves the position.
  const std::int64_t here = file_.Tell();
  bool changed = false;
  if (!file_.IsFileAt(path_) && Reopen()) {
    changed = true;  // a new file renamed over the name
  } else {
    file_.Refresh();
    changed = file_.generation() != known_generation_;
  }
  if (!changed) return true;
  known_generation_ = file_.generation();
  if (counted_) CountRecords();
  switch (where_) {
    case Where::kOnRecord:
      if (LineStandsThere(here - last_read_.on_disk)) return true;
      where_ = Where::kNowhere;
      record_ = 0;
      file_.Rewind();
      return false;
    case Where::kAtPrefecture:
    case Where::kPrefectureMissing:
      where_ = Where::kNowhere;
      return true;
    default:
      file_.Seek(here - file_.Tell());
      return true;
  }
}

bool RecordCursor::LineStandsThere(std::int64_t start) {
  if (last_read_.stored == 0 || start < 0) return false;
  // It must still be line record_: as many lines before it as before.
  file_.Rewind();
  char line[kLineBufferSize];
  std::int64_t before = 0;
  while (file_.Tell() < start) {
    if (before >= record_ - 1) return false;
    const std::string_view whole = file_.PeekLine(kLineReadLimit - 1);
    if (!whole.empty()) {
      file_.Skip(whole.size());
    } else if (file_.ReadRecordLine(line, kLineReadLimit).stored == 0) {
      return false;
    }
    ++before;
  }
  if (file_.Tell() != start || before != record_ - 1) return false;
  const RecordLineExtent now = file_.ReadRecordLine(line, kLineReadLimit);
  return now.stored == last_read_.stored && now.on_disk == last_read_.on_disk &&
         now.cut == last_read_.cut && std::memcmp(line, line_, now.stored) == 0 &&
         std::strcmp(now.last_field, last_read_.last_field) == 0;
}

template <typename Matches>
std::int64_t RecordCursor::Scan(const TermFinder& finder, bool numbered, Matches matches) {
  std::int64_t lines = 0;
  for (;;) {
    const std::string_view window = file_.Window();
    if (window.empty()) return -1;
    const char* const begin = window.data();
    const char* const last_lf = static_cast<const char*>(memrchr(begin, '\n', window.size()));
    if (!last_lf) {
      // No whole line in the block: a line longer than the block, the last
      // one without line end, or one that a 0x1A ends. Read it.
      if (!ReadLine()) return -1;
      ++lines;
      if (matches(std::string_view(line_, last_read_.stored))) return lines;
      continue;
    }
    const char* const whole_end = last_lf + 1;
    const bool filtered = !finder.empty() && !file_.WindowHasStrayCarriageReturn();
    const char* p = begin;
    bool reread = false;  // a long line was read: the block is no longer where it was
    while (p < whole_end) {
      const char* line_start = p;
      if (filtered) {
        const char* found = finder.Find(p, whole_end);
        if (!found) {
          if (numbered) {
            lines += static_cast<std::int64_t>(p == begin ? file_.WindowLineFeeds()
                                                          : CountLineFeeds(p, whole_end - p));
          }
          p = whole_end;
          break;
        }
        const void* lf = memrchr(p, '\n', static_cast<std::size_t>(found - p));
        line_start = lf ? static_cast<const char*>(lf) + 1 : p;
        if (numbered) {
          lines += static_cast<std::int64_t>(CountLineFeeds(p, line_start - p));
        }
      }
      const char* line_end =
          static_cast<const char*>(std::memchr(line_start, '\n', whole_end - line_start)) + 1;
      ++lines;
      if (static_cast<std::size_t>(line_end - line_start) <= kLineReadLimit - 1) {
        if (matches(std::string_view(line_start, line_end - line_start))) {
          file_.Skip(line_start - begin);
          ReadLine();
          return lines;
        }
        p = line_end;
        continue;
      }
      // Longer than the buffer on disk: compared as a read delivers it.
      file_.Skip(line_start - begin);
      ReadLine();
      if (matches(std::string_view(line_, last_read_.stored))) return lines;
      reread = true;
      break;
    }
    if (!reread) file_.Skip(p - begin);
  }
}

std::int64_t RecordCursor::ScanAsTyped(const ReadingQuery& query, bool typed_too) {
  // A field no line has matches nothing.
  if (query.search_field < 1 || query.search_field > format::kRecordFieldCount) return -1;
  char first[kFieldCopySize];
  char second[kFieldCopySize];
  auto copy_fields = [&](std::string_view line) {
    first[0] = second[0] = '\0';
    CopyFields(line, query.search_field, first, query.second_field, second);
  };
  // Only lines that hold a term can match it; the first term unless it is
  // empty.
  const TermFinder finder(!query.first_term.empty() ? query.first_term
                          : query.second_field != 0 ? query.second_term
                                                    : std::string_view());
  std::int64_t found = Scan(finder, true, [&](std::string_view line) {
    copy_fields(line);
    return StartsWithIgnoringCase(first, query.first_term) &&
           (query.second_field == 0 || StartsWithIgnoringCase(second, query.second_term));
  });
  if (found > 0 || !typed_too) return found;
  // Nothing as typed: one more pass with the input read as people type it
  // today (Hepburn romaji, hiragana, a hyphenated postal code).
  const TypedReading typed(query.search_field, query.first_term, query.second_term,
                           query.second_field != 0);
  if (!typed.Worthwhile()) return -1;
  file_.Rewind();
  return Scan(TermFinder(typed.Literal()), true, [&](std::string_view line) {
    copy_fields(line);
    return typed.Matches(first, second);
  });
}

std::int64_t RecordCursor::FindFirst(const ReadingQuery& query) {
  CatchUp();
  where_ = Where::kNowhere;
  record_ = 0;
  file_.Rewind();
  const std::int64_t found = ScanAsTyped(query, /*typed_too=*/true);
  if (found > 0) {
    where_ = Where::kOnRecord;
    record_ = found;
    return found;
  }
  file_.Rewind();
  where_ = Where::kBeforeFirst;
  return -1;
}

std::int64_t RecordCursor::FindNext(const ReadingQuery& query) {
  if (!CatchUp()) return -1;
  if (where_ != Where::kOnRecord && where_ != Where::kBeforeFirst) return -1;
  const std::int64_t base = where_ == Where::kOnRecord ? record_ : 0;
  const std::int64_t found = ScanAsTyped(query, /*typed_too=*/false);
  if (found > 0) {
    where_ = Where::kOnRecord;
    record_ = base + found;
    return record_;
  }
  where_ = Where::kNowhere;
  record_ = 0;
  return -1;
}

bool RecordCursor::Next() {
  if (where_ != Where::kOnRecord && where_ != Where::kBeforeFirst) return false;
  if (!ReadLine()) return false;
  record_ = (where_ == Where::kOnRecord ? record_ : 0) + 1;
  where_ = Where::kOnRecord;
  return true;
}

std::int64_t RecordCursor::BackLinkLength() const {
  // A line cut to the buffer keeps its back-link in the part that was cut.
  return format::BackLinkBytes(last_read_.cut ? std::string_view(last_read_.last_field)
                                              : format::BackLinkText(line_));
}

bool RecordCursor::Previous() {
  if (where_ != Where::kOnRecord || record_ < 2) return false;
  const std::int64_t here = file_.Tell();
  const std::int64_t line_start = here - last_read_.on_disk;
  if (last_read_.stored == 0 || line_start <= 0) return false;
  // The back-link is right when the line it leads to starts a line and ends
  // where the line shown starts.
  if (const auto by_back_link = format::PreviousLineStart(line_start, BackLinkLength())) {
    file_.Seek(*by_back_link - here);
    if (file_.AtLineStart() && ReadLine() && file_.Tell() == line_start) {
      --record_;
      return true;
    }
  }
  file_.Seek(file_.StartOfLineBefore(line_start) - file_.Tell());
  if (ReadLine() && file_.Tell() == line_start) {
    --record_;
    return true;
  }
  // Nothing readable before it: read the line shown again, as it was.
  file_.Seek(line_start - file_.Tell());
  ReadLine();
  return false;
}

bool RecordCursor::MoveTo(std::int64_t record, std::int64_t start) {
  CatchUp();
  where_ = Where::kNowhere;
  file_.Seek(start - file_.Tell());
  if (file_.Tell() != start || !ReadLine()) return false;
  record_ = record;
  where_ = Where::kOnRecord;
  return true;
}

bool RecordCursor::SeekPrefecture(std::string_view name, bool numbered) {
  CatchUp();
  key_[0] = '\0';
  prefecture_record_ = 0;
  where_ = Where::kPrefectureMissing;
  file_.Rewind();
  if (name.empty() || name.size() >= kFieldCopySize) return false;
  char wanted[kFieldCopySize];
  std::memcpy(wanted, name.data(), name.size());
  wanted[name.size()] = '\0';
  // The key compares as a text: up to a NUL in the name.
  const TermFinder finder(name.substr(0, std::min(name.find('\0'), name.size())));
  const std::int64_t found = Scan(finder, numbered, [&](std::string_view line) {
    CopyPrefectureKey(line, name.size(), key_);
    return EqualIgnoringCase(key_, wanted);
  });
  if (found < 0) {
    key_[0] = '\0';
    return false;
  }
  if (numbered) prefecture_record_ = found;
  // Back to the start of the record, so the listing includes it.
  file_.Seek(-last_read_.on_disk);
  where_ = Where::kAtPrefecture;
  return true;
}

ListingResult RecordCursor::ListPrefecture(std::string_view first_term,
                                           std::string_view second_term, FieldBuffer& fields,
                                           ListingSink& sink, bool folded) {
  ListingResult result;
  const bool at_prefecture = where_ == Where::kAtPrefecture;
  where_ = Where::kNowhere;
  if (!at_prefecture) return result;
  std::string folded_first, folded_second, folded_city, folded_town;
  if (folded) {
    folded_first = spelling::FoldSpelling(first_term);
    folded_second = spelling::FoldSpelling(second_term);
    first_term = folded_first;
    second_term = folded_second;
  }
  auto in_city_or_town = [&](std::string_view term) {
    if (!folded) return Contains(fields.CityText, term) || Contains(fields.TownText, term);
    return folded_city.find(term) != std::string::npos ||
           folded_town.find(term) != std::string::npos;
  };
  while (ReadLine()) {
    ++result.lines_read;
    result.last_parsed = ScanQuotedFields(line_, fields);
    if (std::strcmp(fields.PrefectureText, key_) != 0) {
      result.ended_at_other_prefecture = true;
      return result;
    }
    if (first_term.empty() && second_term.empty()) continue;
    if (folded) {
      folded_city = spelling::FoldSpelling(fields.CityText);
      folded_town = spelling::FoldSpelling(fields.TownText);
    }
    if (!first_term.empty() && !in_city_or_town(first_term)) continue;
    if (!second_term.empty() && !in_city_or_town(second_term)) continue;
    sink.ListedLine(std::string_view(line_, last_read_.stored), result.lines_read);
    sink.Listed(fields);
    ++result.count;
  }
  return result;
}

}  // namespace novark::viewer
