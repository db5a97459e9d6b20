// What the viewer's fuzz targets share: a lean window that keeps what the
// viewer shows, a data file held in memory that the targets can rewrite in
// place, and a check that aborts with a note on stderr.
//
// The data file is a memfd: an ordinary file with no name on any disk, which
// the viewer opens by its /proc/self/fd path like any other. Each write
// empties it and writes it again in place, as a copy over it (cp) does, and
// gives it a modification time of its own, as any later write has.
#pragma once

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "viewer/core/viewer_window.h"

namespace novark::fuzzing {

class FuzzWindow final : public viewer::ViewerWindow {
 public:
  using Control = viewer::Control;

  void SetCaption(Control c, std::string_view text) override { captions[Index(c)] = text; }
  std::string GetText(Control c) override { return c == Control::kEdit1 ? edit_text : combo_text; }
  void SetText(Control c, std::string_view text) override {
    (c == Control::kEdit1 ? edit_text : combo_text) = text;
  }
  void SetVisible(Control, bool) override {}
  void SetEnabled(Control c, bool enabled) override { this->enabled[Index(c)] = enabled; }
  bool IsChecked(Control c) override { return c == checked; }
  void Clear(Control c) override {
    if (c == Control::kMemo1) memo.clear();
    if (c == Control::kComboBox1) {
      combo_items.clear();
      combo_text.clear();
      combo_index = -1;
    }
  }
  void AddComboItem(std::string_view text) override { combo_items.emplace_back(text); }
  int IndexOfComboItem(std::string_view text) override {
    for (std::size_t i = 0; i < combo_items.size(); ++i) {
      if (combo_items[i] == text) return static_cast<int>(i);
    }
    return -1;
  }
  std::string ComboItemText(int i) override {
    return i >= 0 && static_cast<std::size_t>(i) < combo_items.size() ? combo_items[i] : "";
  }
  int ComboItemIndex() override { return combo_index; }
  void SetComboItemIndex(int i) override { combo_index = i; }
  bool IsEdit1Modified() override { return false; }
  void SetFocus(Control) override {}
  void AddMemoLine(std::string_view text) override { memo.emplace_back(text); }
  void CopyMemoSelection() override {}
  void Close() override {}
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }

  const std::string& Caption(Control c) const { return captions[Index(c)]; }

  std::array<std::string, 32> captions;
  std::array<bool, 32> enabled{};
  std::string edit_text;
  std::string combo_text;
  std::vector<std::string> combo_items;
  int combo_index = -1;
  std::vector<std::string> memo;
  std::vector<std::string> messages;
  Control checked = Control::kRadioButton1;

 private:
  static std::size_t Index(Control c) { return static_cast<std::size_t>(c); }
};

// The file as an action of a script rewrites it in place, or nothing for an
// action that is no rewrite:
//   !  emptied (a new conversion has started)   =  written again, the same
//   #  written again without its first line     ~  cut to half its bytes
//   >  its first line added at its end (a conversion writing on)
// A file never grows beyond 64 KiB, however often it is added to.
inline std::optional<std::string> Rewritten(std::string_view now, char action) {
  const std::size_t first_line = now.empty() ? 0 : std::min(now.find('\n'), now.size() - 1) + 1;
  switch (action) {
    case '!':
      return std::string();
    case '=':
      return std::string(now);
    case '#':
      return std::string(now.substr(first_line));
    case '~':
      return std::string(now.substr(0, now.size() / 2));
    case '>':
      if (now.size() + first_line > 1 << 16) return std::string(now);
      return std::string(now) + std::string(now.substr(0, first_line));
    default:
      return std::nullopt;
  }
}

// A data file in memory, made once per process and written again per input.
class MemoryDataFile {
 public:
  MemoryDataFile() : fd_(::memfd_create("novark2.csv", MFD_CLOEXEC)) {
    Check(fd_ >= 0, "memfd_create");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryDataFile() { ::close(fd_); }

  const std::string& path() const { return path_; }
  const std::string& bytes() const { return bytes_; }

  // Empties the file and writes `bytes` into it, in place.
  void Write(std::string_view bytes) {
    bytes_.assign(bytes);
    Check(::ftruncate(fd_, 0) == 0, "ftruncate");
    std::size_t done = 0;
    while (done < bytes_.size()) {
      ssize_t n =
          ::pwrite(fd_, bytes_.data() + done, bytes_.size() - done, static_cast<off_t>(done));
      Check(n > 0, "pwrite");
      done += static_cast<std::size_t>(n);
    }
    const timespec times[2] = {{0, UTIME_OMIT}, {++clock_, 0}};
    Check(::futimens(fd_, times) == 0, "futimens");
  }

 private:
  int fd_;
  std::string path_;
  std::string bytes_;
  time_t clock_ = 1000000000;
};

}  // namespace novark::fuzzing
