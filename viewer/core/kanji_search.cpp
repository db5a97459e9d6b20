// SeekPrefecture and ListByKanji: the cursor finds the prefecture and its
// matching records; the Viewer keeps the name and the key and puts each
// record found into Memo1, one line each. A listing that finds nothing as
// typed lists once more with the spellings folded (spelling_variants.h) and,
// when that finds records, says so.
#include <algorithm>
#include <climits>
#include <cstring>

#include "common/sjis.h"
#include "format/record_format.h"
#include "format/record_line.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

// Adds each record listed to Memo1.
class MemoSink final : public ListingSink {
 public:
  explicit MemoSink(ViewerWindow& window) : window_(window) {}
  void Listed(const FieldBuffer& fields) override {
    char line[kResultLineSize];
    window_.AddMemoLine(FormatListedLine(fields, line));
  }

 private:
  ViewerWindow& window_;
};

}  // namespace

const std::array<std::string, kPrefectureCount>& PrefectureTable() {
  static const std::array<std::string, kPrefectureCount> table = [] {
    std::array<std::string, kPrefectureCount> names;
    for (int i = 0; i < kPrefectureCount; ++i) names[i] = sjis::FromUtf8(texts::kPrefectures[i]);
    return names;
  }();
  return table;
}

void Viewer::SeekPrefecture() {
  state_.RecordNumber = 0;
  const int item = window_.ComboItemIndex();
  const std::string name = item < 0 ? std::string() : window_.ComboItemText(item);
  const bool usable = !name.empty() && name.size() < sizeof state_.PrefectureName;
  const std::size_t length = usable ? name.size() : 0;
  std::memcpy(state_.PrefectureName, name.data(), length);
  state_.PrefectureName[length] = '\0';
  state_.PrefectureNameLength = static_cast<std::int32_t>(length);
  state_.SearchField = format::kPrefectureKanji;
  cursor_.SeekPrefecture(std::string_view(state_.PrefectureName, length));
  state_.RecordCount = cursor_.record_count();
  std::strcpy(state_.FirstFieldCopy, cursor_.key());
}

std::int64_t Viewer::ListByKanji() {
  CatchUp();  // a change since the seek moved the prefecture's records
  const RecordCursor::Where where = cursor_.where();
  if (where != RecordCursor::Where::kAtPrefecture &&
      where != RecordCursor::Where::kPrefectureMissing) {
    SeekPrefecture();
    window_.Clear(Control::kMemo1);
  }
  state_.RecordNumber = 0;
  MemoSink memo(window_);
  const std::string_view first(state_.FirstTerm, static_cast<std::size_t>(state_.FirstTermLength));
  const std::string_view second =
      state_.TwoTerms == 1
          ? std::string_view(state_.SecondTerm, static_cast<std::size_t>(state_.SecondTermLength))
          : std::string_view();
  ListingResult result = cursor_.ListPrefecture(first, second, state_.FieldBuffer, memo);
  // Nothing as typed: the terms once more with their spellings folded
  // (鎌ヶ谷 finds 鎌ケ谷), from the prefecture's first record again.
  bool folded = false;
  if (cursor_.status().ok() && result.count == 0 && result.lines_read > 0 &&
      cursor_.SeekPrefecture(std::string_view(
          state_.PrefectureName, static_cast<std::size_t>(state_.PrefectureNameLength)))) {
    result = cursor_.ListPrefecture(first, second, state_.FieldBuffer, memo, /*folded=*/true);
    folded = result.count > 0;
  }
  if (ReportReadFailure()) {  // the list may lack records: none is shown
    window_.Clear(Control::kMemo1);
    return 0;
  }
  if (result.lines_read > 0) {
    // What the quote-aware parse of the last line read leaves.
    state_.RecordNumber = result.last_parsed;
    state_.CurrentLineLength = cursor_.current_line_length();
    state_.PreviousLineLength = format::BackLinkBytes(state_.FieldBuffer.BackLinkText);
  }
  if (result.ended_at_other_prefecture && result.count == 0) {
    window_.ShowMessage(sjis::FromUtf8(texts::kKanjiNotFound));
  }
  if (folded) window_.ShowMessage(sjis::FromUtf8(texts::kKanjiFoundAsFolded));
  return result.count;
}

}  // namespace novark::viewer
