// Replacing a file whole: what is left after a refused or failed save, the
// permission bits, and names planted in the folder.
#include "platform/FileReplace.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <algorithm>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace revevora;

namespace {

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("revevora-replace-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static unsigned Mode(const fs::path& file) {
#ifdef _WIN32
    // Windows keeps only the read-only attribute, shown as 0444 or 0666.
    return static_cast<unsigned>(fs::symlink_status(file).permissions() & fs::perms::mask);
#else
    struct stat st{};
    ::lstat(file.c_str(), &st);
    return st.st_mode & 07777;
#endif
  }
  // Everything in the folder but the named files: partial files left behind.
  std::vector<std::string> Others(std::initializer_list<std::string> known) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const auto text = entry.path().filename().u8string();
      const std::string name(text.begin(), text.end());
      if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
    }
    return found;
  }
  fs::path folder_;
};

TEST_F(FileReplaceTest, NewFileGetsContentAndUsualBits) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits and umask";
#else
  const mode_t mask = ::umask(022);
  ReplaceFileContents(folder_ / "yeni.txt", "1 2 3\r\n");
  ::umask(mask);
  EXPECT_EQ(Read(folder_ / "yeni.txt"), "1 2 3\r\n");
  EXPECT_EQ(Mode(folder_ / "yeni.txt"), 0644u);
  EXPECT_TRUE(Others({"yeni.txt"}).empty());
#endif
}

TEST_F(FileReplaceTest, ReplacedFileKeepsItsPermissionBits) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits";
#endif
  for (const unsigned mode : {0600u, 0640u, 0664u, 0200u}) {
    const fs::path target = folder_ / "eski.txt";
    Write(target, "eski");
    fs::permissions(target, static_cast<fs::perms>(mode));
    ReplaceFileContents(target, "yeni");
    EXPECT_EQ(Read(target), "yeni") << std::oct << mode;
    EXPECT_EQ(Mode(target), mode) << std::oct << mode;
  }
}

