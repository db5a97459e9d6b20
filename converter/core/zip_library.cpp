#include "converter/core/zip_library.h"

#include <dlfcn.h>

#include <mutex>

namespace novark::converter {
namespace {

struct Loaded {
  ZipFunctions functions{};
  bool ok = false;
  std::string problem;
};

template <typename F>
bool Find(void* handle, const char* name, F& function, std::string& problem) {
  function = reinterpret_cast<F>(::dlsym(handle, name));
  if (function == nullptr && problem.empty()) problem = std::string(name) + ": not found";
  return function != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // Kept for the rest of the process: its functions are in use until the end.
  void* handle = ::dlopen(NOVARK_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    loaded.problem = why != nullptr ? why : NOVARK_LIBZIP_SONAME;
    return loaded;
  }
  ZipFunctions& f = loaded.functions;
  std::string& p = loaded.problem;
  loaded.ok = Find(handle, "zip_compression_method_supported", f.compression_method_supported, p) &
              Find(handle, "zip_discard", f.discard, p) &
              Find(handle, "zip_error_code_system", f.error_code_system, p) &
              Find(handle, "zip_error_code_zip", f.error_code_zip, p) &
              Find(handle, "zip_error_fini", f.error_fini, p) &
              Find(handle, "zip_error_init", f.error_init, p) &
              Find(handle, "zip_error_system_type", f.error_system_type, p) &
              Find(handle, "zip_fclose", f.fclose, p) &
              Find(handle, "zip_file_get_error", f.file_get_error, p) &
              Find(handle, "zip_fopen_index", f.fopen_index, p) &
              Find(handle, "zip_fread", f.fread, p) &  //
              Find(handle, "zip_get_error", f.get_error, p) &
              Find(handle, "zip_get_name", f.get_name, p) &
              Find(handle, "zip_get_num_entries", f.get_num_entries, p) &
              Find(handle, "zip_open_from_source", f.open_from_source, p) &
              Find(handle, "zip_source_filep_create", f.source_filep_create, p) &
              Find(handle, "zip_source_free", f.source_free, p) &
              Find(handle, "zip_stat_index", f.stat_index, p) &
              Find(handle, "zip_stat_init", f.stat_init, p);
  return loaded;
}

std::once_flag once;
Loaded* loaded = nullptr;

}  // namespace

const ZipFunctions* ZipLibrary(std::string* problem) {
  std::call_once(once, [] { loaded = new Loaded(Load()); });
  if (!loaded->ok) {
    if (problem != nullptr) *problem = loaded->problem;
    return nullptr;
  }
  return &loaded->functions;
}

bool ZipLibraryLoaded() {
  return ::dlopen(NOVARK_LIBZIP_SONAME, RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

}  // namespace novark::converter
