// ShowRecord and ParseRecordFields on a line given as text, and the record
// panel. The parsers themselves are in record_fields.h.
#include <cstring>

#include "format/record_line.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

// The bytes the line before takes on disk, by the back-link the parser stored
// (the one range rule of format/record_line.h).
std::int64_t BackLinkLength(const FieldBuffer& fields) {
  return format::BackLinkBytes(fields.BackLinkText);
}

}  // namespace

void Viewer::ShowRecord(const char* line) {
  ScanPlainFields(line, state_.FieldBuffer);
  state_.CurrentLineLength = static_cast<std::int64_t>(std::strlen(line)) + 1;
  state_.PreviousLineLength = BackLinkLength(state_.FieldBuffer);
  ShowOnPanel(line);
}

std::int32_t Viewer::ParseRecordFields(const char* line) {
  const std::int32_t count = ScanQuotedFields(line, state_.FieldBuffer);
  state_.CurrentLineLength = static_cast<std::int64_t>(std::strlen(line)) + 1;
  state_.PreviousLineLength = BackLinkLength(state_.FieldBuffer);
  return count;
}

void Viewer::ShowCursorRecord() {
  state_.RecordNumber = cursor_.record();
  ScanPlainFields(cursor_.line_buffer(), state_.FieldBuffer);
  // A line cut to the buffer keeps its back-link in the part that was cut.
  if (cursor_.line_cut()) std::strcpy(state_.FieldBuffer.BackLinkText, cursor_.last_field());
  // The line as it stands on disk, which is what a step back must cover even
  // when it was cut or had no line end.
  state_.CurrentLineLength = cursor_.current_line_length();
  state_.PreviousLineLength = BackLinkLength(state_.FieldBuffer);
  ShowOnPanel(cursor_.line_buffer());
}

void Viewer::ShowOnPanel(const char* line) {
  std::size_t length = ::strnlen(line, sizeof panel_line_);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) --length;
  std::memcpy(panel_line_, line, length);
  panel_line_length_ = length;
  panel_record_ = state_.RecordNumber;
  panel_shown_ = true;
  office_code_.clear();

  const ShownRecord shown = ShowFields(state_.FieldBuffer, state_.RecordNumber);
  window_.SetCaption(Control::kLabel6, shown.postal_code);
  window_.SetCaption(Control::kLabel7, shown.prefecture);
  window_.SetCaption(Control::kLabel8, shown.city);
  window_.SetCaption(Control::kLabel9, shown.town);
  window_.SetCaption(Control::kLabel10, shown.position);
}

void Viewer::ClearRecordPanel() {
  panel_shown_ = false;
  office_code_.clear();
  for (Control label : {Control::kLabel6, Control::kLabel7, Control::kLabel8, Control::kLabel9,
                        Control::kLabel10}) {
    window_.SetCaption(label, "");
  }
}

std::optional<std::string> Viewer::OfficeOnPanel() const {
  if (office_code_.empty()) return std::nullopt;
  return office_code_;
}

std::optional<Viewer::PanelRecord> Viewer::RecordOnPanel() const {
  if (!panel_shown_) return std::nullopt;
  return PanelRecord{std::string_view(panel_line_, panel_line_length_), panel_record_};
}

}  // namespace novark::viewer
