#pragma once
// Duration lists and the duration texts:
//  - HoursString: one week's lesson blocks, terms joined by "+" ("2+1", "1.5");
//  - ExtendedDurationString: what the user types and CSV files carry
//    ("3", "1-5:2,8:3");
//  - XmlDurationString: the stored form shared by the project file and the
//    database ("1-5:2,6-15:2+1@12+1d=1,1,1,1,0,0,0#3").
// Week numbers are not limited to 1..52; runs are inserted in constant time
// and numbers read from text saturate at INT_MAX.
#include <array>
#include <string>
#include <vector>

#include "model/durationlist.h"

constexpr int ADVANCED_TIMING_DAYS = 7;

// The duration fields of a turn, as one stored duration text carries them.
struct TurnDurations {
    DurationList durations;
    std::array<Anchor, MAX_ANCHORS> anchors{};
    int anchorCount = 0;
    std::array<AdvancedTiming, ADVANCED_TIMING_DAYS> timing{};  // Monday first
    int dynamicNum = 0;
    bool operator==(const TurnDurations&) const = default;
};

// List handling.
void initDurationList(DurationList* list);
void clearDurationList(DurationList* list);    // count 0, storage kept
void discardDurationList(DurationList* list);  // count and capacity 0
void copyDurationList(DurationList* dst, const DurationList* src);
void increaseDurCapacity(DurationList* list, int n);
int durationListCapacity(const DurationList* list);

void initDurationEntry(DurationEntry* e, int fromWeek, int toWeek, const char* text);  // null text: no text
void clearDurationEntry(DurationEntry* e);
void copyDurationEntry(DurationEntry* dst, const DurationEntry* src);

// Appends week `week` with `text`; weeks must rise. 0, or -1 when refused.
int insertDuration(DurationList* list, int week, const std::string& text);
// The same for every week from..to (in one step); -1 when the first week is refused.
int insertDurationForPeriod(DurationList* list, int fromWeek, int toWeek, const std::string& text);

// Text of the entry holding `week`; null when none.
const std::string* getDurationString(const DurationList* list, int week);
const std::string* getDurationStringAndPeriod(const DurationList* list, int week, int* fromWeek, int* toWeek);
float parseDurationStringForWeek(const DurationList* list, int week);
bool DurationContainsWeek(const DurationList* list, int week);
float getTotalDurationHrs(const DurationList* list);
float getTotalDurationHrsModular(const DurationList* list);

// Hours of an HoursString: 0 for null or blank, -1 when rejected. The pointer
// form rewrites the text in place as the grammar says ("1.7" becomes "1.0");
// the reference form works on its own copy.
float parseDurationString(std::string* text);
float parseDurationString(const std::string& text);

// Lesson blocks of an HoursString (none when its hours are not above 0).
std::vector<float> analizeDurationString(const std::string& text, int* count);
// Sum of the blocks; the count is left alone when there are none.
float getDurationStringHrs(const std::string& text, int* count);

// The user's form into the list; 0, or -1 with the list unchanged.
int parseExtendedDurationString(DurationList* list, const std::string& text, int fromWeek, int toWeek);
std::string prepareDurationString(const DurationList* list, int fromWeek, int toWeek);
std::string GetOblDurationString(const DurationList* list);

// Stored form. `slotCount` is the number of slots of the day's time list
// (the full range of an advanced-timing day).
std::string prepareXmlDurationString(const TurnDurations& turn, int slotCount);
void parseXmlDurationString(TurnDurations* turn, std::string text, int slotCount);

// The same on a turn, over the current project's time list.
struct Turn;
std::string prepareXmlDurationString(const Turn* turn);
void parseXmlDurationString(Turn* turn, std::string text);
// The same over a day of `slotCount` slots (a project being loaded, not yet
// the current one).
std::string prepareXmlDurationString(const Turn* turn, int slotCount);
void parseXmlDurationString(Turn* turn, std::string text, int slotCount);
std::string getAnchorsStr(const Turn* turn);
void parseAnchorsStr(Turn* turn, std::string text);
std::string getAdvancedTiming(const Turn* turn);
void parseAdvancedTimingStr(Turn* turn, const std::string& text);

std::string getAnchorsStr(const Anchor* anchors, int count);
void parseAnchorsStr(Anchor* anchors, int* count, std::string text);

std::string getAdvancedTiming(const AdvancedTiming* timing, int slotCount);
void parseAdvancedTimingStr(AdvancedTiming* timing, const std::string& text, int slotCount);
