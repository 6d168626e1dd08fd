/*
 * Converts between comma-separated text and an IntList, in list order both ways.
 */
#include "project/idlist.h"

#include <charconv>

#include "platform/xml.h"

void ReadIdList(std::string_view text, IntList* list, bool unique)
{
    ClearIntList(list);
    // Without this return the loop would read the empty text as one piece and add a 0.
    if (text.empty()) return;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string piece(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        int v = vt::xml::parseInt(piece.c_str());
        // Empty pieces count as 0: "5,,7," gives 5,0,7,0, or 5,0,7 with unique.
        if (!unique || !IntListContains(list, v)) AddToIntList(list, v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

std::string IdListText(const IntList& list)
{
    std::string out;
    out.reserve(static_cast<size_t>(list.count()) * 4);
    char buf[16];
    for (int i = 0; i < list.count(); ++i) {
        if (i) out += ',';
        auto r = std::to_chars(buf, buf + sizeof buf, list[i]);
        out.append(buf, r.ptr);
    }
    return out;
}
