#pragma once
// CP1250 <-> QString at the window edge. The byte table is built once from
// platform/text, so every conversion agrees with the rest of the program.
#include <QString>
#include <string>
#include <string_view>

namespace vt::ui {

QString toQt(std::string_view cp1250);
// A character that CP1250 cannot hold becomes '?'; `ok` (when given) tells
// whether every character fitted.
std::string fromQt(const QString& text, bool* ok = nullptr);
// True when every character of the text has a CP1250 form.
bool fitsCp1250(const QString& text);

// File names: the system's bytes <-> QString (QFile::encodeName / decodeName).
QString pathToQt(const std::string& path);
std::string pathFromQt(const QString& path);

}  // namespace vt::ui
