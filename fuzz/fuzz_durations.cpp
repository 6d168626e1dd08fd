// Duration texts: the hours form, the typed form and the stored form.
#include <string>

#include "fuzzsupport.h"
#include "model/durations.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    int slots = size ? static_cast<unsigned char>(in[0]) % 40 : 0;

    std::string hours = in;
    float h = parseDurationString(&hours);
    VT_FUZZ_CHECK(h == parseDurationString(in), in);
    VT_FUZZ_CHECK(hours.size() == in.size(), in);
    // The rewritten text reads as the same hours and stays as it is.
    std::string again = hours;
    VT_FUZZ_CHECK(parseDurationString(&again) == h && again == hours, in);
    int count = -3;
    std::vector<float> blocks = analizeDurationString(in, &count);
    VT_FUZZ_CHECK(count == static_cast<int>(blocks.size()), in);
    int n = -3;
    getDurationStringHrs(in, &n);

    // Typed form: what is shown reads back to the same text.
    DurationList typed;
    // (A range whose first week is above its last adds nothing, so a text of
    // such ranges is accepted and gives an empty list.)
    const int typedResult = parseExtendedDurationString(&typed, in, 1, 52);
    if (typedResult == 0 && typed.count() > 0) {
        std::string shown = prepareDurationString(&typed, 1, 52);
        DurationList back;
        VT_FUZZ_CHECK(parseExtendedDurationString(&back, shown, 1, 52) == 0, shown);
        VT_FUZZ_CHECK(prepareDurationString(&back, 1, 52) == shown, shown);
        GetOblDurationString(&typed);
        getTotalDurationHrs(&typed);
        getTotalDurationHrsModular(&typed);
        for (const auto& e : typed.items) {
            VT_FUZZ_CHECK(e.fromWeek <= e.toWeek, shown);
            DurationContainsWeek(&typed, e.toWeek);
            parseDurationStringForWeek(&typed, e.fromWeek);
        }
    } else if (typedResult != 0) {
        DurationList untouched;
        insertDuration(&untouched, 3, "2");
        DurationList copy = untouched;
        VT_FUZZ_CHECK(parseExtendedDurationString(&copy, in, 1, 52) == -1 && copy == untouched, in);
    }

    // Stored form: printing what was read is stable.
    TurnDurations turn;
    parseXmlDurationString(&turn, in, slots);
    VT_FUZZ_CHECK(turn.anchorCount >= 0 && turn.anchorCount <= MAX_ANCHORS, in);
    for (int d = 0; d < ADVANCED_TIMING_DAYS; ++d)
        if (turn.timing[0].enabled != -1)
            VT_FUZZ_CHECK(turn.timing[d].fromSlot >= 0 && turn.timing[d].toSlot < std::max(slots, 1), in);
    std::string stored = prepareXmlDurationString(turn, slots);
    TurnDurations reread;
    parseXmlDurationString(&reread, stored, slots);
    VT_FUZZ_CHECK(prepareXmlDurationString(reread, slots) == stored, stored);
    getTotalDurationHrs(&turn.durations);
    return 0;
}
