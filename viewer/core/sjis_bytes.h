// The byte helpers live in common/sjis_bytes.h; this header keeps their
// viewer-qualified names (novark::viewer::CharBoundary and so on) for code
// that still spells them so.
#pragma once

#include "common/sjis_bytes.h"

namespace novark::viewer {
using novark::CharBoundary;
using novark::EqualIgnoringCase;
using novark::FoldAsciiCase;
using novark::IsBlankOrControl;
using novark::IsLeadByte;
using novark::StartsWithIgnoringCase;
}  // namespace novark::viewer
