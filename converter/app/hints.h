// The next step, as novarkgen tells it below its status line: one hint for
// each state of the converter's session (converter_session.h). The hints are
// the form's own words, in UTF-8, and never reach the core.
#pragma once

#include <string_view>

#include "converter/core/converter_session.h"

namespace novark::converter::hints {

// kNeedsInput: the box holds a name, nothing is open yet.
inline constexpr std::string_view kOpenFirst =
    "ファイル名を確かめてEnterキーを\n押すと実行ボタンが使えます";
// kNameRefused: the name typed did not open (or was not the list).
inline constexpr std::string_view kFixTheName = "ファイル名を直してEnterキーを\n押してください";
// kOutputUnavailable: NOVARK2.CSV cannot be written in the working folder.
inline constexpr std::string_view kOutputUnavailable =
    "NOVARK2.CSVを作れません\n書き込めるフォルダで起動してください";
// kReady: an input is open and 実行 is enabled.
inline constexpr std::string_view kReady = "実行ボタンを押すと変換を始めます";
// kRunning: the run is under way.
inline constexpr std::string_view kRunning = "変換しています\nしばらくお待ちください";
// kFinished: a run has finished.
inline constexpr std::string_view kConvertAgain =
    "もう一度変換するときは\nEnterキーを押してください";
// kFinished, with the change line above it: the same in one line.
inline constexpr std::string_view kConvertAgainOneLine = "Enterキーでもう一度変換できます";
// kFailed: a run has failed.
inline constexpr std::string_view kRunFailed = "変換できませんでした\nEnterキーでやり直せます";

constexpr std::string_view ForState(ConverterState state) {
  switch (state) {
    case ConverterState::kNeedsInput:
      return kOpenFirst;
    case ConverterState::kNameRefused:
      return kFixTheName;
    case ConverterState::kOutputUnavailable:
      return kOutputUnavailable;
    case ConverterState::kReady:
      return kReady;
    case ConverterState::kRunning:
      return kRunning;
    case ConverterState::kFinished:
      return kConvertAgain;
    case ConverterState::kFailed:
      return kRunFailed;
  }
  return {};
}

}  // namespace novark::converter::hints
