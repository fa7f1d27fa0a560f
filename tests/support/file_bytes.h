// file_bytes.h: whole files read and written as bytes, for the tests and
// the fuzz harnesses.
#ifndef KELVADOR_TESTS_SUPPORT_FILE_BYTES_H
#define KELVADOR_TESTS_SUPPORT_FILE_BYTES_H

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace test_support {

// The whole file, "" when it cannot be read (a test then compares it with
// what it expected).
std::string read_file(const std::filesystem::path& path);

// The whole file; throws std::system_error when it cannot be read (a
// harness cannot go on without it).
std::string read_existing_file(const std::filesystem::path& path);

// Replaces the file's contents with bytes; throws std::system_error when
// that fails.
void write_file(const std::filesystem::path& path, std::string_view bytes);
void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A text's bytes, as fuzz inputs are handed over.
std::span<const std::uint8_t> as_bytes(const std::string& text);

}  // namespace test_support

#endif
