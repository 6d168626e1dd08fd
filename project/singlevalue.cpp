/*
 * Reads and writes a small file as one whole text; the integer functions are thin layers over the
 * text ones, so they inherit their handling of missing files and write failures.
 */
#include "project/singlevalue.h"

#include <cstdio>
#include <sys/stat.h>

#include "model/log.h"
#include "platform/sys.h"
#include "platform/xml.h"

std::string ReadFromFile(const std::string& path, long defaultSize)
{
    struct stat st;
    long size = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<long>(st.st_size) : defaultSize;
    if (size < 0) size = 0;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    std::string out(static_cast<size_t>(size), '\0');
    size_t got = size > 0 ? std::fread(out.data(), 1, out.size(), f) : 0;
    std::fclose(f);
    // The read can deliver fewer bytes than the size promised; this cuts off the unused zero
    // bytes.
    out.resize(got);
    return out;
}

int64_t ReadFromFileLL(const std::string& path)
{
    // The longest 64-bit value, -9223372036854775808, has 20 characters, so a bound of 24 holds
    // it.
    std::string text = ReadFromFile(path, 24);
    return vt::xml::parseLongLong(text.c_str());
}

int SaveToFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (!vt::sys::writeFileAtomic(path, text, false, &error)) {
        qmzLog(LOG_WARNING, "Could not write file: %s", error.c_str());
        return -1;
    }
    return 0;
}

int SaveToFileLL(const std::string& path, int64_t value)
{
    return SaveToFile(path, std::to_string(value));
}
