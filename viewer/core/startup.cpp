#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(startup): FormCreate, FormClose, Button1Click.
bool Viewer::FormCreate(const std::string& data_path) { return DataFile.Open(data_path); }
void Viewer::FormClose() { DataFile.Close(); }
void Viewer::Button1Click() { window_.Close(); }

}  // namespace novark::viewer
