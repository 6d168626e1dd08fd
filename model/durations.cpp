/*
 * Reads, edits and prints the weekly hours of a turn, together with the anchors, daily timing and
 * number that share its stored text. Hours text is read by readHours, which the numeric functions
 * reach through parseDurationString. New list entries go through insertDurationForPeriod, which
 * keeps their weeks rising, so callers must add them in week order. printStored and readStored
 * handle the stored text, whose extra parts follow the marks "@", "=" and "#". The public
 * overloads differ in whether the values live in a Turn or a TurnDurations, and in whether the
 * slot count is passed in or taken from the project.
 */
#include "model/durations.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "model/project.h"
#include "model/records.h"

namespace {

// Number of entries by which a full list asks to grow.
constexpr int kEntryGrowth = 3;

// Compares the characters directly, so the locale plays no part and negative char values are
// allowed, unlike with std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal digits at `pos`, saturating at INT_MAX; false when there is none.
bool readDigits(const std::string& s, size_t& pos, int& out)
{
    // On failure neither pos nor out is changed.
    if (pos >= s.size() || !isDigit(s[pos])) return false;
    int64_t v = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        // v is at most INT_MAX before each step, so the multiplication fits in 64 bits. Digits
        // past the limit are still consumed, which leaves pos behind the whole number.
        v = std::min<int64_t>(v * 10 + (s[pos] - '0'), INT_MAX);
        ++pos;
    }
    out = static_cast<int>(v);
    return true;
}

// Leading number of a text as the C library reads one: blanks, an optional
// sign, digits; 0 when there are no digits. Saturates at +-INT_MAX.
int leadingNumber(const std::string& s, size_t pos = 0, bool allowSign = true)
{
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
    bool negative = false;
    if (allowSign && pos < s.size() && (s[pos] == '-' || s[pos] == '+')) {
        negative = s[pos] == '-';
        ++pos;
    }
    int v = 0;
    if (!readDigits(s, pos, v)) return 0;
    // v is never negative and at most INT_MAX, so changing its sign cannot overflow.
    return negative ? -v : v;
}

// Reads an HoursString term by term. Rewrites the character after a decimal
// point as the grammar says. -1 when rejected.
float readHours(std::string& s, std::vector<float>* terms)
{
    // Terms are joined by "+": "2+1.5" gives the terms 2 and 1.5 and returns 3.5. Terms are
    // appended as they are read, so after a rejection the vector may hold the ones before the
    // error.
    const size_t n = s.size();
    size_t i = 0;
    double sum = 0;
    for (;;) {
        while (i < n && s[i] == ' ') ++i;
        // Blank text is therefore 0 hours and not an error, and "2+" reads as 2.
        if (i == n) break;  // blank text, or blanks after a final "+"
        int whole = 0;
        if (!readDigits(s, i, whole)) return -1.0f;
        double term = whole;
        if (i < n && s[i] == '.') {
            // Only one character is allowed after the point, and only "5" adds a half. "1.7" is
            // rewritten to "1.0" and reads as 1. "1.25" is rejected because a digit follows, but
            // by then its "2" has already been replaced. A point at the very end adds nothing.
            ++i;
            if (i < n) {
                if (s[i] == '5')
                    term += 0.5;
                else if (s[i] != '0')
                    s[i] = '0';
                ++i;
                if (i < n && isDigit(s[i])) return -1.0f;
            }
        }
        while (i < n && s[i] == ' ') ++i;
        if (terms) terms->push_back(static_cast<float>(term));
        sum += term;
        if (i == n) break;
        if (s[i] != '+') return -1.0f;
        ++i;
        if (i == n) break;
    }
    return static_cast<float>(sum);
}

// Missing or empty text counts as 0, while rejected text passes on the -1 of readHours.
float hoursOf(const DurationEntry& e)
{
    if (!e.hasText || e.text.empty()) return 0.0f;
    return parseDurationString(e.text);
}

