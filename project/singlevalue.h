#pragma once
// Small files that hold one text or one 64-bit integer and nothing else (no
// header, no line structure). Paths are used as given.
#include <cstdint>
#include <string>

// The file's bytes; empty when the file cannot be opened. `defaultSize`
// bounds the read when the size of the file cannot be taken.
std::string ReadFromFile(const std::string& path, long defaultSize);
// The file's text read as a decimal 64-bit integer (leading blanks and a sign
// allowed, stops at the first non-digit); 0 for a missing or empty file.
int64_t ReadFromFileLL(const std::string& path);
// Replaces the file by `text` exactly (temporary file + rename). 0 or -1.
int SaveToFile(const std::string& path, const std::string& text);
// Replaces the file by the decimal text of `value`. 0 or -1.
int SaveToFileLL(const std::string& path, int64_t value);
