/*
 * Converts text between encodings, with iconv for the general case and a lookup table for CP1250.
 * convert() steps through the input with a descriptor that is cached per pair of encodings, and
 * puts '?' where iconv stops. The CP1250 table is filled through convert() the first time a
 * non-ASCII character needs it, and both CP1250 directions then read it without calling iconv. One
 * UTF-8 checker sets the step width in convert(), utf8ToCp1250() and isValidUtf8(), so they agree
 * on what counts as one character.
 */
#include "platform/text.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>

namespace vt::text {
namespace {

// One cached descriptor per direction (the program is single-threaded),
// closed when the program ends.
struct DescriptorCache {
    // Keyed by (from, to). A failed open is stored too, as -1, so an unknown encoding name is not
    // tried again, and the destructor has to skip it.
    std::map<std::pair<std::string, std::string>, iconv_t> open;
    ~DescriptorCache()
    {
        for (auto& [key, cd] : open)
            if (cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(cd);
    }
};

iconv_t descriptor(const char* from, const char* to)
{
    static DescriptorCache cache;
    auto key = std::make_pair(std::string(from), std::string(to));
    auto it = cache.open.find(key);
    if (it != cache.open.end()) return it->second;
    // iconv_open takes the target first, the reverse of this function's own parameter order.
    iconv_t cd = ::iconv_open(to, from);
    cache.open.emplace(key, cd);
    return cd;
}

// Length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong
// forms, no surrogates, nothing above U+10FFFF), 0 when there is none:
// a bad lead byte, a missing continuation byte, or a sequence cut short.
size_t wellFormedUtf8Len(const char* p, size_t left)
{
    const unsigned char c = static_cast<unsigned char>(p[0]);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c >= 0xE1 && c <= 0xEF) n = 3;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    if (n > left) return 0;
    const unsigned char second = static_cast<unsigned char>(p[1]);
    if (second < lo || second > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if ((static_cast<unsigned char>(p[k]) & 0xC0) != 0x80) return 0;
    return n;
}

}  // namespace

Converted convert(std::string_view input, const char* from, const char* to)
{
    Converted out;
    // The descriptor is shared with earlier calls, so the all-null iconv call below puts it back
    // in its initial shift state before new input goes in.
    iconv_t cd = descriptor(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        out.invalid = true;
        return out;
    }
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    bool fromUtf8 = ::strcasecmp(from, "UTF-8") == 0;
    std::string buf(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    // Kept as an offset and not a pointer, because each resize of buf may move its storage.
    size_t used = 0;
    while (inLeft > 0) {
        char* outPtr = buf.data() + used;
        size_t outLeft = buf.size() - used;
        size_t r = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        used = buf.size() - outLeft;
        if (r != static_cast<size_t>(-1)) break;
        // iconv has already moved in and inLeft past what it converted, so after growing the
        // buffer the loop simply carries on from there.
        if (errno == E2BIG) {
            buf.resize(buf.size() * 2);
            continue;
        }
        // EILSEQ (no form in the target, or a bad input byte) or EINVAL (truncated input).
        if (errno == EINVAL) out.invalid = true;
        size_t skip = 1;
        if (fromUtf8) {
            // A whole character the target cannot hold, or one bad byte.
            size_t n = wellFormedUtf8Len(in, inLeft);
            if (n == 0) out.invalid = true;
            else skip = n;
        }
        in += skip;
        inLeft -= skip;
        if (buf.size() - used < 8) buf.resize(buf.size() * 2);
        // '?' in the target encoding: single byte for 8-bit targets, UTF-8 too.
        char* q = buf.data() + used;
        size_t qLeft = buf.size() - used;
        char qm[] = "?";
        char* qin = qm;
        size_t qinLeft = 1;
        iconv_t back = descriptor("UTF-8", to);
        ::iconv(back, &qin, &qinLeft, &q, &qLeft);
        used = buf.size() - qLeft;
        ++out.replaced;
    }
    // Flush any shift state.
    char* outPtr = buf.data() + used;
    size_t outLeft = buf.size() - used;
    ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    used = buf.size() - outLeft;
    buf.resize(used);
    out.text = std::move(buf);
    return out;
}

namespace {

// Upper half of CP1250 as UTF-8, built once from iconv; empty = no character.
struct Cp1250Table {
    std::string high[128];
    std::map<std::string, char> reverse;
    Cp1250Table()
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            char byte = static_cast<char>(b);
            Converted c = convert(std::string_view(&byte, 1), "WINDOWS-1250", "UTF-8");
            // A byte that CP1250 leaves undefined keeps an empty entry here and gets none in
            // reverse.
            if (c.replaced == 0 && !c.invalid && !c.text.empty()) {
                high[b - 0x80] = c.text;
                reverse.emplace(c.text, byte);
            }
        }
    }
};

const Cp1250Table& table()
{
    static const Cp1250Table t;
    return t;
}

}  // namespace

std::string cp1250ToUtf8(std::string_view cp1250)
{
    std::string out;
    out.reserve(cp1250.size() + cp1250.size() / 4);
    const Cp1250Table* t = nullptr;
    for (char ch : cp1250) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        if (!t) t = &table();
        // Byte 0xE1 reads high[0x61], which holds the two bytes C3 A1.
        const std::string& u = t->high[c - 0x80];
        out += u.empty() ? std::string("\xEF\xBF\xBD") : u;
    }
    return out;
}

Converted utf8ToCp1250(std::string_view utf8)
{
    Converted out;
    out.text.reserve(utf8.size());
    const Cp1250Table* t = nullptr;
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.text += static_cast<char>(c);
            ++i;
            continue;
        }
        // The euro sign E2 82 AC gives n = 3, is found in reverse as byte 0x80, and i moves on by
        // 3. A well-formed character outside CP1250 becomes a single '?' however many bytes it
        // has, and leaves invalid false.
        const size_t n = wellFormedUtf8Len(utf8.data() + i, utf8.size() - i);
        if (n == 0) {
            out.invalid = true;
            out.text += '?';
            ++out.replaced;
            ++i;
            continue;
        }
        if (!t) t = &table();
        auto it = t->reverse.find(std::string(utf8.substr(i, n)));
        if (it == t->reverse.end()) {
            out.text += '?';
            ++out.replaced;
        } else {
            out.text += it->second;
        }
        i += n;
    }
    return out;
}

bool fitsCp1250(std::string_view utf8)
{
    // Judged by the counters and not by the text, so a genuine '?' in the input still fits.
    Converted c = utf8ToCp1250(utf8);
    return c.replaced == 0 && !c.invalid;
}

bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = wellFormedUtf8Len(s.data() + i, s.size() - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The replacement count is dropped, so a path with '?' substitutes does not convert back to the
// same file name.
std::string pathToText(std::string_view path) { return utf8ToCp1250(path).text; }

std::string textToPath(std::string_view cp1250) { return cp1250ToUtf8(cp1250); }

}  // namespace vt::text
