#pragma once
// A big faculty built in the current project for benchmarks.
#include <vector>

struct BigFacultySize {
    int programs = 30;
    int yearsPerProgram = 5;      // one branch per year
    int groupsPerBranch = 10;     // a root, 3 divisions of class 1, 6 of class 2
    int rooms = 220;
    int tutors = 700;
    int courses = 1000;           // 7 turn parts each
    int students = 10000;
    int enrolmentsPerStudent = 10;
    int lessons = 12000;
    int reservations = 500;
};

struct BigFaculty {
    std::vector<int> rooms, tutors, groups, rootGroups, courses, turnParts, lessons, branches, reservations;
    std::vector<int> lessonCourse;  // course id of each turn part in turnParts order
};

// Replaces the current project by a fresh one holding the faculty.
BigFaculty buildBigFaculty(const BigFacultySize& size = {});
