// The record file as novark-cli find and list open it, with the record
// cursor of the viewer's core and no window.
#pragma once

#include <string>
#include <string_view>

#include "viewer/core/record_cursor.h"

namespace novark::cli {

// Opens `data`; when it is empty, the file LocateDataFile finds (the working
// folder, the user's data folder, the packaged file), and a line on stderr
// names it unless it is the working folder's one file of that name. When it
// does not open, writes
// "novark-cli: FILE: novark2.csv File Open Error (<reason>)" to stderr and
// returns false. A file without its end mark is opened all the same, with a
// warning on stderr.
bool OpenRecordFile(viewer::RecordCursor& cursor, const std::string& data);

// Writes a message of the viewer (UTF-8) to stderr after "novark-cli: ",
// without its trailing line feeds.
void PrintMessage(std::string_view utf8);

}  // namespace novark::cli
