#pragma once
// Course file imports: the standard course file (one line a turn), the
// numbered course files 1 to 4 of the alternative layout, and the course
// file of the KVR information system, converted into the standard form first.
#include <string>

#include "exchange/importreport.h"

// The standard file, or with ALTERNATIVE_IMPORT the numbered file
// `fileNumber` (1 to 4; 5 and 6 read nothing).
ImportReport csvImportCourses(const std::string& path, int fileNumber = 1);

// The numbered-file number a path names: the highest of "1.csv" .. "6.csv"
// it contains, else 1.
int courseFileNumber(const std::string& path);

// Hours of a numbered file as a duration text: up to 2 and above 10 the
// number itself, else blocks of two with a trailing one for odd hours
// (3 "2+1", 4 "2+2", ... 10 "2+2+2+2+2").
std::string calcDuration(int hours);

// Name of the converted KVR file in the data folder.
inline constexpr const char* KVR_TEMP_FILE = "tempKVRfile.csv";

struct KvrConversion {
    int result = 0;        // 1 converted, 0 a file could not be opened or written, -1 a line could not be read
    std::string path;      // the converted file (result 1)
    int line = 0;          // the line that could not be read (result -1)
    std::string error;
    int skippedLines = 0;  // lines shorter than 10 characters passed over
};
// Converts a KVR course file: the header line passed over, each further line
// of 19 fields (program, its code, year, branch, its code, course, its code,
// semester, tutor kind, first and last week, total, lecture, tutorial,
// laboratory and seminar hours, tutor surname, first name and code) gives
// one standard line per kind of hours above 0. Lines shorter than 10
// characters are passed over.
KvrConversion convertKVRFile(const std::string& path);

// Forgets the numbered-file working data of the courses (kept between the
// imports of files 1 to 4 until the program ends).
void resetNumberedCourseData();