// "1,,2" gives three parts with an empty one in the middle, and empty text gives one empty part.
// This lets the callers notice empty items.
std::vector<std::string> splitKeepingEmpty(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

void appendEntry(DurationList* list, int fromWeek, int toWeek, const std::string& text)
{
    // Asks for a few more places at a time: a list full at 3 entries reserves 6.
    if (list->items.size() == list->items.capacity())
        list->items.reserve(list->items.capacity() + kEntryGrowth);
    list->items.push_back(DurationEntry{fromWeek, toWeek, text, true});
}

std::string entryText(const DurationEntry& e) { return e.hasText ? e.text : std::string(); }

// The form shown to users: one week is "5:2", a run of weeks is "5-8:2".
std::string userItem(const DurationEntry& e)
{
    if (e.fromWeek == e.toWeek) return std::to_string(e.fromWeek) + ":" + entryText(e);
    return std::to_string(e.fromWeek) + "-" + std::to_string(e.toWeek) + ":" + entryText(e);
}

// A slot count of 0 is treated as 1, so the result is never negative and can serve as the upper
// bound for std::clamp.
int lastSlot(int slotCount) { return std::max(slotCount, 1) - 1; }

}  // namespace

void initDurationList(DurationList* list)
{
    if (list) list->items = {};
}

// Keeps the capacity for refilling, whereas discardDurationList also asks for the memory to be
// released.
void clearDurationList(DurationList* list)
{
    if (list) list->items.clear();
}

void discardDurationList(DurationList* list)
{
    if (!list) return;
    list->items.clear();
    list->items.shrink_to_fit();
}

void copyDurationList(DurationList* dst, const DurationList* src)
{
    // Copying a list onto itself must stop here, because the discard below would empty the source
    // before it is read.
    if (!dst || !src || dst == src) return;
    discardDurationList(dst);
    // Reserving first makes the copy take over the spare capacity of the source, not just its
    // entries.
    dst->items.reserve(src->items.capacity());
    dst->items = src->items;
}

void increaseDurCapacity(DurationList* list, int n)
{
    // Values below 1 are ignored, so the capacity never shrinks here. The growth is added to the
    // current capacity, not to the number of entries.
    if (!list || n < 1) return;
    list->items.reserve(list->items.capacity() + static_cast<size_t>(n));
}

int durationListCapacity(const DurationList* list)
{
    return list ? static_cast<int>(list->items.capacity()) : 0;
}

void initDurationEntry(DurationEntry* e, int fromWeek, int toWeek, const char* text)
{
    if (!e) return;
    e->fromWeek = fromWeek;
    e->toWeek = toWeek;
    // A null text and an empty one are kept apart: both store "", but only null leaves hasText
    // false.
    e->hasText = text != nullptr;
    e->text = text ? text : "";
}

void clearDurationEntry(DurationEntry* e)
{
    if (e) *e = DurationEntry{};
}

void copyDurationEntry(DurationEntry* dst, const DurationEntry* src)
{
    if (dst && src) *dst = *src;
}

int insertDuration(DurationList* list, int week, const std::string& text)
{
    return insertDurationForPeriod(list, week, week, text);
}

int insertDurationForPeriod(DurationList* list, int fromWeek, int toWeek, const std::string& text)
{
    if (!list) return -1;
    // Empty text or a reversed range adds nothing and still returns 0, so a return of 0 does not
    // prove that an entry was added.
    if (text.empty() || fromWeek > toWeek) return 0;
    if (list->items.empty()) {
        list->items.reserve(kEntryGrowth);
        appendEntry(list, fromWeek, toWeek, text);
        return 0;
    }
    DurationEntry& last = list->items.back();
    if (last.toWeek >= fromWeek) return -1;  // weeks must rise; also keeps toWeek + 1 in range
    // Joins a run that follows directly with the same text: 3-4 "2" and then week 5 "2" become
    // 3-5. Texts are compared as written, so "2" and "2.0" stay separate entries.
    if (last.hasText && last.text == text && last.toWeek + 1 == fromWeek) {
        last.toWeek = toWeek;
        return 0;
    }
    appendEntry(list, fromWeek, toWeek, text);
    return 0;
}

