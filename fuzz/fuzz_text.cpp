// Encoding conversions between CP1250 and UTF-8 (and through iconv).
#include <string>

#include "fuzzsupport.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);

    // Any CP1250 bytes give valid UTF-8 that converts back; only the few
    // bytes without a character come back as '?'.
    std::string utf8 = vt::text::cp1250ToUtf8(in);
    VT_FUZZ_CHECK(vt::text::isValidUtf8(utf8), in);
    VT_FUZZ_CHECK(vt::text::fitsCp1250(utf8) == (utf8.find("\xEF\xBF\xBD") == std::string::npos), in);
    auto back = vt::text::utf8ToCp1250(utf8);
    VT_FUZZ_CHECK(!back.invalid, in);
    VT_FUZZ_CHECK(back.text.size() == in.size(), in);
    int unmapped = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        if (back.text[i] != in[i]) {
            VT_FUZZ_CHECK(back.text[i] == '?', in);
            ++unmapped;
        }
    }
    VT_FUZZ_CHECK(back.replaced >= unmapped, in);

    // The input read as UTF-8: validity agrees with iconv's view of it.
    bool valid = vt::text::isValidUtf8(in);
    auto asCp = vt::text::utf8ToCp1250(in);
    VT_FUZZ_CHECK(asCp.invalid == !valid, in);
    if (valid) {
        VT_FUZZ_CHECK(vt::text::fitsCp1250(in) == (asCp.replaced == 0), in);
        auto wide = vt::text::convert(in, "UTF-8", "UTF-16LE");
        VT_FUZZ_CHECK(!wide.invalid, in);
        auto narrow = vt::text::convert(wide.text, "UTF-16LE", "UTF-8");
        VT_FUZZ_CHECK(!narrow.invalid && narrow.text == in, in);
        if (asCp.replaced == 0) VT_FUZZ_CHECK(vt::text::cp1250ToUtf8(asCp.text) == in, in);
    }
    auto latin2 = vt::text::convert(in, "WINDOWS-1250", "ISO-8859-2");
    (void)latin2;
    return 0;
}
