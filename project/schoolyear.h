#pragma once
// The project's school-year values kept in the project file's `settings`
// element: the school year, the two semesters, the organisation and the five
// terms. A project load replaces them only when it succeeded.
#include <array>
#include <string>

#include "model/calendar.h"

struct SchoolYearSettings {
    int schoolYear = 2026;
    Semester winterSemester{1, 10, 15, 1};
    Semester summerSemester{15, 2, 31, 5};
    std::string orgCity;
    std::string orgName;
    std::array<std::string, 5> termNames{"1", "2", "3", "4", "5"};
    std::array<int, 5> termFromWeek{1, 1, 1, 1, 1};
    std::array<int, 5> termToWeek{1, 1, 1, 1, 1};
    bool operator==(const SchoolYearSettings&) const = default;
};

SchoolYearSettings& schoolYearSettings();
// The defaults, with the school year of the current calendar year.
SchoolYearSettings DefaultSchoolYearSettings();
// Installs the values and recomputes the school-year calendar from the winter
// semester's start and the school year.
void ApplySchoolYearSettings(const SchoolYearSettings& values);

struct WeekChangeResult;
// The school year begins `weeks` weeks later: the lessons, turns and blocks
// move as ShiftScheduleWeeks moves them, the five terms' weeks move with them
// (staying at week 1 or later), and the winter semester (with the school-year
// start) begins 7 x weeks days later. Refused (status -1, nothing changed)
// for a count outside 1..51 or a store without room for the lessons.
WeekChangeResult ExtendSchoolYear(int weeks);
