#pragma once
// Deterministic synthetic projects (seeded): the benchmark sizes S, M, L and
// XL, and the small faculty of the sample projects. The same profile and seed
// always give the same project.
#include <cstdint>
#include <memory>
#include <string>

#include "model/project.h"
#include "project/projectfile.h"

struct GenProfile {
    std::string name;
    int programs = 1, years = 4;
    int groups = 48;           // all groups, subgroups included
    int courses = 60;
    int courseParts = 0;       // 0: about 1.6 per course
    int turns = 0;             // 0: about 0.8 per turn part
    int turnParts = 200;
    int tutors = 50;
    int rooms = 30;
    int buildings = 2, cities = 1;
    int students = 700;
    int enrolments = 6;        // courses per student
    int lessons = 0;           // 0: one to two per turn part
    int idStride = 1;          // > 1 spreads the ids (sparse ids)
    int slotsPerDay = 0;       // > 0: the day has that many time slots
    bool weekend = false;      // Saturday and Sunday are generated and shown
    // Planted form: the lessons are first laid down as a clash-free week in
    // the generator's rooms and hours, the turn parts that fit nowhere are
    // left out, and the lessons are then dropped (every twentieth stays,
    // locked): a complete timetable of the demand is known to exist. No
    // holidays, anchors, preferred starts or day timings.
    bool planted = false;
};

// "S", "M", "L", "XL" (case-insensitive), each also with "-planted" for its
// planted form, and "WIDE": 576 lectures whose turn parts list up to 144 of
// 1,789 groups, in days of 9 slots, Saturday and Sunday generated; false for
// another name.
bool GenProfileByName(const std::string& name, GenProfile* out);

// Builds the project and its header values.
std::unique_ptr<Project> GenerateProject(const GenProfile& profile, uint64_t seed, ProjectFileHeader* header);

// The sample faculty: two study programs of three years, groups with
// subgroups, about 30 courses with lectures and tutorials, 20 tutors, 12 rooms
// in two buildings, holidays, reservations and a placed week. Language 1 is
// English, 2 Slovenian (names and labels).
std::unique_ptr<Project> GenerateSampleProject(int language, ProjectFileHeader* header);
