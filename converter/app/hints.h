// The next step, as novarkgen tells it below its status line. The form picks
// the hint from whether 実行 is enabled and from what the last step did; the
// hints are the form's own words, in UTF-8, and never reach the core.
#pragma once

#include <string_view>

namespace novark::converter::hints {

// 実行 is enabled: an input is open.
inline constexpr std::string_view kReady = "実行ボタンを押すと変換を始めます";
// At start: the box holds a name, nothing is open yet.
inline constexpr std::string_view kOpenFirst =
    "ファイル名を確かめてEnterキーを\n押すと実行ボタンが使えます";
// The name typed did not open (or was not the list).
inline constexpr std::string_view kFixTheName = "ファイル名を直してEnterキーを\n押してください";
// A run has finished.
inline constexpr std::string_view kConvertAgain =
    "もう一度変換するときは\nEnterキーを押してください";
// A run has failed.
inline constexpr std::string_view kRunFailed = "変換できませんでした\nEnterキーでやり直せます";
// NOVARK2.CSV could not be created in the working folder.
inline constexpr std::string_view kOutputUnavailable =
    "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください";

}  // namespace novark::converter::hints
