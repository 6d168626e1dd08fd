/*
 * Converts CP1250 bytes to QString and back through a pair of lookup tables, and leaves file names
 * to QFile's own encoding. tables() builds both directions on first use by decoding the 256 byte
 * values one at a time; after that they are only read. toQt and fromQt share them, and fitsCp1250
 * is a run of fromQt whose output is dropped.
 */
#include "platform/ui/qtext.h"

#include <QFile>

#include <QHash>
#include <array>

#include "platform/text.h"

namespace vt::ui {
namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

const Tables& tables()
{
    static const Tables t = [] {
        Tables r;
        for (int b = 0; b < 256; ++b) {
            std::string one(1, static_cast<char>(b));
            QString u = QString::fromUtf8(vt::text::cp1250ToUtf8(one));
            char16_t c = u.isEmpty() ? u'\0' : u.at(0).unicode();
            r.toUnicode[b] = c;
            // A byte that decodes to the replacement character gets no way back, so U+FFFD in a
            // text ends as '?' in fromQt.
            if (c != 0xFFFD) r.fromUnicode.insert(c, static_cast<unsigned char>(b));
        }
        return r;
    }();
    return t;
}

}  // namespace

QString toQt(std::string_view cp1250)
{
    const Tables& t = tables();
    QString out(static_cast<qsizetype>(cp1250.size()), Qt::Uninitialized);
    QChar* d = out.data();
    // Bytes from 0x80 up are negative where char is signed; the cast keeps the index within 0 to
    // 255.
    for (size_t i = 0; i < cp1250.size(); ++i)
        d[i] = QChar(t.toUnicode[static_cast<unsigned char>(cp1250[i])]);
    return out;
}

std::string fromQt(const QString& text, bool* ok)
{
    const Tables& t = tables();
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        auto it = t.fromUnicode.constFind(c);
        if (it == t.fromUnicode.constEnd()) {
            all = false;
            out.push_back('?');
            if (text.at(i).isHighSurrogate() && i + 1 < text.size()) ++i;  // one character, one '?'
        } else {
            out.push_back(static_cast<char>(*it));
        }
    }
    if (ok) *ok = all;
    return out;
}

bool fitsCp1250(const QString& text)
{
    bool ok = true;
    fromQt(text, &ok);
    return ok;
}

QString pathToQt(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

std::string pathFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace vt::ui
