// The search modes and the user's input: the three radio buttons switch
// between the romaji, kana and kanji modes; ComboBox1 chooses the field or the
// prefecture; Enter in Edit1 runs the reading search or the kanji listing; Up
// and Down step through the records; Button5 copies the selected result lines.
#include <array>
#include <string>
#include <string_view>

#include "common/sjis.h"
#include "viewer/core/prefecture_table.h"
#include "viewer/core/texts.h"
#include "viewer/core/viewer.h"

namespace novark::viewer {
namespace {

std::string Sjis(std::string_view utf8) {
  return sjis::FromUtf8(utf8);
}

std::string SearchCountCaption(std::int64_t count) {
  return Sjis(texts::kSearchCountPrefix) + std::to_string(count);
}

// The four search items of the reading modes, as Shift-JIS bytes.
const std::array<std::string, 4>& SearchItems() {
  static const std::array<std::string, 4> items = [] {
    std::array<std::string, 4> converted;
    for (std::size_t i = 0; i < converted.size(); ++i) converted[i] = Sjis(texts::kSearchItems[i]);
    return converted;
  }();
  return items;
}

// Replaces the items of ComboBox1 and selects the first one.
template <std::size_t N>
void FillComboBox(ViewerWindow& window, const std::array<std::string, N>& items) {
  window.Clear(Control::kComboBox1);
  for (const std::string& item : items) window.AddComboItem(item);
  window.SetComboItemIndex(0);
}

// What a switch to one of the two reading modes shows; they differ only in
// the hint and in the romaji note.
void ShowReadingMode(ViewerWindow& window, std::string_view hint, bool romaji_note) {
  window.SetCaption(Control::kLabel11, Sjis(hint));
  window.SetCaption(Control::kLabel1, Sjis(texts::kLabel1Reading));
  window.SetVisible(Control::kLabel13, false);
  window.SetVisible(Control::kLabel14, false);
  window.SetVisible(Control::kLabel15, romaji_note);
  window.SetVisible(Control::kMemo1, false);
  for (Control button : {Control::kButton2, Control::kButton3, Control::kButton4}) {
    window.SetVisible(button, true);
    window.SetEnabled(button, false);
  }
  window.SetVisible(Control::kButton5, false);
  FillComboBox(window, SearchItems());
}

}  // namespace

void Viewer::FormActivate() {
  window_.SetEnabled(Control::kButton2, false);
  window_.SetEnabled(Control::kButton3, false);
  window_.SetEnabled(Control::kButton4, false);
  if (window_.IsChecked(Control::kRadioButton3)) FillComboBox(window_, PrefectureTable());
  window_.SetCaption(Control::kLabel13, SearchCountCaption(state_.SearchCount));
  window_.SetFocus(Control::kEdit1);
}

void Viewer::RadioButton1Click() {
  ShowReadingMode(window_, texts::kLabel11Romaji, /*romaji_note=*/true);
  state_.ReadingMode = 1;
  window_.SetText(Control::kEdit1, "");
  window_.SetFocus(Control::kEdit1);
}

void Viewer::RadioButton2Click() {
  ShowReadingMode(window_, texts::kLabel11Kana, /*romaji_note=*/false);
  state_.ReadingMode = 1;
  window_.SetText(Control::kEdit1, "");
  window_.SetFocus(Control::kEdit1);
}

void Viewer::RadioButton3Click() {
  window_.SetCaption(Control::kLabel11, Sjis(texts::kLabel11Kanji));
  window_.SetCaption(Control::kLabel1, Sjis(texts::kLabel1Kanji));
  window_.SetVisible(Control::kLabel13, true);
  window_.SetVisible(Control::kLabel14, true);
  window_.SetVisible(Control::kLabel15, false);
  window_.Clear(Control::kMemo1);
  window_.SetVisible(Control::kMemo1, true);
  window_.SetVisible(Control::kButton2, false);
  window_.SetVisible(Control::kButton3, false);
  window_.SetVisible(Control::kButton4, false);
  window_.SetVisible(Control::kButton5, true);
  FillComboBox(window_, PrefectureTable());
  state_.ReadingMode = 0;
  window_.SetText(Control::kEdit1, "");
  window_.SetFocus(Control::kEdit1);
}

void Viewer::ComboBox1DropDown() {
  const std::string text = window_.GetText(Control::kComboBox1);
  if (text != " " && window_.IndexOfComboItem(text) < 0) window_.AddComboItem(text);
}

void Viewer::ComboBox1Click() {
  state_.PrefectureNameLength = 0;
  if (state_.ReadingMode == 0) {
    SeekPrefecture();
    return;
  }
  const bool romaji = window_.IsChecked(Control::kRadioButton1);
  if (!romaji && !window_.IsChecked(Control::kRadioButton2)) return;
  const int item = window_.ComboItemIndex();
  if (item < 0 || item >= static_cast<int>(texts::kSearchItems.size())) return;
  const FieldSelection fields = SelectFields(item, romaji);
  state_.SearchField = fields.search_field;
  if (fields.second_field != 0) state_.SecondField = fields.second_field;
}

void Viewer::ComboBox1Change() {
  window_.SetFocus(Control::kEdit1);
  window_.Clear(Control::kMemo1);
}

void Viewer::Edit1Change() {
  window_.Clear(Control::kMemo1);
  if (window_.IsEdit1Modified()) ComboBox1Click();
}

void Viewer::Edit1KeyDown(int key) {
  if (key == kKeyEnter) {
    const std::string text = window_.GetText(Control::kEdit1);
    if (!text.empty() && state_.SearchField != 0) {
      SplitSearchTerms(text);
      if (state_.ReadingMode == 1) {
        FindByReading(state_.SearchField, state_.SecondField);
      } else {
        // ListByKanji seeks again by itself when the file no longer stands
        // where the last seek left it, so a repeated Enter lists afresh.
        state_.SearchCount = ListByKanji();
        window_.SetCaption(Control::kLabel13, SearchCountCaption(state_.SearchCount));
      }
    }
  }
  window_.SetFocus(Control::kEdit1);
  if (state_.ReadingMode == 1) {
    if (key == kKeyUp) {
      Button2Click();
    } else if (key == kKeyDown) {
      Button3Click();
    }
  }
}

void Viewer::Button5Click() {
  window_.CopyMemoSelection();
  window_.SetFocus(Control::kEdit1);
}

}  // namespace novark::viewer
