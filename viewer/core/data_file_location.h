// Where the viewer finds its record file, and which one of several it opens.
//
// LocateDataFile looks in three folders, in this order, and takes the first
// that holds an entry named "novark2.csv" in any letter case:
//   1. the working folder (so a viewer run in a folder of its own keeps
//      using that folder's file),
//   2. the user's data folder, $XDG_DATA_HOME/novark (where novarkgen
//      started from the desktop menu writes its conversion),
//   3. the folder of the record file that comes with the package.
// In the user's folder and the packaged one an empty file counts as none:
// it holds no conversion and must not hide the packaged list. In the working
// folder an empty file is taken (the window opens on it): the user chose to
// run the viewer there.
// A folder that is empty in DataFileFolders is left out. When none holds
// one, the result names "novark2.csv" in the working folder, which then fails
// to open with the viewer's usual message.
//
// When the folder holds several such entries (novark2.csv and NOVARK2.CSV),
// the one modified last is taken. When the newest are modified at the same
// time, to the nanosecond, `ambiguous` says so, and the exact name
// "novark2.csv" is taken if it is among them, otherwise the first in byte
// order. Entries whose status cannot be read count as the oldest.
//
// Nothing here opens the file or prints anything; the callers do.
#pragma once

#include <string>
#include <vector>

namespace novark::viewer {

struct DataFileFolders {
  std::string working = ".";
  std::string user;      // $XDG_DATA_HOME/novark; may not exist
  std::string packaged;  // the folder of the packaged record file
};

enum class DataFileSource { kWorkingFolder, kUserFolder, kPackaged, kNone };

struct DataFileLocation {
  std::string path;  // folder joined with the entry's name
  DataFileSource source = DataFileSource::kNone;
  // Every entry of the chosen folder whose name matches, in byte order.
  std::vector<std::string> variants;
  // Several newest variants share one modification time.
  bool ambiguous = false;
};

DataFileLocation LocateDataFile(const DataFileFolders& folders);

// The folders as the programs use them: the working folder ".", the user's
// data folder from the environment (user_folders.h), and the packaged
// folder, found from the running program's own place: <bin>/../share/novark
// for a program installed in <prefix>/bin.
DataFileFolders DefaultDataFileFolders();

}  // namespace novark::viewer