const std::string* getDurationString(const DurationList* list, int week)
{
    return getDurationStringAndPeriod(list, week, nullptr, nullptr);
}

// The pointer refers into the list, so it must not be used after the list changes. The week
// outputs are written only when an entry covers the week, and then even if that entry has no text
// and the result is null.
const std::string* getDurationStringAndPeriod(const DurationList* list, int week, int* fromWeek, int* toWeek)
{
    if (!list) return nullptr;
    for (const DurationEntry& e : list->items) {
        if (e.fromWeek <= week && week <= e.toWeek) {
            if (fromWeek) *fromWeek = e.fromWeek;
            if (toWeek) *toWeek = e.toWeek;
            return e.hasText ? &e.text : nullptr;
        }
    }
    return nullptr;
}

float parseDurationStringForWeek(const DurationList* list, int week)
{
    // Hours stored without weeks, as entry 0-0, are not found for week 1 or later and so count as
    // 0 there. Rejected text gives -1.
    const std::string* text = getDurationString(list, week);
    if (!text || text->empty()) return 0.0f;
    return parseDurationString(*text);
}

bool DurationContainsWeek(const DurationList* list, int week)
{
    if (!list) return false;
    for (const DurationEntry& e : list->items) {
        // Covering the week is not enough: an entry whose hours are 0 does not count.
        if (e.fromWeek <= week && week <= e.toWeek && e.hasText && !e.text.empty() &&
            parseDurationString(e.text) != 0.0f)
            return true;
    }
    return false;
}

float getTotalDurationHrs(const DurationList* list)
{
    if (!list) return 0.0f;
    double total = 0;
    for (const DurationEntry& e : list->items) {
        // Calculated in double so that extreme week numbers cannot overflow an int. Weeks 3-5 are
        // three weeks, so 2 hours each add 6; an entry 0-0 counts as one week.
        double weeks = static_cast<double>(e.toWeek) - static_cast<double>(e.fromWeek) + 1.0;
        total += static_cast<double>(hoursOf(e)) * weeks;
    }
    return static_cast<float>(total);
}

float getTotalDurationHrsModular(const DurationList* list)
{
    // The weeks are ignored: a single entry 3-10 with "30" gives 30, not 240. With no entry or
    // several the result is 0.
    if (!list || list->items.size() != 1) return 0.0f;
    return hoursOf(list->items.front());
}

// May rewrite the caller's text, as readHours describes. Callers that go on to store the text use
// this overload to get the corrected form.
float parseDurationString(std::string* text)
{
    if (!text || text->empty()) return 0.0f;
    return readHours(*text, nullptr);
}

float parseDurationString(const std::string& text)
{
    // Works on a copy, so the caller's text stays as it was and any correction is dropped.
    std::string copy = text;
    return parseDurationString(&copy);
}

std::vector<float> analizeDurationString(const std::string& text, int* count)
{
    std::vector<float> blocks;
    std::string copy = text;
    std::vector<float> terms;
    // Blank, zero and rejected texts all end here with no blocks.
    if (copy.empty() || readHours(copy, &terms) <= 0.0f) {
        if (count) *count = 0;
        return blocks;
    }
    blocks.reserve(terms.size());
    // Zero terms are dropped except for the first: "0+2+0" gives the blocks 0 and 2.
    for (size_t i = 0; i < terms.size(); ++i)
        if (i == 0 || terms[i] != 0.0f) blocks.push_back(terms[i]);
    if (count) *count = static_cast<int>(blocks.size());
    return blocks;
}

float getDurationStringHrs(const std::string& text, int* count)
{
    int n = 0;
    std::vector<float> blocks = analizeDurationString(text, &n);
    // Returns without touching the caller's count, unlike analizeDurationString, which sets it to
    // 0. Callers should give it a starting value.
    if (n == 0) return 0.0f;
    double sum = 0;
    for (float b : blocks) sum += b;
    if (count) *count = n;
    return static_cast<float>(sum);
}