TEST_F(FileReplaceTest, ReadOnlyTargetIsRefusedAndKept) {
  const fs::path target = folder_ / "kilitli.txt";
  Write(target, "eski içerik");
  fs::permissions(target, static_cast<fs::perms>(0444));
  try {
    ReplaceFileContents(target, "yeni");
    FAIL() << "a read-only file was replaced";
  } catch (const FileWriteError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("kilitli.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("salt okunur"), std::string::npos) << text;
  }
  EXPECT_EQ(Read(target), "eski içerik");
  EXPECT_EQ(Mode(target), 0444u);
  EXPECT_TRUE(Others({"kilitli.txt"}).empty());
}

// A link planted where a predictable partial file would lie, or where the target
// is, must never make the save write into the file the link points to.
TEST_F(FileReplaceTest, PlantedLinksAreNeverWrittenThrough) {
  const fs::path victim = folder_ / "baska.dosya";
  Write(victim, "dokunulmamalı");
  const fs::path target = folder_ / "koord.txt";
  Write(target, "eski");
  fs::create_symlink(victim, folder_ / "koord.txt.yaziliyor~");
  fs::create_symlink(victim, folder_ / "koord.txt.yaziliyor");
  ReplaceFileContents(target, "yeni");
  EXPECT_EQ(Read(target), "yeni");
  EXPECT_EQ(Read(victim), "dokunulmamalı");

}

#ifndef _WIN32
// Symbolic links, FIFOs, sockets and device nodes are POSIX files; wine makes none.
// A link the user names as the target is followed: the file it ends at is
// replaced whole and keeps its bits, the links stay links, and a dangling link
// names the file to create.
TEST_F(FileReplaceTest, LinkedTargetIsWrittenThroughToTheFileItNames) {
  fs::create_directories(folder_ / "gercek");
  const fs::path real = folder_ / "gercek" / "koord.txt";
  Write(real, "eski");
  fs::permissions(real, fs::perms(0640));
  fs::create_symlink("gercek/koord.txt", folder_ / "bag.txt");
  fs::create_symlink(folder_ / "bag.txt", folder_ / "bagin-bagi.txt");
  ReplaceFileContents(folder_ / "bagin-bagi.txt", "yeni");
  EXPECT_TRUE(fs::is_symlink(folder_ / "bag.txt"));
  EXPECT_TRUE(fs::is_symlink(folder_ / "bagin-bagi.txt"));
  EXPECT_EQ(Read(real), "yeni");
  EXPECT_EQ(Mode(real), 0640u);
  EXPECT_TRUE(Others({"gercek", "bag.txt", "bagin-bagi.txt"}).empty());

  fs::create_symlink("gercek/yeni.txt", folder_ / "sarkik");
  ReplaceFile(folder_ / "sarkik", [](const fs::path& partial) { Write(partial, "ilk"); });
  EXPECT_TRUE(fs::is_symlink(folder_ / "sarkik"));
  EXPECT_EQ(Read(folder_ / "gercek" / "yeni.txt"), "ilk");

  fs::create_symlink("dongu-b", folder_ / "dongu-a");
  fs::create_symlink("dongu-a", folder_ / "dongu-b");
  EXPECT_THROW(ReplaceFileContents(folder_ / "dongu-a", "x"), FileWriteError);
  EXPECT_TRUE(fs::is_symlink(folder_ / "dongu-a"));
}

// A FIFO is written through, by either kind of writer, and stays a FIFO; one that
// nobody reads is refused at once instead of blocking the program.
TEST_F(FileReplaceTest, FifoIsWrittenThroughAndNeverWaitedOn) {
  const fs::path fifo = folder_ / "boru";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  try {
    ReplaceFileContents(fifo, "x");
    ADD_FAILURE() << "a FIFO without a reader was written";
  } catch (const FileWriteError& error) {
    EXPECT_NE(std::string(error.what()).find("okuyan bir program yok"), std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(fs::is_fifo(fifo));

  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ReplaceFileContents(fifo, "bir ");
  ReplaceFile(fifo, [](const fs::path& partial) { Write(partial, "iki"); });
  char buffer[64] = {};
  const long n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "bir iki");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(Others({"boru"}).empty());
}

// A socket or a device is never replaced by a file; the null device is written
// through.
TEST_F(FileReplaceTest, SocketsAndDevicesAreNeverReplaced) {
  const fs::path socketPath = folder_ / "soket";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    fs::path target;
    const char* reason;
  };
  for (const Case& c : {Case{socketPath, "bir soket"}, Case{"/dev/full", "bir aygıt"},
                        Case{"/dev/zero", "bir aygıt"}}) {
    for (const bool check : {true, false}) {
      try {
        if (check)
          CheckWriteTarget(c.target);
        else
          ReplaceFileContents(c.target, "x");
        ADD_FAILURE() << c.target;
      } catch (const FileWriteError& error) {
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      }
    }
  }
  ::close(s);
  EXPECT_TRUE(fs::is_socket(socketPath));
  EXPECT_TRUE(Others({"soket"}).empty());
  ReplaceFileContents("/dev/null", "x");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The check before a command's first write finds what the write would refuse,
// and writes, creates and opens nothing.
TEST_F(FileReplaceTest, CheckFindsEachRefusalWithoutWriting) {
  fs::create_directories(folder_ / "klasor");
  Write(folder_ / "kilitli.txt", "k");
  fs::permissions(folder_ / "kilitli.txt", fs::perms(0444));
  Write(folder_ / "var.txt", "v");
  ASSERT_EQ(::mkfifo((folder_ / "boru").c_str(), 0600), 0);
  struct Case {
    fs::path target;
    const char* reason;  // nullptr: accepted
  };
  for (const Case& c : {Case{folder_ / "yok" / "a.txt", "klasör bulunamadı"},
                        Case{folder_ / "klasor", "bu adda bir klasör var"},
                        Case{folder_ / "kilitli.txt", "dosya salt okunur"},
                        Case{folder_ / "var.txt", nullptr}, Case{folder_ / "yeni.txt", nullptr},
                        Case{folder_ / "boru", nullptr}}) {
    try {
      CheckWriteTarget(c.target);
      EXPECT_EQ(c.reason, nullptr) << c.target;
    } catch (const FileWriteError& error) {
      ASSERT_NE(c.reason, nullptr) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  EXPECT_EQ(Read(folder_ / "var.txt"), "v");
  EXPECT_FALSE(fs::exists(folder_ / "yeni.txt"));
  EXPECT_TRUE(Others({"klasor", "kilitli.txt", "var.txt", "boru"}).empty());
}
#endif

// Names beyond the system's narrow code page (ı, ğ, ş, İ are not in Windows-1252)
// and with spaces are replaced like any other, the partial file's name included.
TEST_F(FileReplaceTest, NamesWithTurkishLettersAndSpaces) {
  const std::string name = "çıktı ğüşö İ.txt";
  const fs::path target = folder_ / fs::path(std::u8string(name.begin(), name.end()));
  Write(target, "eski");
  ReplaceFileContents(target, "yeni");
  EXPECT_EQ(Read(target), "yeni");
  EXPECT_TRUE(Others({name}).empty());
}

TEST_F(FileReplaceTest, FailedWriteLeavesTheOldFileAndNoPartial) {
  const fs::path target = folder_ / "rapor.xlsx";
  Write(target, "eski");
  EXPECT_THROW(ReplaceFile(target,
                           [](const fs::path& partial) {
                             std::ofstream(partial) << "yarım";
                             throw Error("disk doldu");
                           }),
               FileWriteError);
  EXPECT_EQ(Read(target), "eski");
  EXPECT_TRUE(Others({"rapor.xlsx"}).empty());
}

TEST_F(FileReplaceTest, ImpossibleTargetsGetAMessage) {
  fs::create_directories(folder_ / "klasor");
  struct Case {
    fs::path target;
    const char* reason;
  };
  for (const Case& c : {Case{folder_ / "yok" / "a.txt", "klasör bulunamadı"},
                        Case{folder_ / "klasor", "bu adda bir klasör var"}}) {
    try {
      ReplaceFileContents(c.target, "x");
      ADD_FAILURE() << c.target;
    } catch (const FileWriteError& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "klasor"));
}

TEST_F(FileReplaceTest, ExclusiveCreateRefusesAnyExistingName) {
  const fs::path name = folder_ / "ayrilmis";
  EXPECT_TRUE(CreateFileExclusively(name));
  EXPECT_EQ(Mode(name), 0600u);
  EXPECT_FALSE(CreateFileExclusively(name));
  fs::create_symlink(folder_ / "hedef", folder_ / "bag");
  EXPECT_FALSE(CreateFileExclusively(folder_ / "bag"));
  EXPECT_FALSE(fs::exists(folder_ / "hedef"));
}

}  // namespace
