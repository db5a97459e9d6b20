// novark-cli run as a user runs it, for the tests of its commands: the
// program named by NOVARK_CLI in a child process, its stdout and stderr
// caught in files, its exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
// so no record file of the user running the tests is found).
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& dir = "",
                     const std::string& xdg_data_home = testing::TestDirectory() +
                                                        "/no-data-home") {
  const std::string out_path = testing::TestDirectory() + "/stdout";
  const std::string err_path = testing::TestDirectory() + "/stderr";
  const pid_t pid = ::fork();
  if (pid == 0) {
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

}  // namespace novark::cli