int parseExtendedDurationString(DurationList* list, const std::string& text, int fromWeek, int toWeek)
{
    if (!list) return -1;
    // Blanks are refused here, although readHours would accept them.
    for (char c : text)
        if (!isDigit(c) && c != '+' && c != ',' && c != '-' && c != '.' && c != ':') return -1;

    if (text.find(':') == std::string::npos) {
        // Hours without weeks apply to the whole range passed in. The copy is stored in its
        // corrected form, so "1.3" is kept as "1.0".
        std::string hours = text;
        // Written as a negated comparison to refuse 0 as well as the -1 of rejected text. The list
        // is cleared only after this test, so bad input leaves it alone.
        if (!(parseDurationString(&hours) > 0.0f)) return -1;
        clearDurationList(list);
        insertDurationForPeriod(list, fromWeek, toWeek, hours);
        return 0;
    }

    // Items are collected in a separate list, so an error in a later item leaves the caller's list
    // unchanged.
    DurationList fresh;
    for (const std::string& item : splitKeepingEmpty(text, ',')) {
        if (item.empty()) return -1;
        if (std::count(item.begin(), item.end(), ':') != 1) return -1;
        const size_t colon = item.find(':');
        if (colon == 0 || colon + 1 == item.size()) return -1;
        // Refuses a range with a missing end, such as "-5:2" or "5-:2".
        if (item[0] == '-' || item[colon - 1] == '-') return -1;
        const std::string weeks = item.substr(0, colon);
        std::string hours = item.substr(colon + 1);
        int from = 0, to = 0;
        const size_t dash = weeks.find('-');
        if (dash != std::string::npos) {
            if (std::count(weeks.begin(), weeks.end(), '-') != 1) return -1;
            for (char c : weeks)
                if (!isDigit(c) && c != '-') return -1;
            // Signs are switched off so that the dash can only separate: "3-5" gives 3 and 5.
            from = leadingNumber(weeks, 0, false);
            to = leadingNumber(weeks, dash + 1, false);
        } else {
            from = to = leadingNumber(weeks, 0, false);
        }
        if (!(parseDurationString(&hours) > 0.0f)) return -1;
        insertDurationForPeriod(&fresh, from, to, hours);  // a week that does not rise adds nothing
    }
    copyDurationList(list, &fresh);
    return 0;
}

std::string prepareDurationString(const DurationList* list, int fromWeek, int toWeek)
{
    if (!list) return {};
    if (list->items.size() == 1) {
        const DurationEntry& e = list->items.front();
        // Hours alone are enough when the single entry spans exactly the given weeks. Each end may
        // also be 0, which stands for no week given. For weeks 1-20 an entry 1-20 prints as "2",
        // but an entry 3-5 as "3-5:2".
        if ((e.fromWeek == fromWeek || e.fromWeek == 0) && (e.toWeek == toWeek || e.toWeek == 0))
            return entryText(e);
    }
    std::string out;
    for (const DurationEntry& e : list->items) {
        if (!out.empty()) out += ',';
        out += userItem(e);
    }
    return out;
}

std::string GetOblDurationString(const DurationList* list)
{
    if (!list) return {};
    std::string out;
    for (size_t i = 0; i < list->items.size(); ++i) {
        const DurationEntry& e = list->items[i];
        if (i > 0) out += ',';
        // Only hours without weeks are printed bare; unlike prepareDurationString, this takes no
        // account of the turn's own weeks.
        out += (e.fromWeek == 0 && e.toWeek == 0) ? entryText(e) : userItem(e);
    }
    return out;
}

