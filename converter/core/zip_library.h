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

struct ZipFunctions {
  decltype(&::zip_compression_method_supported) compression_method_supported;
  decltype(&::zip_discard) discard;
  decltype(&::zip_error_code_system) error_code_system;
  decltype(&::zip_error_code_zip) error_code_zip;
  decltype(&::zip_error_fini) error_fini;
  decltype(&::zip_error_init) error_init;
  decltype(&::zip_error_system_type) error_system_type;
  decltype(&::zip_fclose) fclose;
  decltype(&::zip_file_get_error) file_get_error;
  decltype(&::zip_fopen_index) fopen_index;
  decltype(&::zip_fread) fread;
  decltype(&::zip_get_error) get_error;
  decltype(&::zip_get_name) get_name;
  decltype(&::zip_get_num_entries) get_num_entries;
  decltype(&::zip_open_from_source) open_from_source;
  decltype(&::zip_source_filep_create) source_filep_create;
  decltype(&::zip_source_free) source_free;
  decltype(&::zip_stat_index) stat_index;
  decltype(&::zip_stat_init) stat_init;
};

const ZipFunctions* ZipLibrary(std::string* problem = nullptr);

// Whether this process has loaded libzip (for the tests of the above).
bool ZipLibraryLoaded();

}  // namespace novark::converter
