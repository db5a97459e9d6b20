// novark-cli: convert the postal-code list, find a record by its reading, and
// list a prefecture's records by kanji, all from a terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

constexpr const char* kUsage =
    "使い方:\n"
    "  novark-cli convert [INPUT [OUTPUT]]\n"
    "      KEN_ALL.CSV (既定) をローマ字レコードファイル NOVARK2.CSV (既定) に変換する\n"
    "  novark-cli find --mode romaji|kana --field prefecture|city|town|postal\n"
    "                  [--next N | --previous N] [--json] [--data FILE] TEXT\n"
    "      読みの前方一致で最初のレコードを探し、N件進めて/戻して表示する\n"
    "  novark-cli find --record R [--next N | --previous N] [--json] [--data FILE]\n"
    "      R番目のレコードから、N件進めて/戻して表示する\n"
    "  novark-cli list --prefecture NAME [--json] [--data FILE] TEXT\n"
    "      都道府県内で市区町村名か町域名に TEXT を含むレコードを一覧する\n"
    "  novark-cli code [--json] [--data FILE] POSTAL\n"
    "      郵便番号のすべての町域を、分割された町域をつないでローマ字住所とともに表示する\n"
    "  --json: 1件ごとに1行のJSONで出力する (find, list, code)\n";

// A standard stream the caller closed is taken by something read-only, so that
// no file opened later lands on it and every write to it fails, as it should.
void HoldClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      int held = ::open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) ::close(held);  // cannot happen: the lowest number is free
    }
  }
}

// What reached stdout is all there, or the exit status says otherwise.
int CheckStdout(int status) {
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return status;
  int error = errno;
  std::fprintf(stderr, "novark-cli: 標準出力に書き込めません (%s)\n", std::strerror(error));
  return status != 0 ? status : 1;
}

int Run(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  novark::cli::Args args(argv + 2, argv + argc);
  std::string command = argv[1];
  if (command == "convert") return novark::cli::RunConvert(args);
  if (command == "find") return novark::cli::RunFind(args);
  if (command == "list") return novark::cli::RunList(args);
  if (command == "code") return novark::cli::RunCode(args);
  std::fprintf(stderr, "novark-cli: 不明なコマンド '%s'\n%s", command.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  return CheckStdout(Run(argc, argv));
}
