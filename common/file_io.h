// The file layer: every open, read, write, sync, stat, rename, removal, dup
// and lock the programs make on a file goes through here. (Folders are made
// and listed with mkdir and readdir, outside it.)
//
// What a caller relies on:
//   - Every call returns a Status (file_status.h) that names the call, the
//     file and errno; nothing is thrown, and no failure is lost on the way.
//   - A call interrupted by a signal (EINTR) is made again. A short read at
//     an offset, or a short write, goes on where it stopped: this is the one
//     loop for read, pread and write in the programs.
//   - File owns its descriptor: it closes it when destroyed, and Close()
//     reports what close(2) said. A file whose bytes must not be lost is
//     synced and closed with Sync() and Close(), never just destroyed.
//
// Has a file changed? FileSignature is the one answer every part of the
// programs uses (the converter's input at the end of a run, the viewer's data
// file before each step, whether a name still leads to the file the viewer
// opened): the same file (device and inode), of the same size, last modified
// at the same nanosecond. A rename does not change a file; writing into it
// does, as does cutting it short.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/file_status.h"

namespace novark {

struct FileSignature {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileSignature Of(const struct stat& st) {
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  }
  // False for a signature never taken (a default one).
  bool known() const { return device != 0 || inode != 0; }
  bool SameFile(const FileSignature& other) const {
    return device == other.device && inode == other.inode;
  }
  // Unchanged: the same file, the same size, the same modification time.
  bool operator==(const FileSignature& other) const {
    return SameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
  }
};

class File {
 public:
  File() = default;
  // Takes over a descriptor already open on `path`.
  File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // open(2) of `path` with its flags and mode.
  static Status Open(const std::string& path, int flags, mode_t mode, File* file);
  // openat(2) of `name` in the folder `folder` has open; the file's path is
  // the folder's joined with the name.
  static Status OpenAt(const File& folder, const std::string& name, int flags, mode_t mode,
                       File* file);

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Up to n bytes from the file position; *got is the count, 0 at the end.
  Status Read(char* buf, std::size_t n, std::size_t* got);
  // n bytes at `offset`, or as many as the file holds there: *got is less
  // than n only at the end of the file. The file position stays.
  Status ReadAt(char* buf, std::size_t n, std::int64_t offset, std::size_t* got) const;
  // All n bytes at the file position; *written: how many went out before a
  // failure (n on success).
  Status Write(const char* buf, std::size_t n, std::size_t* written);
  Status Sync();
  // Asks the disk to start writing back `length` bytes from `offset`
  // (sync_file_range, SYNC_FILE_RANGE_WRITE); waits for nothing.
  Status StartWriteback(std::int64_t offset, std::int64_t length);
  Status Stat(struct stat* st) const;
  Status Signature(FileSignature* signature) const;
  // A second descriptor on the same open file, owned by the caller.
  Status Duplicate(int* copy) const;
  // flock(2) with `operation` (LOCK_EX | LOCK_NB ...); a lock held elsewhere
  // fails with EWOULDBLOCK.
  Status Lock(int operation);
  // Closes the descriptor; it is closed afterwards whatever the result.
  Status Close();
  // Gives up the descriptor without closing it.
  int Release();

 private:
  int fd_ = -1;
  std::string path_;
};

Status RenameFile(const std::string& from, const std::string& to);
Status RemoveFile(const std::string& path);
// stat(2) (symbolic links followed) and lstat(2) (not followed).
Status StatPath(const std::string& path, struct stat* st);
Status LstatPath(const std::string& path, struct stat* st);

}  // namespace novark
