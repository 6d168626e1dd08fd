// The small text forms: id lists, periods, semesters, holidays, tokens and
// file-name cleaning.
#include <string>

#include "fuzzsupport.h"
#include "model/textforms.h"

// Takes the same bytes through each small reader in turn and checks mostly by round trip: what a
// reader accepts, the matching writer must turn into text that reads back equal. The sections are
// independent of each other, apart from the parsed id list, which also serves to check the unique
// one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);

    IntList list;
    ReadStringToIntList(in, &list);
    // What is written reads back as the same list.
    std::string written = WriteIntListToString(&list);
    IntList again;
    ReadStringToIntList(written, &again);
    VT_FUZZ_CHECK(again == list, written);
    VT_FUZZ_CHECK(IntListToString(&list) == written, written);

    IntList unique;
    ReadStringToIntListUnique(in, &unique);
    // No value may occur twice, and the loop after this one checks that none was lost: 3,3,5 has
    // to leave both 3 and 5.
    for (int i = 0; i < unique.count(); ++i)
        for (int j = i + 1; j < unique.count(); ++j) VT_FUZZ_CHECK(unique[i] != unique[j], in);
    for (int v : list) VT_FUZZ_CHECK(IntListContains(&unique, v), in);

    // The C-string form stops at a NUL byte.
    std::string cstr(in.substr(0, in.find('\0')));
    IntList viaC;
    ReadStringToIntList(cstr.c_str(), &viaC);
    IntList viaView;
    ReadStringToIntList(std::string_view(cstr), &viaView);
    VT_FUZZ_CHECK(viaC == viaView, cstr);

    // -7 marks an output as untouched: a reader that refuses its text must leave every output as
    // it was, even when it fails halfway. The marks are set again before each reader.
    int a = -7, b = -7, c = -7, d = -7;
    if (ReadPeriodString(in, &a, &b) == 0) {
        int a2 = 0, b2 = 0;
        VT_FUZZ_CHECK(ReadPeriodString(PeriodString(a, b), &a2, &b2) == 0 && a2 == a && b2 == b, in);
    } else {
        VT_FUZZ_CHECK(a == -7 && b == -7, in);
    }
    a = b = c = d = -7;
    if (ReadSemesterString(in, &a, &b, &c, &d) == 0) {
        int a2 = 0, b2 = 0, c2 = 0, d2 = 0;
        VT_FUZZ_CHECK(ReadSemesterString(SemesterString(a, b, c, d), &a2, &b2, &c2, &d2) == 0 && a2 == a &&
                          b2 == b && c2 == c && d2 == d,
                      in);
    } else {
        VT_FUZZ_CHECK(a == -7 && b == -7 && c == -7 && d == -7, in);
    }
    a = b = -7;
    if (ReadHolidayString(in, &a, &b) == 0) {
        int a2 = 0, b2 = 0;
        VT_FUZZ_CHECK(ReadHolidayString(HolidayString(a, b), &a2, &b2) == 0 && a2 == a && b2 == b, in);
    } else {
        VT_FUZZ_CHECK(a == -7 && b == -7, in);
    }

    if (!in.empty()) {
        char sep = in[0];
        auto pieces = TokenizeString(in.substr(1), sep);
        std::string joined;
        // Empty pieces must survive: a;;b cut at ';' has to give a, an empty piece and b, or the
        // joined text would come out shorter than the input.
        for (size_t i = 0; i < pieces.size(); ++i) joined += (i ? std::string(1, sep) : "") + pieces[i];
        VT_FUZZ_CHECK(joined == in.substr(1), in);
    }

    std::string name(in);
    cleanStringStrangeChar(name);
    // Cleaning may drop or replace characters but not lengthen the name.
    VT_FUZZ_CHECK(name.size() <= in.size(), in);
    VT_FUZZ_CHECK(name.find_first_of(";&/\"\\:~*!{}[]") == std::string::npos, name);
    VT_FUZZ_CHECK(name.empty() || (name[0] != '-' && name[0] != '.'), name);
    return 0;
}
