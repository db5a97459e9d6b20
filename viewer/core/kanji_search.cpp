#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(core): not yet written.
void Viewer::SeekPrefecture() {}
std::int32_t Viewer::ListByKanji() { return 0; }

}  // namespace novark::viewer
