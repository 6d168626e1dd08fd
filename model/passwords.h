#pragma once
// Web-side passwords of tutors and groups and the lists handed out with them.
// Passwords are secrets: they go only into the records and the owner-only
// list file, never into a log.
#include <cstddef>
#include <functional>
#include <string>

constexpr const char* TUTOR_PASSWORDS_FILE = "TutorPasswords.txt";
constexpr const char* GROUP_PASSWORDS_FILE = "GroupPasswords.txt";

// The first word of `first`, the first character of each further word of
// `first` and of each word of `second` (words end at spaces and hyphens),
// then three random decimal digits. Empty when no random bytes could be had.
std::string GeneratePassword(const std::string& first, const std::string& second);

// New passwords for every tutor (all != 0) or for those without one, in store
// order. The list file is written first (owner-only) and the passwords are
// set only when it was written. The number of passwords set, or -1 (logged)
// when nothing was changed because the list could not be written.
int SetTutorPasswords(int all);
// The same for the groups in map order; "name, more" gives
// GeneratePassword("name", " more").
int SetGroupPasswords(int all);

// Source of the random bytes (default: the kernel's cryptographic source).
// Returns false when it cannot deliver. An empty function restores the default.
using RandomBytesSource = std::function<bool(unsigned char* buffer, size_t size)>;
void setPasswordRandomSource(RandomBytesSource source);
