/*
 * Turns CSV field texts into numbers, minutes and bracketed parts, and looks up or prepares
 * reservations for a room. The number parsers report bad input as nullopt and leave the reaction
 * to the importer; toIntOr and toMinutes both rest on toInt.
 */
#include "exchange/importutil.h"

#include <cctype>
#include <climits>

#include "model/project.h"
#include "model/reservations.h"
#include "model/settings.h"
#include "model/trim.h"

namespace csvimp {

// Accepts one sign directly before the digits: " -12 " gives -12, "- 12" gives nullopt.
std::optional<int> toInt(std::string_view text)
{
    size_t i = 0, e = text.size();
    while (i < e && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (e > i && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (i == e) return std::nullopt;
    bool neg = false;
    if (text[i] == '-' || text[i] == '+') {
        neg = text[i] == '-';
        ++i;
    }
    if (i == e) return std::nullopt;
    long long v = 0;
    for (; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // Tested after each digit, so v cannot overflow however long the text is.
        if (v > INT_MAX) return std::nullopt;
    }
    return static_cast<int>(neg ? -v : v);
}

std::optional<int> toIntOr(std::string_view text, int empty)
{
    // One non-blank character is enough to leave the decision to toInt, so "x" gives nullopt and
    // not `empty`.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return toInt(text);
    return empty;
}

std::optional<int> toMinutes(std::string_view text)
{
    const std::string t = TrimmedCopy(std::string(text));
    const size_t colon = t.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || t.size() - colon - 1 < 1 || t.size() - colon - 1 > 2)
        return std::nullopt;
    auto h = toInt(t.substr(0, colon));
    auto m = toInt(t.substr(colon + 1));
    // Hour 24 is let through, so "24:00" gives 1440.
    if (!h || !m || *h < 0 || *h > 24 || *m < 0 || *m > 59) return std::nullopt;
    // toInt alone would accept signs and blanks, as in "+9:05" or "9: 5"; this loop turns them
    // away.
    for (char c : t)
        if (c != ':' && !std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return *h * 60 + *m;
}

std::string inParentheses(const std::string& text, std::string* before)
{
    const size_t open = text.find('(');
    if (open == std::string::npos) {
        if (before) *before = TrimmedCopy(text);
        return {};
    }
    size_t close = text.find(')', open + 1);
    // Without a closing parenthesis the rest counts as inside: "Hall (A1" gives "A1", with "Hall"
    // before it.
    if (close == std::string::npos) close = text.size();
    if (before) *before = TrimmedCopy(text.substr(0, open));
    return TrimmedCopy(text.substr(open + 1, close - open - 1));
}

bool alternativeImport() { return (settings().settingsFlags & ALTERNATIVE_IMPORT) != 0; }

Reservation* coveringReservation(int roomId, int week, int day, int slot)
{
    for (Reservation* r : P().reservationMap) {
        if (!IntListContains(&r->rooms, roomId)) continue;
        if (week < r->fromWeek || week > r->toWeek || day < r->fromDay || day > r->toDay) continue;
        // The end slot is exclusive: start 4 with duration 2 covers 4 and 5. The first match in
        // map order wins.
        if (slot < r->start || slot >= r->start + r->duration) continue;
        return r;
    }
    return nullptr;
}

std::unique_ptr<Reservation> newRoomReservation(int roomId, int week, int day, int slot, int slots)
{
    auto r = NewReservation();
    r->fromWeek = r->toWeek = week;
    r->fromDay = r->toDay = day;
    r->start = slot;
    r->duration = slots;
    AddToIntList(&r->rooms, roomId);
    return r;
}

}  // namespace csvimp
