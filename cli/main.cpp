// novark-cli: convert the postal-code list, find a record by its reading,
// list a prefecture's records by kanji and show the areas of a postal code,
// all from a terminal. The commands declare themselves (commands.h); main
// picks one by its name and sees to the standard streams.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

// Whether stdout is a pipe or socket whose reader has gone: `novark-cli list
// … | head -1` once head has read its line.
bool StdoutReaderGone() {
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &st) != 0 || !(S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    return false;
  }
  pollfd fd{STDOUT_FILENO, POLLOUT, 0};
  return ::poll(&fd, 1, 0) == 1 && (fd.revents & (POLLERR | POLLHUP)) != 0;
}

// What reached stdout is all there, or the exit status says otherwise. A
// reader that closed the pipe on purpose wanted no more: that ends quietly
// with the command's own status.
int CheckStdout(int status) {
  bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return status;
  int error = errno;
  if (StdoutReaderGone()) return status;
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
  // A write to a pipe whose reader has gone fails with EPIPE instead of
  // killing the process, so a conversion runs to its end and CheckStdout
  // decides the status.
  std::signal(SIGPIPE, SIG_IGN);
  return CheckStdout(Run(argc, argv));
}
