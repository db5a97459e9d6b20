#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(core): not yet written.
void Viewer::Button2Click() {}
void Viewer::Button3Click() {}
void Viewer::Button4Click() {}

}  // namespace novark::viewer
