#include "model/textformat.h"

#include <cstdio>
#include <cstring>

#include "model/log.h"

namespace {

// One parsed piece of a format text: a literal run or a conversion.
struct Conversion {
    char cls = 0;          // 's', 'd', 'f'; '!' for an unsupported conversion
    std::string flags;     // "-+ #0" characters as written
    int width = -1;        // -1: none
    int precision = -1;    // -1: none
    char conv = 0;         // the conversion letter as written
    size_t begin = 0, end = 0;  // the conversion's place in the text
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses the conversion that starts at text[pos] == '%'. Sets `end` past it.
Conversion parseConversion(std::string_view text, size_t pos)
{
    Conversion s;
    s.begin = pos;
    size_t i = pos + 1;
    auto bad = [&](size_t stop) {
        s.cls = '!';
        s.end = stop;
        return s;
    };
    while (i < text.size() && std::strchr("-+ #0", text[i]) && text[i] != '\0') s.flags += text[i++];
    if (s.flags.size() > 5) return bad(i);
    int digits = 0;
    if (i < text.size() && isDigit(text[i])) {
        s.width = 0;
        while (i < text.size() && isDigit(text[i])) {
            // Past two digits the conversion is refused; the value stops growing.
            if (digits < 3) s.width = s.width * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits > 2) return bad(i);
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        s.precision = 0;
        digits = 0;
        while (i < text.size() && isDigit(text[i])) {
            if (digits < 3) s.precision = s.precision * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits > 2) return bad(i);
    }
    // Length modifiers are accepted and ignored: every argument is formatted
    // from its own, known type.
    while (i < text.size() && std::strchr("hlLqjzt", text[i]) && text[i] != '\0') ++i;
    if (i >= text.size()) return bad(i);
    s.conv = text[i];
    s.end = i + 1;
    switch (s.conv) {
    case 's': s.cls = 's'; break;
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c': s.cls = 'd'; break;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': s.cls = 'f'; break;
    default: s.cls = '!'; break;  // n, p, a, '*', '$', anything unknown
    }
    if (s.cls == 's' && s.flags.find_first_not_of('-') != std::string::npos) s.cls = '!';
    if (s.cls == 'd' && s.conv == 'c' && s.precision >= 0) s.cls = '!';
    return s;
}

// Walks the text; calls lit(begin, end) for literal runs and conv(conversion) for conversions.
template <class Lit, class Conv>
void walk(std::string_view text, Lit lit, Conv conv)
{
    size_t i = 0, run = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            lit(run, i + 1);  // keep one '%'
            i += 2;
            run = i;
            continue;
        }
        lit(run, i);
        Conversion s = parseConversion(text, i);
        conv(s);
        i = s.end;
        run = i;
    }
    lit(run, text.size());
}

std::string formatOne(const Conversion& s, const FmtArg& a)
{
    // The format handed to snprintf is built here from parsed, checked parts.
    std::string f = "%" + s.flags;
    if (s.width >= 0) f += std::to_string(s.width);
    if (s.precision >= 0) f += "." + std::to_string(s.precision);
    char buf[512];
    int n = 0;
    switch (s.cls) {
    case 's': {
        std::string v(a.text);
        f += 's';
        std::string out;
        int len = std::snprintf(nullptr, 0, f.c_str(), v.c_str());
        if (len < 0) return {};
        out.resize(static_cast<size_t>(len) + 1);
        std::snprintf(out.data(), out.size(), f.c_str(), v.c_str());
        out.resize(static_cast<size_t>(len));
        return out;
    }
    case 'd':
        if (s.conv == 'c') {
            f += 'c';
            n = std::snprintf(buf, sizeof buf, f.c_str(), static_cast<int>(static_cast<unsigned char>(a.integer)));
        } else {
            f += "ll";
            f += s.conv;
            if (s.conv == 'd' || s.conv == 'i')
                n = std::snprintf(buf, sizeof buf, f.c_str(), a.integer);
            else
                n = std::snprintf(buf, sizeof buf, f.c_str(), static_cast<unsigned long long>(a.integer));
        }
        break;
    case 'f': {
        f += s.conv;
        // Width and precision are at most 99; a huge value can still need more room.
        int len = std::snprintf(nullptr, 0, f.c_str(), a.floating);
        if (len < 0) return {};
        std::string out(static_cast<size_t>(len) + 1, '\0');
        std::snprintf(out.data(), out.size(), f.c_str(), a.floating);
        out.resize(static_cast<size_t>(len));
        return out;
    }
    default: return {};
    }
    if (n < 0) return {};
    return std::string(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

char classOf(const FmtArg& a)
{
    switch (a.kind) {
    case FmtArg::Text: return 's';
    case FmtArg::Integer: return 'd';
    default: return 'f';
    }
}

}  // namespace

std::string conversionsOf(std::string_view text)
{
    std::string out;
    walk(
        text, [](size_t, size_t) {},
        [&](const Conversion& s) {
            out += '%';
            out += s.cls;
        });
    return out;
}

bool conversionsMatch(std::string_view text, std::string_view expected)
{
    return conversionsOf(text) == expected;
}

std::string formatChecked(std::string_view format, const std::vector<FmtArg>& args, bool* ok)
{
    std::string want;
    for (const auto& a : args) {
        want += '%';
        want += classOf(a);
    }
    if (conversionsOf(format) != want) {
        if (ok) *ok = false;
        return std::string(format);
    }
    std::string out;
    size_t next = 0;
    walk(
        format, [&](size_t b, size_t e) { out.append(format.substr(b, e - b)); },
        [&](const Conversion& s) { out += formatOne(s, args[next++]); });
    if (ok) *ok = true;
    return out;
}

std::string fmtMsgArgs(std::string_view format, const std::vector<FmtArg>& args)
{
    bool ok = true;
    std::string out = formatChecked(format, args, &ok);
    if (!ok) {
        std::string head(format.substr(0, 80));
        qmzLog(LOG_WARNING, "Message text does not fit its arguments [%s]", head.c_str());
    }
    return out;
}
