#pragma once
// revevora-cli run as a separate program, the way a batch script runs it, in a
// folder of the test's own: its exit status, standard output and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test {

// A CSV line or a whole output cut at every separator, empty fields kept.
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0, at;
  while ((at = text.find(separator, start)) != std::string::npos) {
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  parts.push_back(text.substr(start));
  return parts;
}


inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct CliResult {
  int status = -1;
  std::string out, err;
};

class CliFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    folder = std::filesystem::temp_directory_path() /
             ("revevora-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // A file of the folder, quoted for the shell.
  std::string In(const std::string& name) const { return "'" + (folder / name).string() + "'"; }

  // Through the shell: `arguments` as a command line would give them, after the
  // variable assignments of `environment` ("NAME='value' ").
  CliResult Run(const std::string& arguments, const std::string& environment = {}) const {
    const std::string command = environment + "'" REVEVORA_PROGRAM_DIR "/revevora-cli' " +
                                arguments + " >'" + (folder / "stdout").string() + "' 2>'" +
                                (folder / "stderr").string() + "'";
    return Collect(std::system(command.c_str()));
  }

  // With exactly these arguments, no shell between (names may hold quotes and
  // anything else a file name may).
  CliResult Exec(const std::vector<std::string>& arguments) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<std::string> copies = arguments;
      std::string program = REVEVORA_PROGRAM_DIR "/revevora-cli";
      std::vector<char*> argv{program.data()};
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (!std::freopen((folder / "stdout").c_str(), "w", stdout) ||
          !std::freopen((folder / "stderr").c_str(), "w", stderr))
        ::_exit(127);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return Collect(raw);
  }

  std::filesystem::path folder;

 private:
  CliResult Collect(int raw) const {
    CliResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(folder / "stdout");
    r.err = Slurp(folder / "stderr");
    return r;
  }
};

}  // namespace test
