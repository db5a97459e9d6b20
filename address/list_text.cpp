#include "address/list_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace novark::address {
namespace {

constexpr char kEndOfText = '\x1A';

// Bytes at the start of both that are the same.
std::size_t SameBytes(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  constexpr std::size_t kStretch = 256;
  std::size_t at = 0;
  while (at + kStretch <= n && std::memcmp(a.data() + at, b.data() + at, kStretch) == 0) {
    at += kStretch;
  }
  while (at < n && a[at] == b[at]) ++at;
  return at;
}

}  // namespace

ListText ListText::OfFile(const File& file) {
  ListText text;
  text.file_ = &file;
  struct stat st {};
  if (Status status = file.Stat(&st); !status.ok()) {
    text.status_ = std::move(status);
    return text;
  }
  text.signature_ = FileSignature::Of(st);
  text.file_size_ = static_cast<std::uint64_t>(st.st_size);
  text.end_ = static_cast<std::size_t>(text.file_size_);
  return text;
}

bool ListText::Changed() const {
  if (file_ == nullptr) return false;
  struct stat st {};
  return !file_->Stat(&st).ok() || !(FileSignature::Of(st) == signature_);
}

ListText ListText::OfBytes(std::string_view bytes) {
  ListText text;
  text.memory_ = bytes.substr(0, bytes.find(kEndOfText));
  text.end_ = text.memory_.size();
  return text;
}

const ListText::Kept* ListText::Block(std::size_t index) {
  for (Kept& kept : kept_) {
    if (kept.index == index && kept.data) {
      kept.used = ++clock_;
      return &kept;
    }
  }
  Kept& slot = *std::min_element(kept_.begin(), kept_.end(),
                                 [](const Kept& a, const Kept& b) { return a.used < b.used; });
  if (!slot.data) slot.data = std::make_unique_for_overwrite<char[]>(kBlockSize);
  slot.index = static_cast<std::size_t>(-1);
  const std::uint64_t start = static_cast<std::uint64_t>(index) * kBlockSize;
  std::size_t got = 0;
  if (Status status =
          file_->ReadAt(slot.data.get(), kBlockSize, static_cast<std::int64_t>(start), &got);
      !status.ok()) {
    status_ = std::move(status);
    end_ = std::min<std::size_t>(end_, static_cast<std::size_t>(start));
    return nullptr;
  }
  if (start + got < file_size_ && got < kBlockSize) {
    // Cut short since it was opened: the text ends here.
    end_ = std::min<std::size_t>(end_, static_cast<std::size_t>(start + got));
  }
  if (const void* mark = std::memchr(slot.data.get(), kEndOfText, got)) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(mark) - slot.data.get());
    end_ = std::min<std::size_t>(end_, static_cast<std::size_t>(start) + at);
  }
  slot.index = index;
  slot.bytes = got;
  slot.used = ++clock_;
  return &slot;
}

std::string_view ListText::From(std::size_t at) {
  if (at >= end_) return {};
  if (file_ == nullptr) return memory_.substr(at);
  const std::size_t index = at / kBlockSize;
  const Kept* block = Block(index);
  if (block == nullptr) return {};
  const std::size_t start = index * kBlockSize;
  // The end may have come nearer with the block just read.
  const std::size_t stop = std::min(start + block->bytes, end_);
  if (at >= stop) return {};
  return std::string_view(block->data.get() + (at - start), stop - at);
}

std::string_view ListText::Before(std::size_t at) {
  if (at == 0) return {};
  if (file_ == nullptr) return memory_.substr(0, at);
  const std::size_t index = (at - 1) / kBlockSize;
  const Kept* block = Block(index);
  if (block == nullptr) return {};
  const std::size_t start = index * kBlockSize;
  return std::string_view(block->data.get(), std::min(at - start, block->bytes));
}

std::string_view ListText::Line(std::size_t at, std::string& scratch) {
  std::string_view line;
  std::string_view piece = From(at);
  const std::size_t lf = piece.find('\n');
  if (lf != std::string_view::npos) {
    line = piece.substr(0, lf);
  } else {
    scratch.assign(piece);
    for (std::size_t pos = at + piece.size();;) {
      piece = From(pos);
      if (piece.empty()) break;
      const std::size_t end = piece.find('\n');
      scratch.append(piece.substr(0, end));
      if (end != std::string_view::npos) break;
      pos += piece.size();
    }
    line = scratch;
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t ListText::NextLine(std::size_t at) {
  for (std::size_t pos = at;;) {
    const std::string_view piece = From(pos);
    if (piece.empty()) return end_;
    const std::size_t lf = piece.find('\n');
    if (lf != std::string_view::npos) return pos + lf + 1;
    pos += piece.size();
  }
}

std::size_t ListText::PreviousLine(std::size_t at) {
  // The line before ends at at - 1 (its LF, or the text's end); it starts
  // after the last LF before that.
  for (std::size_t pos = at - 1; pos > 0;) {
    const std::string_view piece = Before(pos);
    if (piece.empty()) return 0;
    const std::size_t lf = piece.rfind('\n');
    if (lf != std::string_view::npos) return pos - piece.size() + lf + 1;
    pos -= piece.size();
  }
  return 0;
}

std::size_t ListText::CommonLength(std::size_t at, ListText& other, std::size_t other_at) {
  std::size_t total = 0;
  for (;;) {
    const std::string_view mine = From(at + total);
    const std::string_view theirs = other.From(other_at + total);
    if (mine.empty() || theirs.empty()) return total;
    const std::size_t same = SameBytes(mine, theirs);
    total += same;
    if (same < std::min(mine.size(), theirs.size())) return total;
  }
}

}  // namespace novark::address
