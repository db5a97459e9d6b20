// The converter's output: the record file, replaced only by a finished run.
//
// A run writes into a new file beside the record file, named
// ".NOVARK2.CSV.tmp-XXXXXX" (the record file's name after a dot, six random
// letters and digits at the end), created exclusively and never through a
// symlink, with the permissions any new file gets. Closing the sink syncs it
// to the disk, closes it and renames it over the record file, so the name
// leads either to the previous file or to the finished one, never to a part.
// Discarding it, or destroying it unclosed, removes it and leaves the record
// file as it was. A run killed half-way leaves only the temporary file, which
// nothing reads by the record file's name.
//
// What stands at the record file's name is replaced, never followed: a
// symlink there is replaced by the new file and its target left alone.
// Refused before anything is created (OutputProblem):
//   kNotRegularFile  a named pipe, a device or a socket at the name
//   kIsInput         the name leads to the input itself (the same path, a
//                    hard link, a symlink to it: same device and inode)
//   kCannotCreate    a folder at the name, a folder in which no file can be
//                    created, or another user's file or symlink at the name
//                    in a sticky folder, which may not be replaced (sys_error
//                    tells why)
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "converter/core/text_stream.h"

namespace novark::converter {

enum class OutputProblem { kNone, kCannotCreate, kNotRegularFile, kIsInput };

// Which file a name leads to (device and inode), to tell an output that is
// the input. known is false when there is none.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
};

struct CreatedOutput {
  std::unique_ptr<ByteSink> sink;  // null when refused
  OutputProblem problem = OutputProblem::kNone;
  int sys_error = 0;  // errno of a failed creation
};

// Checks the name and creates the temporary file beside it.
CreatedOutput CreateRecordFile(const std::string& path, const FileIdentity& input);

// The same checks, and a temporary file created and removed again: whether a
// run could write the record file now. Nothing at the name is touched.
CreatedOutput CheckRecordFile(const std::string& path, const FileIdentity& input);

// What the user is told of a problem (texts.h, UTF-8): kOutputOpenError,
// followed for kNotRegularFile by kOutputNotRegularFile; kInputIsOutput.
std::string OutputMessage(OutputProblem problem);

// The temporary name's start for a record file's path (".NOVARK2.CSV.tmp-"
// in the same folder), for tests and for anyone looking for leftovers.
std::string TemporaryPrefix(const std::string& path);

}  // namespace novark::converter
