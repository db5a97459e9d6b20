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
// Every failure keeps its Status (the call, the file, errno): a write that
// finds the disk full, and Close's fsync, close and rename, each say which
// call failed and why; whatever fails before the rename removes the temporary
// file. Once the rename is done the record file is the new one: the folder is
// then synced so that the rename survives a power cut, and a failure of that
// last sync cannot take the new file back, so it is not reported.
//
// What stands at the record file's name is replaced, never followed: a
// symlink there is replaced by the new file and its target left alone.
// Refused before anything is created (OutputProblem):
//   kNotRegularFile  a named pipe, a device or a socket at the name
//   kIsInput         the name leads to the input itself (the same path, a
//                    hard link, a symlink to it: same device and inode)
//   kCannotCreate    a folder at the name, a folder in which no file can be
//                    created, or another user's file or symlink at the name
//                    in a sticky folder, which may not be replaced (status
//                    tells why)
#pragma once

#include <memory>
#include <string>

#include "common/file_io.h"
#include "common/file_status.h"
#include "converter/core/text_stream.h"

namespace novark::converter {

enum class OutputProblem { kNone, kCannotCreate, kNotRegularFile, kIsInput };

struct CreatedOutput {
  std::unique_ptr<ByteSink> sink;  // null when refused
  OutputProblem problem = OutputProblem::kNone;
  Status status;  // why the creation failed, when the system said why
};

// Checks the name and creates the temporary file beside it. `input` is the
// input's signature (only which file it is counts), or a default one when
// there is no input to refuse.
CreatedOutput CreateRecordFile(const std::string& path, const FileSignature& input);

// The same checks, and a temporary file created and removed again: whether a
// run could write the record file now. Nothing at the name is touched.
CreatedOutput CheckRecordFile(const std::string& path, const FileSignature& input);

// What the user is told of a problem (texts.h, UTF-8): kOutputOpenError,
// followed for kNotRegularFile by kOutputNotRegularFile; kInputIsOutput.
std::string OutputMessage(OutputProblem problem);

// The temporary name's start for a record file's path (".NOVARK2.CSV.tmp-"
// in the same folder), for tests and for anyone looking for leftovers.
std::string TemporaryPrefix(const std::string& path);

}  // namespace novark::converter
