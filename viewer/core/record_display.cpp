#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(core): not yet written.
void Viewer::ShowRecord(const char*) {}
std::int32_t Viewer::ParseRecordFields(const char*) { return 0; }

}  // namespace novark::viewer
