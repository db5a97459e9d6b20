#include "cli/terminal_text.h"

#include <cstdio>

namespace novark::cli {
namespace {

// The UTF-8 text with its control bytes written as \xHH.
std::string EscapeControlBytes(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void PrintDataLine(std::string_view utf8) {
  std::string text = EscapeControlBytes(utf8);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void PrintErrorLine(std::string_view utf8) {
  std::string text = EscapeControlBytes(utf8);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace novark::cli
