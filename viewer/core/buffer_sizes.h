// The sizes of the viewer's fixed buffers: the line buffer and its read
// limit, the field copies a search compares and the search terms.
#pragma once

#include <cstddef>

#include "format/record_format.h"

namespace novark::viewer {

// A record line the converter can write (at most 2047 bytes), its LF and a
// NUL fit one read, so every such line is one record.
inline constexpr std::size_t kLineReadLimit = format::kMaxRecordLineLength + 2;
inline constexpr std::size_t kLineBufferSize = kLineReadLimit + 1;
// A field value as a search compares it: at most 127 bytes and a NUL.
inline constexpr std::size_t kFieldCopySize = 128;
// A search term: at most 511 bytes and a NUL.
inline constexpr std::size_t kTermSize = 512;

}  // namespace novark::viewer
