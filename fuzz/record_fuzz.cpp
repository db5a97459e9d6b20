// ShowRecord and ParseRecordFields on any line the line reader can deliver
// (any bytes, NUL and CR included, at most the read limit). Properties:
//   - both scans stop at the line feed: ParseRecordFields returns its offset
//     (the line's length when it has none), and no field holds a line feed
//     but the one the display puts into a long town;
//   - every field is a run of the line's bytes before that line feed, cut
//     to its sub-buffer, NUL-terminated within it;
//   - CurrentLineLength is the line's length + 1 (its LF stands for CR LF),
//     and PreviousLineLength the back-link + 2 when the back-link is a plain
//     number;
//   - the panel shows the postal code with its hyphen, the prefecture, city
//     and town as stored, and the record position.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/sjis.h"
#include "fuzz/viewer_fuzz_support.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace {

using novark::fuzzing::Check;
using novark::viewer::Control;

// A field as stored: NUL-terminated within its buffer, and, but for the line
// break the display may insert, a run of `scanned` (the bytes before the LF).
template <std::size_t N>
void CheckField(const char (&field)[N], std::string_view scanned, bool display_break) {
  const void* nul = std::memchr(field, '\0', N);
  Check(nul != nullptr, "a field ends with a NUL within its buffer");
  std::string text(field, static_cast<const char*>(nul) - field);
  if (display_break && text.size() > 63 && text[63] == '\n') text.erase(63, 1);
  Check(text.find('\n') == std::string::npos, "no field holds the line feed");
  Check(scanned.find(text) != std::string_view::npos, "a field is a run of the line's bytes");
}

void CheckFields(const novark::viewer::FieldBuffer& b, std::string_view scanned, bool display) {
  CheckField(b.AreaCodeText, scanned, false);
  CheckField(b.PostalCodeText, scanned, false);
  CheckField(b.PrefectureText, scanned, false);
  CheckField(b.CityText, scanned, false);
  CheckField(b.TownText, scanned, display);
  CheckField(b.BackLinkText, scanned, false);
}

void CheckLengths(const novark::viewer::Viewer& v, std::size_t line_length) {
  Check(v.CurrentLineLength == static_cast<std::int32_t>(line_length) + 1,
        "CurrentLineLength is the line's length + 1");
  std::string_view back_link = v.FieldBuffer.BackLinkText;
  if (!back_link.empty() && back_link.size() <= 9 &&
      back_link.find_first_not_of("0123456789") == std::string_view::npos) {
    Check(v.PreviousLineLength == std::stoi(std::string(back_link)) + 2,
          "PreviousLineLength is the back-link + 2");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using novark::viewer::kLineReadLimit;
  static char line[kLineReadLimit];
  const std::size_t n = std::min(size, kLineReadLimit - 1);
  std::memcpy(line, data, n);
  line[n] = '\0';
  const std::size_t length = std::strlen(line);  // what the parsers see
  const std::string_view text(line, length);
  const std::size_t line_feed = std::min(text.find('\n'), length);
  const std::string_view scanned = text.substr(0, line_feed);

  novark::fuzzing::FuzzWindow window;
  novark::viewer::ViewerState start;
  start.RecordNumber = static_cast<std::int64_t>(size);
  novark::viewer::Viewer viewer(window, start);
  Check(viewer.ParseRecordFields(line) == static_cast<std::int32_t>(line_feed),
        "ParseRecordFields returns the offset of the line feed");
  CheckFields(viewer.FieldBuffer, scanned, false);
  CheckLengths(viewer, length);

  viewer.ShowRecord(line);
  CheckFields(viewer.FieldBuffer, scanned, true);
  CheckLengths(viewer, length);
  const novark::viewer::FieldBuffer& b = viewer.FieldBuffer;
  std::string postal = b.PostalCodeText;
  postal.insert(std::min<std::size_t>(postal.size(), 4), "-");
  Check(window.Caption(Control::kLabel6) == postal, "Label6 is the postal code with a hyphen");
  Check(window.Caption(Control::kLabel7) == b.PrefectureText, "Label7 is the prefecture");
  Check(window.Caption(Control::kLabel8) == b.CityText, "Label8 is the city");
  Check(window.Caption(Control::kLabel9) == b.TownText, "Label9 is the town");
  const std::string town = b.TownText;
  Check(town.size() < 64 || town[63] == '\n', "a long town breaks before its 64th byte");
  static const std::string position =
      novark::sjis::FromUtf8(novark::viewer::texts::kRecordPositionPrefix);
  Check(window.Caption(Control::kLabel10) == position + std::to_string(size),
        "Label10 is the record position");
  return 0;
}
