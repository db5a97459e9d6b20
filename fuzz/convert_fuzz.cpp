// The whole conversion of an arbitrary input. Properties: a completed run
// ends with exactly one end mark and every record line walks back by its
// back-link to the line before it, down to line 1; a failed run writes no
// end mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "converter/core/convert.h"
#include "format/record_format.h"
#include "tests/support/memory_sink.h"

namespace {

class NullWindow final : public novark::converter::ConversionWindow {
 public:
  void SetBusyCursor(bool) override {}
  void ShowMessage(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace novark::converter;
  std::string out;
  TextReader reader(MemorySource(std::string(reinterpret_cast<const char*>(data), size)));
  TextWriter writer(std::make_unique<novark::testing::MemorySink>(&out));
  NullWindow window;
  ConversionOutcome outcome = ConvertFile(reader, writer, window);

  const std::string_view end_mark = "\x1A\x1A\x1A\x1A";
  std::string_view file(out);
  if (outcome.result != ConversionResult::kCompleted) {
    if (file.find(end_mark) != std::string_view::npos) std::abort();
    return 0;
  }
  if (file.size() < 4 || file.substr(file.size() - 4) != end_mark) std::abort();
  file.remove_suffix(4);
  if (file.find('\x1A') != std::string_view::npos) std::abort();

  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  while (pos < file.size()) {
    std::size_t end = file.find("\r\n", pos);
    if (end == std::string_view::npos) std::abort();  // every line ends in CR LF
    std::string_view line = file.substr(pos, end - pos);
    if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos ||
        line.size() > novark::format::kMaxRecordLineLength) {
      std::abort();
    }
    std::size_t comma = line.rfind(',');
    if (comma == std::string_view::npos) std::abort();
    std::size_t back_link = std::strtoul(std::string(line.substr(comma + 1)).c_str(), nullptr, 10);
    if (starts.empty() ? back_link != 0 : pos - back_link - 2 != starts.back()) std::abort();
    starts.push_back(pos);
    pos = end + 2;
  }
  if (static_cast<std::int64_t>(starts.size()) != outcome.records) std::abort();
  return 0;
}