namespace {

std::string printStored(const DurationList& durations, const Anchor* anchors, int anchorCount,
                        const AdvancedTiming* timing, int dynamicNum, int slotCount)
{
    std::string out;
    for (size_t i = 0; i < durations.items.size(); ++i) {
        const DurationEntry& e = durations.items[i];
        if (i > 0) out += ',';
        // Both ends are always written, so a single week is "5-5:2" here and not "5:2" as in the
        // user form.
        out += std::to_string(e.fromWeek) + "-" + std::to_string(e.toWeek) + ":" + entryText(e);
    }
    // Optional parts are written only when in use. Hours "2" in weeks 1-10, an anchor 7 with an
    // offset of 2 days and dynamicNum 4 give "1-10:2@7+2d#4".
    if (anchorCount > 0) out += "@" + getAnchorsStr(anchors, anchorCount);
    if (timing[0].enabled != -1) out += "=" + getAdvancedTiming(timing, slotCount);
    if (dynamicNum > 0) out += "#" + std::to_string(dynamicNum);
    return out;
}

void readStored(DurationList* durations, Anchor* anchors, int* anchorCount, AdvancedTiming* timing,
                int* dynamicNum, const std::string& text, int slotCount)
{
    const size_t n = text.size();
    const size_t marks[3] = {text.find('@'), text.find('='), text.find('#')};
    // A part runs from its mark to the next mark after it (each mark ends the text before it).
    auto partAfter = [&](size_t mark) {
        // Compares positions instead of assuming an order, so the marked parts may come in any
        // order.
        size_t end = n;
        for (size_t m : marks)
            if (m != std::string::npos && m > mark && m < end) end = m;
        return text.substr(mark + 1, end - mark - 1);
    };
    size_t mainEnd = n;
    // A mark that is absent has the position npos, the largest size_t, so it never wins the
    // minimum.
    for (size_t m : marks) mainEnd = std::min(mainEnd, m);

    // Without their marks, anchors and timing keep the values they had, whereas the number is
    // reset to 0 and the durations are cleared.
    if (marks[0] != std::string::npos) parseAnchorsStr(anchors, anchorCount, partAfter(marks[0]));
    if (marks[1] != std::string::npos) parseAdvancedTimingStr(timing, partAfter(marks[1]), slotCount);
    *dynamicNum = marks[2] != std::string::npos ? leadingNumber(partAfter(marks[2])) : 0;

    // Tokens end at "," or ":"; one ending at ":" is a week range, any other is
    // the hours of the last range read (weeks 0-0 before any range).
    clearDurationList(durations);
    const std::string main = text.substr(0, mainEnd);
    // In "1-10:2,12-12:3" the token "1-10" sets the range and "2" is added for it, then the same
    // happens for week 12. A plain "4" is added as 0-0. In "1-5:2,3" the "3" would repeat weeks
    // 1-5, so the insertion refuses it.
    int from = 0, to = 0;
    size_t pos = 0;
    for (;;) {
        size_t end = main.find_first_of(",:", pos);
        if (end == std::string::npos) end = main.size();
        const std::string token = main.substr(pos, end - pos);
        if (end < main.size() && main[end] == ':') {
            size_t p = 0;
            while (p < token.size() && (token[p] == ' ' || token[p] == '\t')) ++p;
            // Steps over a leading sign and the digits, so that only a dash behind the first
            // number is taken as the range separator.
            if (p < token.size() && (token[p] == '-' || token[p] == '+')) ++p;
            while (p < token.size() && isDigit(token[p])) ++p;
            from = leadingNumber(token);
            to = (p < token.size() && token[p] == '-') ? leadingNumber(token, p + 1) : from;
        } else {
            // Empty tokens need no test here, because the insertion ignores empty text.
            insertDurationForPeriod(durations, from, to, token);
        }
        if (end >= main.size()) break;
        pos = end + 1;
    }
}

// Read at each call, so the overloads that use it depend on the time list of the project at that
// moment.
int turnSlotCount() { return P().timeList.count; }

}  // namespace

std::string prepareXmlDurationString(const TurnDurations& turn, int slotCount)
{
    return printStored(turn.durations, turn.anchors.data(), turn.anchorCount, turn.timing.data(), turn.dynamicNum,
                       slotCount);
}

