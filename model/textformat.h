#pragma once
// Checked formatting of message texts. Message texts come from language
// packs, outside the program, so they are never handed to printf as formats:
// the formatter parses the text itself, accepts only plain conversions whose
// classes match the arguments given, and formats each one on its own.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The conversions of a text in order, each reduced to its argument class:
// "%s" text; "%d" integer (d i u o x X c, with any length modifier such as
// "%ld"); "%f" floating point (f F e E g G, "%.1f"). Flags ("-+ #0"), a
// width and a precision of at most two digits are allowed. "%%" is a literal
// percent sign and no conversion. Anything else ("%n", "%p", "%*d", "%1$s",
// "%123d", a '%' at the end of the text, an unknown letter) appears as "%!".
std::string conversionsOf(std::string_view text);

// True when the conversions of `text` are exactly `expected` (written in the
// classes above, e.g. "%s%d"; "" for a text that takes no arguments).
bool conversionsMatch(std::string_view text, std::string_view expected);

// One argument of the formatter.
struct FmtArg {
    enum Kind { Text, Integer, Floating } kind;
    std::string_view text;
    long long integer = 0;
    double floating = 0.0;

    FmtArg(std::string_view s) : kind(Text), text(s) {}
    FmtArg(const std::string& s) : kind(Text), text(s) {}
    FmtArg(const char* s) : kind(Text), text(s ? s : "") {}
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FmtArg(T v) : kind(Integer), integer(static_cast<long long>(v))
    {
    }
    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    FmtArg(T v) : kind(Floating), floating(static_cast<double>(v))
    {
    }
};

// The text's conversions filled with the arguments. When the conversions do
// not match the arguments in number and class, `ok` (when given) is set to
// false and the text is returned as it stands, without any substitution.
std::string formatChecked(std::string_view format, const std::vector<FmtArg>& args, bool* ok = nullptr);

// fmtMsg(MAIN_IO_FILE_NA, path): the message text with its placeholders
// filled; a text that does not fit the arguments is logged at WARNING and
// shown unformatted.
std::string fmtMsgArgs(std::string_view format, const std::vector<FmtArg>& args);

template <class... A>
std::string fmtMsg(std::string_view format, const A&... args)
{
    return fmtMsgArgs(format, std::vector<FmtArg>{FmtArg(args)...});
}
