// libzip, loaded by the first archive read rather than by the program's
// start. libzip brings libcrypto and libbz2 with it, which cost every start
// of novark-cli a few milliseconds of the dynamic loader's time although
// most commands never read an archive; so the programs do not link it, and
// zip_entry.cpp calls it through the table below.
//
// ZipLibrary() loads the library (by the name the build found it under) and
// looks up every function once; later calls return the same table. When it
// does not load, it returns null and `problem` (if given) holds the loader's
// words. Thread-safe.
#pragma once

#include <zip.h>

#include <string>

namespace novark::converter {

// The functions zip_entry.cpp calls, each named once: zip_NAME is looked up
// as the member NAME.
// clang-format off
#define NOVARK_ZIP_FUNCTIONS(X)                                                  \
  X(compression_method_supported) X(discard) X(error_code_system)                \
  X(error_code_zip) X(error_fini) X(error_init) X(error_system_type) X(fclose)   \
  X(file_get_error) X(fopen_index) X(fread) X(get_error) X(get_name)             \
  X(get_num_entries) X(open_from_source) X(source_filep_create) X(source_free)   \
  X(stat_index) X(stat_init)
// clang-format on

struct ZipFunctions {
#define NOVARK_ZIP_MEMBER(name) decltype(&::zip_##name) name;
  NOVARK_ZIP_FUNCTIONS(NOVARK_ZIP_MEMBER)
#undef NOVARK_ZIP_MEMBER
};

const ZipFunctions* ZipLibrary(std::string* problem = nullptr);

}  // namespace novark::converter
