// SplitSearchTerms and FindByReading: the terms kept in the viewer's state,
// the search itself the cursor's, and what the window shows of its answer.
#include "common/sjis.h"
#include "format/record_format.h"
#include "viewer/core/texts.h"
#include "viewer/core/typed_input.h"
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
  if (ShowOffice(query)) return -1;
  window_.ShowMessage(sjis::FromUtf8(texts::kReadingNotFound));
  state_.RecordNumber = 0;
  ClearRecordPanel();
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetEnabled(Control::kButton4, false);
  window_.SetFocus(Control::kEdit1);
  return -1;
}

bool Viewer::ShowOffice(const ReadingQuery& query) {
  if (query.search_field != format::kPostalCode) return false;
  char digits[8];
  const std::string_view first(state_.FirstTerm, static_cast<std::size_t>(state_.FirstTermLength));
  const std::string_view second(state_.SecondTerm,
                                static_cast<std::size_t>(state_.SecondTermLength));
  if (PostalCodeDigits(first, state_.TwoTerms == 1 ? second : std::string_view(), digits) != 7) {
    return false;
  }
  const std::optional<ViewerWindow::Office> office = window_.FindOffice(digits);
  if (!office) return false;
  // Shown as a record is, quoted, the name where the town stands and the
  // street part where the record position stands; no record is on the panel.
  ClearRecordPanel();
  state_.RecordNumber = 0;
  const std::string code(digits, 7);
  auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
  window_.SetCaption(Control::kLabel6, "\"" + code.substr(0, 3) + "-" + code.substr(3) + "\"");
  window_.SetCaption(Control::kLabel7, quoted(office->prefecture));
  window_.SetCaption(Control::kLabel8, quoted(office->city));
  window_.SetCaption(Control::kLabel9, quoted(office->name));
  window_.SetCaption(Control::kLabel10, office->street);
  office_code_ = code;
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetEnabled(Control::kButton4, false);
  std::string message(texts::kOfficeCode);
  if (office->count > 1) {
    message += std::string(texts::kOfficeCountPrefix) + std::to_string(office->count) +
               std::string(texts::kOfficeCountSuffix);
  }
  window_.ShowMessage(sjis::FromUtf8(message));
  window_.SetFocus(Control::kEdit1);
  return true;
}

}  // namespace novark::viewer
