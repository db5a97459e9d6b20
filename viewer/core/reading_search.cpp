#include "viewer/core/viewer.h"

namespace novark::viewer {

// TODO(core): not yet written.
FieldSelection SelectFields(int, bool) { return {0, 0}; }
void Viewer::SplitSearchTerms(std::string_view) {}
std::int32_t Viewer::FindByReading(std::int32_t, std::int32_t) { return -1; }

}  // namespace novark::viewer
