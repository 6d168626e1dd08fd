// The checked formatter on outside format texts: the arguments follow the
// conversions the text has (or deliberately do not).
#include <string>

#include "fuzzsupport.h"
#include "model/textformat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string in(reinterpret_cast<const char*>(data), size);
    auto parts = vt::fuzz::split(in, '\x01', 2);
    std::string_view format = parts[0];
    std::string_view extra = parts[1];

    std::string conv = conversionsOf(format);
    VT_FUZZ_CHECK(conv.size() % 2 == 0, format);
    VT_FUZZ_CHECK(conversionsMatch(format, conv), format);
    bool bad = conv.find("%!") != std::string::npos;

    // Arguments of the classes the text asks for, values from the input.
    std::vector<std::string> texts;
    std::vector<FmtArg> args;
    size_t k = 0;
    auto byte = [&]() -> unsigned char { return extra.empty() ? 0 : static_cast<unsigned char>(extra[k++ % extra.size()]); };
    texts.reserve(conv.size());
    for (size_t i = 1; i < conv.size(); i += 2) {
        switch (conv[i]) {
        case 's': texts.emplace_back(extra.substr(0, byte() % (extra.size() + 1))); args.emplace_back(texts.back()); break;
        case 'd': args.emplace_back(static_cast<long long>(byte()) << (byte() % 56) | byte()); break;
        case 'f': {
            static const double values[] = {0.0, -1.5, 1e300, -1e-300, 3.25, 1.0 / 3.0, 1e18};
            args.emplace_back(values[byte() % 7]);
            break;
        }
        default: args.emplace_back(0); break;
        }
    }
    bool ok = false;
    std::string out = formatChecked(format, args, &ok);
    VT_FUZZ_CHECK(ok == !bad, format);
    if (bad) VT_FUZZ_CHECK(out == format, format);
    if (conv.empty()) {
        // Only "%%" changes: it becomes one '%'.
        std::string plain;
        for (size_t i = 0; i < format.size(); ++i) {
            plain += format[i];
            if (format[i] == '%') ++i;
        }
        VT_FUZZ_CHECK(out == plain, format);
    }
    fmtMsgArgs(format, args);

    // One argument too many, or of another class: refused, text unchanged.
    args.emplace_back("x");
    out = formatChecked(format, args, &ok);
    VT_FUZZ_CHECK(!ok && out == format, format);
    if (!args.empty() && args.size() > 1) {
        args.pop_back();
        args.front() = args.front().kind == FmtArg::Text ? FmtArg(1) : FmtArg("t");
        out = formatChecked(format, args, &ok);
        VT_FUZZ_CHECK(!ok && out == format, format);
    }
    return 0;
}
