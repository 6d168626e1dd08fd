#include "model/collation.h"

#include <array>
#include <fstream>

#include "model/log.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxSortLine = 127;

struct Collation {
    std::string order;      // specials, lower, upper
    std::string upperMap;   // specials, upper, upper
    std::array<int, 256> pos{};       // first position in order, -1 when absent
    std::array<int, 256> upperPos{};  // first position in upperMap, -1 when absent
    std::array<unsigned char, 256> toUpper{};
    std::array<unsigned char, 256> toLower{};

    void clear()
    {
        order.clear();
        upperMap.clear();
        pos.fill(-1);
        upperPos.fill(-1);
        for (int i = 0; i < 256; ++i) toUpper[i] = toLower[i] = static_cast<unsigned char>(i);
    }
};

Collation& coll();

unsigned char u(char c) { return static_cast<unsigned char>(c); }

struct Defaults {
    std::string specials, lower, upper;
    Defaults()
    {
        specials = " !\"#&'()*+,-./:;<=>?@[]_0123456789";
        lower = vt::text::utf8ToCp1250("aáâăäąbcćčçdďđeéëęěfghiíîjklĺľłmnńňoóôöőpqrŕřsśšştťţuúůüűvwxyýzźžż").text;
        upper = vt::text::utf8ToCp1250("AÁÂĂÄĄBCĆČÇDĎĐEÉËĘĚFGHIÍÎJKLĹĽŁMNŃŇOÓÔÖŐPQRŔŘSŚŠŞTŤŢUÚŮÜŰVWXYÝZŹŽŻ").text;
    }
};

const Defaults& defaults()
{
    static const Defaults d;
    return d;
}

void install(Collation& c, std::string_view specials, std::string_view lower, std::string_view upper)
{
    c.clear();
    c.order.assign(specials);
    c.order.append(lower);
    c.order.append(upper);
    c.upperMap.assign(specials);
    c.upperMap.append(upper);
    c.upperMap.append(upper);
    for (size_t i = c.order.size(); i-- > 0;) c.pos[u(c.order[i])] = static_cast<int>(i);
    for (size_t i = c.upperMap.size(); i-- > 0;) c.upperPos[u(c.upperMap[i])] = static_cast<int>(i);
    // Position i of the order string maps to position i of the upper map.
    for (int ch = 0; ch < 256; ++ch) {
        int p = c.pos[ch];
        if (p >= 0) c.toUpper[ch] = u(c.upperMap[static_cast<size_t>(p)]);
    }
    const size_t s = specials.size(), n = lower.size();
    for (int ch = 0; ch < 256; ++ch) {
        int p = c.pos[ch];
        if (p >= static_cast<int>(s + n)) c.toLower[ch] = u(c.order[static_cast<size_t>(p) - n]);
    }
}

Collation& coll()
{
    static Collation c = [] {
        Collation x;
        const Defaults& d = defaults();
        install(x, d.specials, d.lower, d.upper);
        return x;
    }();
    return c;
}

std::string& codingKey()
{
    static std::string key = DefaultPasswordCodingKey();
    return key;
}

std::string defaultFileText()
{
    const Defaults& d = defaults();
    return d.specials + "\n" + d.lower + "\n" + d.upper + "\n";
}

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int orderCmp(char a, char b)
{
    const Collation& c = coll();
    int pa = c.pos[u(a)], pb = c.pos[u(b)];
    if (pa < 0 && pb < 0) return sign(int(u(a)) - int(u(b)));
    return sign(pa - pb);
}

std::string_view afterTitles(std::string_view s)
{
    size_t p = 0;
    for (;;) {
        size_t sp = s.find(' ', p);
        if (sp == std::string_view::npos || sp == p || s[sp - 1] != '.') break;
        p = s.find_first_not_of(' ', sp);
        if (p == std::string_view::npos) return {};
    }
    return s.substr(p);
}

std::string shift(std::string_view text, std::string_view key, int direction)
{
    std::string out(text);
    const Collation& c = coll();
    const int len = static_cast<int>(c.order.size());
    if (key.empty() || len == 0) return out;
    for (size_t i = 0; i < out.size(); ++i) {
        int p = c.pos[u(out[i])];
        if (p < 0) continue;
        int k = c.pos[u(key[i % key.size()])];
        int q = ((p + direction * k) % len + len) % len;
        out[i] = c.order[static_cast<size_t>(q)];
    }
    return out;
}

}  // namespace

int InitSorting(std::string_view specials, std::string_view lower, std::string_view upper)
{
    if (lower.size() != upper.size()) return -1;
    install(coll(), specials, lower, upper);
    return 0;
}

void InitDefaultSorting()
{
    const Defaults& d = defaults();
    install(coll(), d.specials, d.lower, d.upper);
}

void DiscardSorting() { coll().clear(); }

