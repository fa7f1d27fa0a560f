// archive_writer.h: archives of every kind kelvador reads, and hostile ones
// (members that step out of their folder, links, huge members), written
// with libarchive for the tests.
#ifndef KELVADOR_TESTS_SUPPORT_ARCHIVE_WRITER_H
#define KELVADOR_TESTS_SUPPORT_ARCHIVE_WRITER_H

#include <filesystem>
#include <string>
#include <vector>

namespace archive_writer {

enum class Kind { file, symbolic_link, hard_link, folder, fifo, character_device };

struct Member {
  std::string name;
  std::string data;  // a file's bytes
  Kind kind = Kind::file;
  std::string link;  // a link's target
};

Member file(std::string name, std::string data);
Member symbolic_link(std::string name, std::string target);
Member hard_link(std::string name, std::string target);
Member of_kind(std::string name, Kind kind);

enum class Format { tar, tar_gz, zip };

// Writes the members into an archive at path; throws std::runtime_error
// when libarchive fails.
void write(const std::filesystem::path& path, Format format, const std::vector<Member>& members);

// A member of a tar stream built by hand: a ustar header that declares
// size bytes (as many as it likes, up to 8 GiB - 1), then data padded to
// whole blocks; the stream need not hold what the header declares.
std::string tar_member(const std::string& name, unsigned long long size, const std::string& data);

// Writes bytes gzip-compressed, as they are (a hand-built tar stream).
void write_gzip(const std::filesystem::path& path, const std::string& bytes);

// Every file of folder as a member named prefix + its file name.
std::vector<Member> members_of(const std::filesystem::path& folder, const std::string& prefix = "");

}  // namespace archive_writer

#endif
