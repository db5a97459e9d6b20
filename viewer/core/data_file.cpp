#include "viewer/core/data_file.h"

namespace novark::viewer {

// TODO(core): not yet written.
struct DataFile::Impl {};
DataFile::~DataFile() { Close(); }
bool DataFile::Open(const std::string&) { return false; }
void DataFile::Close() {}
bool DataFile::is_open() const { return impl_ != nullptr; }
void DataFile::Rewind() {}
std::size_t DataFile::ReadLine(char* buf, std::size_t) { buf[0] = '\0'; return 0; }
void DataFile::Seek(std::int64_t) {}
std::int64_t DataFile::Tell() const { return 0; }
std::string FindDataFile(const std::string& dir) { return dir + "/novark2.csv"; }

}  // namespace novark::viewer
