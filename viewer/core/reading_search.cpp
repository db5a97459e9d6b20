// SplitSearchTerms and FindByReading: the terms kept in the viewer's state,
// the search itself the cursor's, and what the window shows of its answer.
#include "common/sjis.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {

void Viewer::SplitSearchTerms(std::string_view text) {
  const SplitTerms terms = SplitInput(text);
  state_.FirstTermLength = StoreTerm(state_.FirstTerm, terms.first);
  state_.SecondTermLength = StoreTerm(state_.SecondTerm, terms.second);
  state_.TwoTerms = terms.two_terms ? 1 : 0;
}

std::int64_t Viewer::FindByReading(std::int32_t search_field, std::int32_t second_field) {
  const ReadingQuery query = MakeReadingQuery(
      search_field, second_field,
      std::string_view(state_.FirstTerm, static_cast<std::size_t>(state_.FirstTermLength)),
      std::string_view(state_.SecondTerm, static_cast<std::size_t>(state_.SecondTermLength)),
      state_.TwoTerms == 1);
  const std::int64_t found = cursor_.FindFirst(query);
  state_.RecordCount = cursor_.record_count();
  if (ReportReadFailure()) {
    window_.SetEnabled(Control::kButton4, false);
    return -1;
  }
  if (found > 0) {
    // The values the search compared, of the line it found.
    state_.FirstFieldCopy[0] = state_.SecondFieldCopy[0] = '\0';
    CopyFields(cursor_.line_buffer(), query.search_field, state_.FirstFieldCopy, query.second_field,
               state_.SecondFieldCopy);
    ShowCursorRecord();
    window_.SetEnabled(Control::kButton2, true);
    window_.SetEnabled(Control::kButton3, true);
    window_.SetEnabled(Control::kButton4, true);
    return found;
  }
  window_.ShowMessage(sjis::FromUtf8(texts::kReadingNotFound));
  state_.RecordNumber = 0;
  ClearRecordPanel();
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetEnabled(Control::kButton4, false);
  window_.SetFocus(Control::kEdit1);
  return -1;
}

}  // namespace novark::viewer
