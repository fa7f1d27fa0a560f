// Unpacking a transfer's modules from an archive stops at the size limits
// before the disk fills, and the temporary folder goes with its files.
#include "platform/transfer_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/src/archive_library.h"
#include "support/archive_writer.h"
#include "support/test_support.h"

using namespace kelvador::platform;

namespace {

using archive_writer::Format;

// Every member counts against the total and the member count, the ones
// passed over (notes.txt) too.
TEST(TransferArchive, MembersBeyondTheLimitsStopTheUnpacking) {
  test_support::TempDir dir;
  const std::string archive = dir.file("big.tar.gz");
  archive_writer::write(archive, Format::tar_gz,
                        {archive_writer::file("AIDEN.DDF", std::string(600, 'a')),
                         archive_writer::file("notes.txt", std::string(5000, 'n')),
                         archive_writer::file("ACEL0.DDF", std::string(900, 'c'))});
  struct LimitCase {
    ArchiveLimits limits;
    std::string reason;
  };
  const LimitCase cases[] = {
      {{1000, 6500, 3}, ""},
      {{800, 6500, 3}, "the archive member ACEL0.DDF is larger than the 800 bytes a module may have"},
      {{1000, 6499, 3}, "the archive " + archive + " unpacks to more than 6499 bytes"},
      {{1000, 5000, 3}, "the archive " + archive + " unpacks to more than 5000 bytes"},
      {{1000, 6500, 2}, "the archive " + archive + " holds more than 2 members"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string error;
    std::string folder_path;
    {
      auto folder = TemporaryFolder::make(error);
      ASSERT_TRUE(folder) << error;
      folder_path = folder->path();
      std::string reason;
      EXPECT_EQ(unpack_modules(archive, *folder, c.limits, reason), c.reason.empty());
      EXPECT_EQ(reason, c.reason);
      // Only the modules are taken, and never more than the limits allow.
      std::uintmax_t total = 0;
      for (const auto& entry : std::filesystem::directory_iterator(folder_path)) total += entry.file_size();
      EXPECT_LE(total, c.limits.largest_total);
      EXPECT_FALSE(std::filesystem::exists(folder->file("notes.txt")));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_path));
  }
}

TEST(TransferArchive, ArchiveNamesAreKnownByTheirEndings) {
  for (const char* name : {"a.tar.gz", "a.TGZ", "b.tar", "c.Zip", "dir/x.tar.gz"}) EXPECT_TRUE(is_archive_name(name)) << name;
  for (const char* name : {"a.gz", "a.tar.bz2", "tar", "a.zipx", "1107"}) EXPECT_FALSE(is_archive_name(name)) << name;
}

// libarchive is loaded when an archive is read; a library that cannot be
// loaded is named in the reason, with the loader's words.
TEST(TransferArchive, TheLibraryIsLoadedWhenNeededOrNamedInTheReason) {
  using namespace kelvador::platform::detail;
  ArchiveLibrary calls;
  std::string why;
  EXPECT_FALSE(load_archive_library("libkelvador-none.so.0", calls, why));
  EXPECT_NE(why.find("libkelvador-none.so.0"), std::string::npos) << why;
  why.clear();
  const ArchiveLibrary* loaded = archive_library(why);
  ASSERT_NE(loaded, nullptr) << why;
  EXPECT_NE(loaded->read_new, nullptr);
  EXPECT_NE(loaded->entry_size, nullptr);
}

}  // namespace
