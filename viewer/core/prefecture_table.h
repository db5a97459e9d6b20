// PrefectureTable: the 47 prefecture names of the kanji mode, in the order
// ComboBox1 lists them ("北海道" first, "沖縄県" last), as Shift-JIS bytes.
// The index of a name is its item index in ComboBox1.
#pragma once

#include <array>
#include <string>

namespace novark::viewer {

inline constexpr int kPrefectureCount = 47;

const std::array<std::string, kPrefectureCount>& PrefectureTable();

}  // namespace novark::viewer