std::string_view DefaultSortSpecials() { return defaults().specials; }
std::string_view DefaultSortLower() { return defaults().lower; }
std::string_view DefaultSortUpper() { return defaults().upper; }

int LoadSorting()
{
    // The data folder's file first, then the shipped one (copied on first run).
    std::string path = vt::sys::dataPath("sortorder");
    if (!vt::sys::fileExists(path)) {
        vt::sys::copyFirstRunFiles({"sortorder"});
        if (!vt::sys::fileExists(path)) {
            const std::string shipped = vt::sys::findShippedFile("sortorder");
            std::string err;
            if (!shipped.empty())
                path = shipped;
            else if (!vt::sys::writeFileAtomic(path, defaultFileText(), false, &err))
                qmzLog(LOG_MINOR, "Cannot write the default sorting: %s", err.c_str());
        }
    }
    std::string lines[3];
    bool ok = false;
    if (std::optional<std::string> bytes = vt::sys::readFile(path)) {
        size_t at = 0;
        int got = 0;
        ok = true;
        while (got < 3 && at < bytes->size()) {
            size_t nl = bytes->find('\n', at);
            std::string line = bytes->substr(at, nl == std::string::npos ? std::string::npos : nl - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > kMaxSortLine) ok = false;
            lines[got++] = line;
            at = nl == std::string::npos ? bytes->size() : nl + 1;
        }
        ok = ok && got == 3;
    }
    if (ok && InitSorting(lines[0], lines[1], lines[2]) == 0) return 0;
    qmzLog(LOG_WARNING, "Invalid sorting loaded. Default sorting will be used.");
    InitDefaultSorting();
    return -1;
}

const std::string& SortOrderString() { return coll().order; }
const std::string& SortUpperMap() { return coll().upperMap; }

char custChrUpper(char c) { return static_cast<char>(coll().toUpper[u(c)]); }
char custChrLower(char c) { return static_cast<char>(coll().toLower[u(c)]); }

void CustToUpper(std::string& text)
{
    for (char& c : text) c = custChrUpper(c);
}

std::string CustStrUpper(std::string_view text)
{
    std::string s(text);
    CustToUpper(s);
    return s;
}

void CustToLowerN(std::string& text, int n)
{
    for (int i = 0; i < n && i < static_cast<int>(text.size()); ++i)
        text[static_cast<size_t>(i)] = custChrLower(text[static_cast<size_t>(i)]);
}

int CustChrICmp(char a, char b)
{
    const Collation& c = coll();
    char ua = custChrUpper(a), ub = custChrUpper(b);
    int pa = c.upperPos[u(ua)], pb = c.upperPos[u(ub)];
    if (pa < 0 && pb < 0) return int(u(ua)) - int(u(ub));
    return pa - pb;
}

int CustStrCmp(std::string_view s, std::string_view t)
{
    size_t n = std::min(s.size(), t.size());
    for (size_t i = 0; i < n; ++i)
        if (int r = orderCmp(s[i], t[i])) return r;
    return s.size() == t.size() ? 0 : (s.size() < t.size() ? -1 : 1);
}

std::string CustSortKey(std::string_view s)
{
    const Collation& c = coll();
    std::string key;
    key.reserve(2 * s.size());
    for (char ch : s) {
        const int p = c.pos[u(ch)];
        if (p < 0) {
            key += '\0';
            key += ch;
        } else {
            key += static_cast<char>(1 + (p >> 8));
            key += static_cast<char>(p & 0xff);
        }
    }
    return key;
}

int CustStrICmp(std::string_view s, std::string_view t)
{
    size_t n = std::min(s.size(), t.size());
    for (size_t i = 0; i < n; ++i)
        if (int r = CustChrICmp(s[i], t[i])) return sign(r);
    return s.size() == t.size() ? 0 : (s.size() < t.size() ? -1 : 1);
}

int CustStrNICmp(std::string_view s, std::string_view t, int n)
{
    if (n <= 0) return 0;
    size_t k = static_cast<size_t>(n);
    return CustStrICmp(s.substr(0, std::min(k, s.size())), t.substr(0, std::min(k, t.size())));
}

int CustStrICmpTutor(std::string_view s, std::string_view t) { return CustStrICmp(afterTitles(s), afterTitles(t)); }

std::string CodeString(std::string_view text, std::string_view key) { return shift(text, key, 1); }
std::string DecodeString(std::string_view text, std::string_view key) { return shift(text, key, -1); }

std::string DefaultPasswordCodingKey() { return "vEsKtT26"; }

const std::string& PasswordCodingKey() { return codingKey(); }

void SetPasswordCodingKey(const std::string& key)
{
    if (key.empty()) {
        qmzLog(LOG_WARNING, "An empty password coding key is not used; the previous key stays");
        return;
    }
    codingKey() = key;
}
