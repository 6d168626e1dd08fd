#pragma once
// The MD5 message digest (RFC 1321), fed in pieces. Used as a checksum only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct Md5Context {
    uint32_t state[4];
    uint32_t count[2];  // message length in bits, low word first
    unsigned char buffer[64];
};

void MD5Init(Md5Context* context);
void MD5Update(Md5Context* context, const unsigned char* data, size_t length);
// Pads, finishes and writes the 16-byte digest; the context is wiped.
void MD5Final(unsigned char digest[16], Md5Context* context);
// The 64-step compression of one 64-byte block.
void MD5Transform(uint32_t state[4], const unsigned char block[64]);

// The digest of a whole text as 32 lower-case hex digits.
std::string md5Hex(std::string_view data);
