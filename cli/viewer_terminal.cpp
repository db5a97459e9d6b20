#include "cli/viewer_terminal.h"

#include <strings.h>

#include <cstring>

#include "common/sjis.h"
#include "viewer/core/data_file_location.h"

namespace novark::cli {

using viewer::Control;

void TerminalViewerWindow::SetCaption(Control control, std::string_view text) {
  captions_[control] = std::string(text);
}

std::string TerminalViewerWindow::GetText(Control control) {
  if (control == Control::kEdit1) return edit_text_;
  if (control == Control::kComboBox1) return combo_text_;
  return {};
}

void TerminalViewerWindow::SetText(Control control, std::string_view text) {
  if (control == Control::kEdit1) edit_text_ = text;
  if (control == Control::kComboBox1) combo_text_ = text;
}

void TerminalViewerWindow::Clear(Control control) {
  if (control == Control::kComboBox1) {
    combo_items_.clear();
    combo_text_.clear();
    combo_index_ = -1;
  }
}

int TerminalViewerWindow::IndexOfComboItem(std::string_view text) {
  for (std::size_t i = 0; i < combo_items_.size(); ++i) {
    const std::string& item = combo_items_[i];
    if (item.size() == text.size() && ::strncasecmp(item.data(), text.data(), item.size()) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string TerminalViewerWindow::ComboItemText(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= combo_items_.size()) return {};
  return combo_items_[static_cast<std::size_t>(index)];
}

void TerminalViewerWindow::AddMemoLine(std::string_view text) {
  std::string line = sjis::ToUtf8(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), memo_out_);
}

std::string TerminalViewerWindow::Caption(Control control) const {
  auto it = captions_.find(control);
  return it == captions_.end() ? std::string() : it->second;
}

namespace {

// Names the file LocateDataFile chose, unless it is the working folder's only
// one.
void PrintDataFileChoice(const viewer::DataFileLocation& location) {
  using viewer::DataFileSource;
  if (location.variants.size() > 1) {
    std::string names;
    for (const std::string& name : location.variants) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "novark-cli: %s\n",
                 (location.ambiguous ? "更新時刻の同じデータファイルが複数あります (" + names +
                                           "): " + location.path + " を使います"
                                     : "データファイルが複数あります (" + names +
                                           "): 最後に更新された " + location.path + " を使います")
                     .c_str());
  } else if (location.source == DataFileSource::kUserFolder ||
             location.source == DataFileSource::kPackaged) {
    std::fprintf(stderr, "novark-cli: データファイル %s を使います\n", location.path.c_str());
  }
}
}  // namespace

bool OpenDataFile(viewer::Viewer& viewer, TerminalViewerWindow& window, const std::string& data) {
  std::string path = data;
  if (path.empty()) {
    const viewer::DataFileLocation location =
        viewer::LocateDataFile(viewer::DefaultDataFileFolders());
    PrintDataFileChoice(location);
    path = location.path;
  }
  if (viewer.FormCreate(path)) return true;
  std::string message =
      window.messages().empty() ? std::string() : sjis::ToUtf8(window.messages().back());
  std::fprintf(stderr, "novark-cli: %s: %s (%s)\n", path.c_str(), message.c_str(),
               std::strerror(viewer.DataFile.error()));
  return false;
}

void PrintMessages(const TerminalViewerWindow& window, std::string_view fallback_utf8) {
  std::vector<std::string> lines;
  for (const std::string& message : window.messages()) lines.push_back(sjis::ToUtf8(message));
  if (lines.empty()) lines.emplace_back(fallback_utf8);
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "novark-cli: %s\n", line.c_str());
  }
}

void PrintUsageError(std::string_view command, std::string_view problem, std::string_view usage) {
  std::fprintf(stderr, "novark-cli %.*s: %.*s\n使い方: %.*s\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(problem.size()), problem.data(),
               static_cast<int>(usage.size()), usage.data());
}

}  // namespace novark::cli
