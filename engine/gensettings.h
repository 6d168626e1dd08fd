#pragma once
// What the generation settings screen shows and collects: the programmes
// (all checked at first), the years of the checked programmes (checked unless
// blocked) and the group-size deviation. The window layer mirrors this record
// in its lists and calls StartGeneratingFrom on START.
#include <string>
#include <vector>

#include "engine/generator.h"

struct GenChoiceItem {
    std::string label;  // CP1250
    int value = 0;      // programme id or year
    bool checked = true;
    bool greyed = false;  // blocked year
};

struct GenerationSettings {
    std::vector<GenChoiceItem> programs;  // sorted by name (the program's collation)
    std::vector<GenChoiceItem> years;     // "1." .. "n."
    int deviation = 0;                    // percent
};

// Every programme but the default one, checked, and the years they give.
void fillOptPrograms(GenerationSettings& s);
// Years 1..n, n the largest year count among the checked programmes.
void refreshOptYears(GenerationSettings& s);
// ALL (1) or NONE (0); the years list is not rebuilt.
void PrgChooseAllNone(GenerationSettings& s, bool all);
// The checked programme ids and year values.
void collectOptChoice(const GenerationSettings& s, IntList* programs, IntList* years);
// Collects the choice and runs the generation.
GenRunResult StartGeneratingFrom(const GenerationSettings& s, const GenRunOptions& options = {});
