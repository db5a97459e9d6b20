// The viewer's core at a terminal: the window novark-cli find and list give
// it, and the start-up they share.
//
// TerminalViewerWindow keeps what the viewer shows (captions, ComboBox1's
// items and selection, Edit1's text, the messages), all as Shift-JIS bytes,
// and writes each line added to Memo1 to its stream as UTF-8 at once, so a
// long listing is never held in memory. It raises no events: the commands
// call the viewer's handlers themselves.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/viewer.h"
#include "viewer/core/viewer_window.h"

namespace novark::cli {

class TerminalViewerWindow final : public viewer::ViewerWindow {
 public:
  explicit TerminalViewerWindow(std::FILE* memo_out) : memo_out_(memo_out) {}

  void SetCaption(viewer::Control control, std::string_view text) override;
  std::string GetText(viewer::Control control) override;
  void SetText(viewer::Control control, std::string_view text) override;
  void SetVisible(viewer::Control, bool) override {}
  void SetEnabled(viewer::Control, bool) override {}
  bool IsChecked(viewer::Control) override { return false; }
  void Clear(viewer::Control control) override;
  void AddComboItem(std::string_view text) override { combo_items_.emplace_back(text); }
  int IndexOfComboItem(std::string_view text) override;
  std::string ComboItemText(int index) override;
  int ComboItemIndex() override { return combo_index_; }
  void SetComboItemIndex(int index) override { combo_index_ = index; }
  bool IsEdit1Modified() override { return false; }
  void SetFocus(viewer::Control) override {}
  void AddMemoLine(std::string_view text) override;
  void CopyMemoSelection() override {}
  void Close() override {}
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages_.emplace_back(text); }

  // A caption as the viewer set it (Shift-JIS); empty if never set.
  std::string Caption(viewer::Control control) const;
  // The messages shown so far, in Shift-JIS, oldest first.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::FILE* memo_out_;
  std::map<viewer::Control, std::string> captions_;
  std::string edit_text_;
  std::vector<std::string> combo_items_;
  std::string combo_text_;
  int combo_index_ = -1;
  std::vector<std::string> messages_;
};

// Runs FormCreate on `data`. When it is empty, the file LocateDataFile finds
// (the working folder, the user's data folder, the packaged file), and a line
// on stderr names it unless it is the working folder's one file of that name.
// When the file does not open, writes "novark-cli: FILE: <message>
// (<reason>)" to stderr and returns false.
bool OpenDataFile(viewer::Viewer& viewer, TerminalViewerWindow& window, const std::string& data);

// Writes the window's messages to stderr as UTF-8, each after "novark-cli: ";
// `fallback` when the viewer showed none.
void PrintMessages(const TerminalViewerWindow& window, std::string_view fallback_utf8);

// Writes a usage error of a subcommand to stderr.
void PrintUsageError(std::string_view command, std::string_view problem, std::string_view usage);

}  // namespace novark::cli