void parseXmlDurationString(TurnDurations* turn, std::string text, int slotCount)
{
    if (!turn) return;
    readStored(&turn->durations, turn->anchors.data(), &turn->anchorCount, turn->timing.data(), &turn->dynamicNum,
               text, slotCount);
}

std::string prepareXmlDurationString(const Turn* turn)
{
    if (!turn) return {};
    return printStored(turn->durations, turn->anchors.data(), turn->numOfAnchors, turn->advancedTiming.data(),
                       turn->dynamicNum, turnSlotCount());
}

void parseXmlDurationString(Turn* turn, std::string text)
{
    if (!turn) return;
    // Writes straight into the turn, so anchors and timing that the text leaves out survive. The
    // overload with slotCount starts from fresh values instead.
    readStored(&turn->durations, turn->anchors.data(), &turn->numOfAnchors, turn->advancedTiming.data(),
               &turn->dynamicNum, text, turnSlotCount());
}

std::string prepareXmlDurationString(const Turn* turn, int slotCount)
{
    if (!turn) return {};
    TurnDurations d;
    d.durations = turn->durations;
    d.anchors = turn->anchors;
    d.anchorCount = turn->numOfAnchors;
    // Stops at the end of the shorter array, so the two timing arrays need not have the same size.
    for (size_t i = 0; i < d.timing.size() && i < turn->advancedTiming.size(); ++i) d.timing[i] = turn->advancedTiming[i];
    d.dynamicNum = turn->dynamicNum;
    return prepareXmlDurationString(d, slotCount);
}

void parseXmlDurationString(Turn* turn, std::string text, int slotCount)
{
    if (!turn) return;
    // Every part the text leaves out is reset, not kept from before.
    TurnDurations d;
    parseXmlDurationString(&d, std::move(text), slotCount);
    turn->durations = d.durations;
    turn->anchors = d.anchors;
    turn->numOfAnchors = d.anchorCount;
    for (size_t i = 0; i < d.timing.size() && i < turn->advancedTiming.size(); ++i) turn->advancedTiming[i] = d.timing[i];
    turn->dynamicNum = d.dynamicNum;
}

std::string getAnchorsStr(const Turn* turn)
{
    return turn ? getAnchorsStr(turn->anchors.data(), turn->numOfAnchors) : std::string();
}

void parseAnchorsStr(Turn* turn, std::string text)
{
    if (turn) parseAnchorsStr(turn->anchors.data(), &turn->numOfAnchors, std::move(text));
}

std::string getAdvancedTiming(const Turn* turn)
{
    return turn ? getAdvancedTiming(turn->advancedTiming.data(), turnSlotCount()) : std::string();
}

void parseAdvancedTimingStr(Turn* turn, const std::string& text)
{
    if (turn) parseAdvancedTimingStr(turn->advancedTiming.data(), text, turnSlotCount());
}

std::string getAnchorsStr(const Anchor* anchors, int count)
{
    if (!anchors) return {};
    // Limits the count to the size of an anchor array, so a larger value cannot lead past its end.
    count = std::clamp(count, 0, MAX_ANCHORS);
    std::string out;
    for (int i = 0; i < count; ++i) {
        const Anchor& a = anchors[i];
        if (i > 0) out += ',';
        out += std::to_string(a.anchorId);
        // An anchor without an offset is just its number. Otherwise sign, amount and unit follow:
        // anchor 7, negative, 2 hours gives "7-2h".
        if (a.offset > 0) {
            out += a.negative ? '-' : '+';
            out += std::to_string(a.offset);
            out += a.inHours ? 'h' : 'd';
        }
    }
    return out;
}

