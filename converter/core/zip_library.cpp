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
  loaded.ok = true;
#define NOVARK_ZIP_FIND(name) loaded.ok &= Find(handle, "zip_" #name, f.name, loaded.problem);
  NOVARK_ZIP_FUNCTIONS(NOVARK_ZIP_FIND)
#undef NOVARK_ZIP_FIND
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

}  // namespace novark::converter
