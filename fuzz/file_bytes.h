// file_bytes.h: whole files as bytes, for the fuzz harnesses.
#ifndef KELVADOR_FUZZ_FILE_BYTES_H
#define KELVADOR_FUZZ_FILE_BYTES_H

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace fuzz_inputs {

// Replaces the file's contents with bytes; throws std::system_error when
// that fails (the harness cannot go on without its files).
void write_bytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The whole file; throws std::system_error when it cannot be read.
std::string read_bytes(const std::filesystem::path& path);

// A text's bytes, as fuzz inputs are handed over.
std::span<const std::uint8_t> as_bytes(const std::string& text);

}  // namespace fuzz_inputs

#endif
