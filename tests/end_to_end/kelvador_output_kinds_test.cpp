// What stands at OUTPUT.dem, after its links, when it is no plain file: a
// FIFO or a character device is written directly and stays what it was
// (/dev/null above all, whoever runs the converter); a folder, a socket or
// a block device is refused and left as it was. No temporary file stays.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/kelvador_fixture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using kelvador_fixture::no_temporary_dem;
using kelvador_fixture::Transfer;

const std::vector<std::string> arguments = {"TEST", "out", "L0"};

// The DEM of a transfer converted into a plain file.
std::string plain_dem(const Transfer& transfer) {
  test_support::TempDir dir;
  kelvador_fixture::write_transfer(transfer, dir.path());
  kelvador_fixture::run_kelvador(dir.path(), arguments);
  return test_support::read_file(dir.path() / "out.dem");
}

// What the run wrote into the FIFO at path, read while it runs. A run
// that neither opens nor closes its end within the time is killed.
struct FifoReader {
  fs::path path;
  std::string bytes;
  bool timed_out = false;

  void read_while(pid_t pid) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      ::kill(pid, SIGKILL);
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd wait{fd, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&wait, 1, static_cast<int>(left.count())) == 0) {
        timed_out = true;
        ::kill(pid, SIGKILL);
        break;
      }
      char buffer[65536];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;  // the writer closed its end
      if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
  }
};

struct FifoCase {
  std::string what;
  std::function<void(Transfer&)> change;
  int exit_code;
  std::string reason;  // the one line on standard error, "" for none
  bool dem_expected;   // the FIFO got the DEM of a plain run
};

// A FIFO gets the DEM as it is written; a failed run's reason and exit code
// are right, whatever reached the reader before the failure.
TEST(KelvadorOutputKinds, AFifoIsWrittenDirectlyAndStaysAFifo) {
  const FifoCase cases[] = {
      {"a complete DEM", [](Transfer&) {}, 0, "", true},
      {"a zone no grid has: refused before anything is written", [](Transfer& t) { t.zone = "99"; }, 1,
       "kelvador: the transfer's UTM zone (XREF ZONE) is \"99\"; a UTM zone is a whole number from 1 to 60 or "
       "from -60 to -1\n",
       false},
      {"a store short of the grid: found after the DEM went out", [](Transfer& t) { t.nrow.assign(1, '3'); }, 1,
       "kelvador: the cell module holds 4 cells, but the grid of 3 rows and 2 columns has 6\n", false},
  };
  for (const FifoCase& c : cases) {
    SCOPED_TRACE(c.what);
    Transfer transfer;
    c.change(transfer);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(transfer, dir.path());
    ASSERT_EQ(::mkfifo((dir.path() / "out.dem").c_str(), 0644), 0);
    FifoReader reader;
    reader.path = dir.path() / "out.dem";
    test_support::RunOptions options;
    options.while_running = [&reader](pid_t pid) { reader.read_while(pid); };
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments, options);
    ASSERT_FALSE(reader.timed_out);
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    EXPECT_EQ(result.err, c.reason);
    if (c.dem_expected) {
      EXPECT_TRUE(reader.bytes == plain_dem(transfer)) << reader.bytes.size() << " bytes";
    }
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir.path() / "out.dem")));
    EXPECT_TRUE(no_temporary_dem(dir.path()));
  }
}

// /dev/null through a link: written to, never replaced (a run as root
// could otherwise rename a file onto it).
TEST(KelvadorOutputKinds, DevNullThroughALinkStaysTheDevice) {
  struct stat before {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  ASSERT_TRUE(S_ISCHR(before.st_mode));
  for (const std::string zone : {"16", "0"}) {
    SCOPED_TRACE("zone " + zone);
    Transfer transfer;
    transfer.zone = zone;
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(transfer, dir.path());
    fs::create_symlink("/dev/null", dir.path() / "out.dem");
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, zone == "16" ? 0 : 1) << result.err;
    struct stat after {};
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.dem"));
    EXPECT_TRUE(no_temporary_dem(dir.path()));
    EXPECT_TRUE(no_temporary_dem("/dev"));
  }
}

// A listening socket at path; false when none can be made there.
bool make_socket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

struct RefusedCase {
  std::string what;
  // Makes the thing at the path; false when this machine cannot.
  std::function<bool(const fs::path&)> make;
  std::string why;  // after "kelvador: cannot create out.dem: "
  bool through_link;
};

TEST(KelvadorOutputKinds, AFolderASocketOrABlockDeviceIsRefusedAndLeftAsItWas) {
  const auto folder = [](const fs::path& path) { return fs::create_directory(path); };
  const auto block_device = [](const fs::path& path) {
    // Only where nodes may be made (as root); the node is the test's own.
    return ::mknod(path.c_str(), S_IFBLK | 0600, ::makedev(7, 200)) == 0;
  };
  const std::string socket_why = "it is a socket; a DEM is written to a plain file, a FIFO or a character device";
  const RefusedCase cases[] = {
      {"a folder", folder, "Is a directory", false},
      {"a socket", make_socket, socket_why, false},
      {"a link to a socket", make_socket, socket_why, true},
      {"a block device", block_device,
       "it is a block device; a DEM is written to a plain file, a FIFO or a character device", false},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir dir;
    kelvador_fixture::write_transfer(Transfer{}, dir.path());
    const fs::path thing = dir.path() / (c.through_link ? "thing" : "out.dem");
    if (!c.make(thing)) {
      std::printf("%s: cannot be made here, not tried\n", c.what.c_str());
      continue;
    }
    if (c.through_link) fs::create_symlink("thing", dir.path() / "out.dem");
    const fs::file_type type = fs::symlink_status(thing).type();
    const auto result = kelvador_fixture::run_kelvador(dir.path(), arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "kelvador: cannot create out.dem: " + c.why + "\n");
    EXPECT_EQ(fs::symlink_status(thing).type(), type);
    EXPECT_TRUE(no_temporary_dem(dir.path()));
    EXPECT_FALSE(fs::exists(dir.path() / "random.fil"));
  }
}

}  // namespace
