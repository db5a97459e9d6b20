// Text-mode streams, as the converter's input and output need them.
//
// Linux has no text mode, so these two types do its conversions:
//   - TextReader drops every CR byte and ends the input at the first 0x1A;
//     ReadLine reads like fgets: up to a limit, stopping after an LF.
//   - TextWriter stores every LF as CR LF.
// Both sit on a byte source or sink, so tests can hand them memory or a sink
// that fails on demand; files are the usual case.
//
// Neither type throws. A failed read or write is remembered (failed()) and
// reported by the next call that can report it, with its reason (status()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/file_status.h"
#include "converter/core/read_status.h"

namespace novark::converter {

// Where a TextReader's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to n bytes into buf; *got is the count, 0 at the end. A failed
  // read delivers nothing and says why; so does every read after it.
  virtual ReadStatus Read(char* buf, std::size_t n, std::size_t* got) = 0;
  // Reads on to the end and tells whether the bytes are damaged where they
  // are stored (a ZIP archive's CRC or inflate error): what looked like a
  // fault of the text may be damage of the archive. False for plain files.
  virtual bool Damaged() { return false; }
};

// Where a TextWriter's bytes go.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all n bytes, or fails; *written: how many reached the sink before
  // the failure (n on success).
  virtual Status Write(const char* buf, std::size_t n, std::size_t* written) = 0;
  // Makes the bytes written durable and releases the sink. A failure (a full
  // disk shows here on some file systems) says which call failed and why.
  virtual Status Close() = 0;
  // Gives up the bytes written, where the sink can: a sink that replaces a
  // file only when closed leaves that file as it was. Others just close.
  virtual void Discard() { (void)Close(); }
};

// A file by name, opened read-only. Open fails for a missing or unreadable
// file and for an empty name (*status then says why); a directory opens, and
// its first read fails.
std::unique_ptr<ByteSource> OpenFileSource(const std::string& path, Status* status = nullptr);
// A file already open for reading, read from where it stands. The source owns
// it. A regular file's signature (FileSignature) is taken now; when the file
// has reached its end changed (it was rewritten or cut short meanwhile) the
// last read fails with kChanged.
std::unique_ptr<ByteSource> FileDescriptorSource(File file);
// A file by name, created or emptied, opened write-only.
std::unique_ptr<ByteSink> OpenFileSink(const std::string& path, Status* status = nullptr);
// Bytes held in memory (tests, and inputs unpacked before conversion).
std::unique_ptr<ByteSource> MemorySource(std::string bytes);

class TextReader {
 public:
  TextReader() = default;
  explicit TextReader(std::unique_ptr<ByteSource> source) : source_(std::move(source)) {}

  bool is_open() const { return source_ != nullptr; }
  // Reads one line like fgets(buf, limit): at most limit - 1 bytes, stopping
  // after the first LF, then a NUL. CR bytes are dropped before they count.
  // Returns the number of bytes stored (0 at the end of the input or after a
  // read error; failed() tells the two apart). limit must be at least 2.
  std::size_t ReadLine(char* buf, std::size_t limit);
  // True once a read of the underlying source has failed, and why.
  bool failed() const { return failed_; }
  const ReadStatus& status() const { return status_; }
  // ByteSource::Damaged of the source.
  bool SourceDamaged() { return source_ && source_->Damaged(); }
  // Bytes taken from the source so far, CR and all (for progress).
  std::uint64_t bytes_consumed() const { return consumed_; }
  void Close() { source_.reset(); }

 private:
  bool Fill();

  std::unique_ptr<ByteSource> source_;
  static constexpr std::size_t kBufferSize = 1 << 16;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;  // end of source or a 0x1A byte seen
  bool failed_ = false;
  ReadStatus status_;
  std::uint64_t consumed_ = 0;
};

class TextWriter {
 public:
  TextWriter() = default;
  explicit TextWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) {}
  ~TextWriter();
  TextWriter(TextWriter&&) = default;
  TextWriter& operator=(TextWriter&&);

  bool is_open() const { return sink_ != nullptr; }
  // Writes the bytes, each LF stored as CR LF. Returns false when this or an
  // earlier write has failed. Writes are buffered: a failure of the device is
  // seen when the buffer goes out, so it may be reported by a later call.
  bool Write(std::string_view bytes);
  bool WriteByte(char byte) { return Write(std::string_view(&byte, 1)); }
  // Hands the buffered bytes to the sink. Returns false when this or an
  // earlier write has failed.
  bool Flush();
  // Flushes and closes. Returns false when any write, the flush or the close
  // failed. When a write failed, the sink is given up (Discard), never closed:
  // a record file is replaced only by a writer whose every byte went out.
  // Safe to call twice.
  bool Close();
  // Drops what is buffered and gives up the output (ByteSink::Discard). A
  // writer destroyed while still open does this.
  void Discard();
  bool failed() const { return failed_; }
  // Why the first failure happened: the sink's write or close.
  const Status& status() const { return status_; }
  // Line ends that reached the sink in full: after a failure, the failing
  // line is number complete_lines() + 1.
  std::uint64_t complete_lines() const { return complete_lines_; }

 private:
  std::unique_ptr<ByteSink> sink_;
  static constexpr std::size_t kBufferSize = 1 << 16;
  std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  std::size_t used_ = 0;
  std::uint64_t buffered_lines_ = 0;
  std::uint64_t complete_lines_ = 0;
  bool failed_ = false;
  Status status_;
};

}  // namespace novark::converter
