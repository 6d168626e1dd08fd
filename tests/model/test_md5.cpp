/*
 * Checks the MD5 code at three levels: the one-call hex digest, the init, update and final
 * sequence fed in pieces, and the compression of a single block. The digest must not depend on how
 * the input is cut up.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/md5.h"

namespace {

std::string hexOf(const unsigned char d[16])
{
    static const char hex[] = "0123456789abcdef";
    std::string s;
    // The high half of a byte is written first, which is the usual hex form of a digest.
    for (int i = 0; i < 16; ++i) {
        s += hex[d[i] >> 4];
        s += hex[d[i] & 15];
    }
    return s;
}

std::string digestInPieces(const std::string& data, size_t piece)
{
    Md5Context ctx;
    MD5Init(&ctx);
    // The last piece may be shorter. For empty input the loop does not run, so init and final
    // alone must give the digest.
    for (size_t at = 0; at < data.size(); at += piece)
        MD5Update(&ctx, reinterpret_cast<const unsigned char*>(data.data()) + at, std::min(piece, data.size() - at));
    unsigned char d[16];
    MD5Final(d, &ctx);
    return hexOf(d);
}

struct Vector {
    std::string input, digest;
};

// The test suite of RFC 1321, appendix A.5.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

}  // namespace

TEST(Md5, Rfc1321Vectors)
{
    for (const auto& v : kVectors) {
        EXPECT_EQ(v.digest, md5Hex(v.input)) << v.input;
        // A piece size of 1000 exceeds each input, so the text goes in with a single update.
        EXPECT_EQ(v.digest, digestInPieces(v.input, 1000)) << v.input;
    }
}

TEST(Md5, PiecesOfAnySizeGiveTheSameDigest)
{
    // Lengths around the block and padding borders (55, 56, 63, 64, 65 bytes).
    std::string data;
    for (int i = 0; i < 1000; ++i) data += static_cast<char>((i * 37 + 11) & 0xFF);
    // Padding needs one marker byte and eight length bytes: 55 + 9 = 64 just fills a block, while
    // 56 spills into a second one. 119 and 120 repeat this border one block later.
    for (size_t len : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string part = data.substr(0, len);
        std::string whole = md5Hex(part);
        for (size_t piece : {1u, 3u, 7u, 63u, 64u, 65u, 200u}) EXPECT_EQ(whole, digestInPieces(part, piece)) << len << "/" << piece;
    }
    // 4099 is 64 x 64 + 3, so the pieces keep shifting against the block border.
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", digestInPieces(std::string(1000000, 'a'), 4099));
}

TEST(Md5, TransformOfOneBlock)
{
    // The padded block of the empty message, compressed once from the initial state.
    unsigned char block[64] = {0x80};
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    MD5Transform(state, block);
    EXPECT_EQ(0xd98c1dd4u, state[0]);  // d41d8cd9 read little-endian
    EXPECT_EQ(0x04b2008fu, state[1]);
    EXPECT_EQ(0x980980e9u, state[2]);
    EXPECT_EQ(0x7e42f8ecu, state[3]);
}
