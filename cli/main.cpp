// novark-cli: convert the postal-code list, find a record by its reading,
// list a prefecture's records by kanji and show the areas of a postal code,
// all from a terminal. The commands declare themselves (commands.h); main
// picks one by its name and sees to the standard streams.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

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
  using novark::cli::Commands;
  if (argc < 2) {
    std::fputs(novark::cli::ProgramUsage(Commands()).c_str(), stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "-h") {
    std::fputs(novark::cli::ProgramUsage(Commands()).c_str(), stdout);
    return 0;
  }
  const novark::cli::Command* command = novark::cli::FindCommand(name);
  if (command == nullptr) {
    std::fprintf(stderr, "novark-cli: 不明なコマンド '%s'\n%s", name.c_str(),
                 novark::cli::ProgramUsage(Commands()).c_str());
    return 2;
  }
  return novark::cli::RunCommand(*command, novark::cli::Args(argv + 2, argv + argc));
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  return CheckStdout(Run(argc, argv));
}
