// One window that does nothing, for each window interface: for tests and
// helpers that drive a core whose window they do not look at.
#pragma once

#include <string>
#include <string_view>

#include "converter/core/convert.h"
#include "viewer/core/viewer_window.h"

namespace novark::testing {

// Every call is dropped, messages included, so a caller learns how a conversion went from what
// ConvertFile returns.
class NullConversionWindow final : public converter::ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

// Setters store nothing and queries give fixed answers: text passed to SetText does not come back
// from GetText, and a core that reads its input from the window finds it empty.
class NullViewerWindow final : public viewer::ViewerWindow {
 public:
  void SetCaption(viewer::Control, std::string_view) override {}
  std::string GetText(viewer::Control) override { return {}; }
  void SetText(viewer::Control, std::string_view) override {}
  void SetVisible(viewer::Control, bool) override {}
  void SetEnabled(viewer::Control, bool) override {}
  bool IsChecked(viewer::Control) override { return false; }
  void Clear(viewer::Control) override {}
  void AddComboItem(std::string_view) override {}
  // -1 means no such item, even for a text just passed to AddComboItem.
  int IndexOfComboItem(std::string_view) override { return -1; }
  std::string ComboItemText(int) override { return {}; }
  // No item is selected, whatever index SetComboItemIndex was given.
  int ComboItemIndex() override { return -1; }
  void SetComboItemIndex(int) override {}
  bool IsEdit1Modified() override { return false; }
  void SetFocus(viewer::Control) override {}
  void AddMemoLine(std::string_view) override {}
  void CopyMemoSelection() override {}
  // Closes nothing, so the object can still be called afterwards.
  void Close() override {}
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
};

}  // namespace novark::testing