void parseAnchorsStr(Anchor* anchors, int* count, std::string text)
{
    if (!anchors || !count) return;
    const char* blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        *count = 0;
        // Only the first anchor's offset is reset; the remaining ones keep their contents, and the
        // count of 0 marks them as unused.
        anchors[0].negative = 0;
        anchors[0].offset = 0;
        anchors[0].inHours = 0;
        return;
    }
    text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

    int n = 0;
    for (const std::string& item : splitKeepingEmpty(text, ',')) {
        // Anchors beyond MAX_ANCHORS are dropped without an error.
        if (n >= MAX_ANCHORS) break;
        Anchor& a = anchors[n++];
        a.anchorId = leadingNumber(item, 0, false);
        const size_t minus = item.find('-');
        const size_t plus = item.find('+');
        if (minus == std::string::npos && plus == std::string::npos) {
            a.negative = 0;
            a.offset = 0;
            a.inHours = 1;
            continue;
        }
        // A minus takes precedence if the item contains both signs.
        const size_t sign = minus != std::string::npos ? minus : plus;
        a.negative = minus != std::string::npos ? 1 : 0;
        a.offset = leadingNumber(item, sign + 1, false);
        // Hours are the default unit: "7+2" means 2 hours, and only a "d" or "D" after the sign
        // makes it days.
        a.inHours = item.find_first_of("dD", sign + 1) == std::string::npos ? 1 : 0;
    }
    *count = n;
}

std::string getAdvancedTiming(const AdvancedTiming* timing, int slotCount)
{
    if (!timing) return {};
    const int last = lastSlot(slotCount);
    std::string out;
    for (int d = 0; d < ADVANCED_TIMING_DAYS; ++d) {
        const AdvancedTiming& t = timing[d];
        if (d > 0) out += ',';
        // The slots of a disabled day are not written, so they come back as the full range.
        if (t.enabled == 0)
            out += '0';
        else if (t.enabled == -1 || (t.fromSlot == 0 && t.toSlot == last))
            out += '1';  // -1 past the first day: never set, the reader's default
        else
            out += "1:" + std::to_string(t.fromSlot + 1) + "-" + std::to_string(t.toSlot + 1);
    }
    return out;
}

void parseAdvancedTimingStr(AdvancedTiming* timing, const std::string& text, int slotCount)
{
    if (!timing) return;
    const int last = lastSlot(slotCount);
    if (text.empty() || (text[0] != '0' && text[0] != '1')) {
        // Marks the timing as absent through the first item alone; the other days are not touched.
        timing[0] = AdvancedTiming{-1, 0, last};
        return;
    }
    int day = 0;
    size_t pos = 0;
    while (day < ADVANCED_TIMING_DAYS && pos < text.size()) {
        size_t comma = text.find(',', pos);
        const std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        // Each day starts with the full range, which stays unless the item names slots. Anything
        // not starting with "1" disables the day.
        AdvancedTiming t{item.empty() || item[0] != '1' ? 0 : 1, 0, last};
        if (t.enabled == 1 && item.size() > 1 && item[1] == ':') {
            const size_t dash = item.find('-', 2);
            if (dash == std::string::npos) break;  // the remaining days: full range
            const int firstSlot = leadingNumber(item, 2, false);
            const int lastNumber = leadingNumber(item, dash + 1, false);
            int from = 0, to = 0;
            // With a first number of 0 the second one is taken as it stands: "1:0-5" gives slots 0
            // to 5. Otherwise both are lowered by one, so "1:3-6" gives 2 to 5.
            if (firstSlot == 0) {
                to = lastNumber;
            } else {
                from = firstSlot - 1;
                to = lastNumber == 0 ? 0 : lastNumber - 1;
            }
            // Fits the range to the current slot count: with 4 slots, "1:3-6" becomes 2 to 3.
            t.fromSlot = std::clamp(from, 0, last);
            t.toSlot = std::clamp(to, 0, last);
        }
        timing[day++] = t;
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    // Days the text does not reach are enabled for the full range, including the day at which a
    // missing dash ended the loop.
    for (; day < ADVANCED_TIMING_DAYS; ++day) timing[day] = AdvancedTiming{1, 0, last};
}
