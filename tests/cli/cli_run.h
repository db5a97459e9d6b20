// novark-cli run as a user runs it, for the tests of its commands: the
// program named by NOVARK_CLI in a child process, its stdout and stderr
// caught in files (or stdout in a pipe whose reader stops early), its exit
// status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/record_files.h"

namespace novark::cli {

struct CliRun {
  int status = -1;  // the exit status; 128 + N for a process killed by signal N
  std::string out;
  std::string err;
};

// Runs novark-cli with the arguments, in `dir` when given, with
// `xdg_data_home` as XDG_DATA_HOME (by default a folder that does not exist,
// so no record file of the user running the tests is found), and with
// `input` on its standard input when given.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& dir = "",
                     const std::string& xdg_data_home = testing::TestDirectory() + "/no-data-home",
                     const std::optional<std::string>& input = std::nullopt) {
  const std::string out_path = testing::TestDirectory() + "/stdout";
  const std::string err_path = testing::TestDirectory() + "/stderr";
  const std::string in_path = input ? testing::WriteBytes(*input) : std::string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (input && !std::freopen(in_path.c_str(), "r", stdin)) ::_exit(127);
    if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
    ::setenv("XDG_DATA_HOME", xdg_data_home.c_str(), 1);
    if (!std::freopen(out_path.c_str(), "w", stdout) ||
        !std::freopen(err_path.c_str(), "w", stderr)) {
      ::_exit(127);
    }
    std::vector<char*> argv = {const_cast<char*>(NOVARK_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(NOVARK_CLI, argv.data());
    ::_exit(127);
  }
  CliRun run;
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.out = testing::ReadBytes(out_path);
  run.err = testing::ReadBytes(err_path);
  return run;
}

// Runs novark-cli with stdout into a pipe, as `novark-cli … | head -c N` does:
// the reader takes the first `read_bytes` bytes (out) and closes the pipe;
// with 0 it is closed before novark-cli starts. SIGPIPE is at its default, as
// a shell leaves it.
inline CliRun RunCliIntoClosedPipe(const std::vector<std::string>& args, std::size_t read_bytes) {
  const std::string err_path = testing::TestDirectory() + "/stderr";
  int fds[2];
  if (::pipe(fds) != 0) return {};
  if (read_bytes == 0) ::close(fds[0]);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    if (read_bytes != 0) ::close(fds[0]);
    if (::dup2(fds[1], STDOUT_FILENO) < 0 || !std::freopen(err_path.c_str(), "w", stderr)) {
      ::_exit(127);
    }
    ::close(fds[1]);
    std::vector<char*> argv = {const_cast<char*>(NOVARK_CLI)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(NOVARK_CLI, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  CliRun run;
  if (read_bytes != 0) {
    char buffer[4096];
    while (run.out.size() < read_bytes) {
      const ssize_t got =
          ::read(fds[0], buffer, std::min(sizeof buffer, read_bytes - run.out.size()));
      if (got <= 0) break;
      run.out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.err = testing::ReadBytes(err_path);
  return run;
}

}  // namespace novark::cli
