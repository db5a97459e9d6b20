// A ConversionWindow for tests: it keeps what a conversion run did to the
// window, in order, with the texts in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/sjis.h"
#include "converter/core/convert.h"

namespace novark::testing {

class RecordingConversionWindow final : public converter::ConversionWindow {
 public:
  void SetBusyCursor(bool busy) override { events.push_back(busy ? "busy" : "idle"); }
  void ShowMessage(std::string_view text) override {
    messages.push_back(sjis::ToUtf8(text));
    events.push_back("message:" + messages.back());
  }
  void SetStatusText(std::string_view text) override {
    status = sjis::ToUtf8(text);
    events.push_back("status:" + status);
  }

  std::vector<std::string> events;    // "busy", "idle", "message:…", "status:…"
  std::vector<std::string> messages;  // the message boxes' texts
  std::string status;                 // the last status text
};

}  // namespace novark::testing
