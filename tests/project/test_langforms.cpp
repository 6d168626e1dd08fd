/*
 * Checks the path of label texts from a Qt form to a panel language file and back. ReadFormTexts
 * collects the texts as ordered key and text pairs, PanelLanguageText turns them into ini text,
 * merging in an existing translation, and ReadPanelLanguage loads the result. The form's keys
 * decide what the file contains, while the translation supplies just the wording.
 */
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "project/langforms.h"
#include "project/langpanels.h"
#include "support/testsupport.h"

namespace {

// Holds one case of each kind of text the reader must tell apart: nested layouts, tooltips, list
// items, table columns, tab titles, menus and actions. SURNAME and VERSION must yield nothing, the
// first because its text is field content, the second because notr marks it as not for
// translation.
const char* const kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TUTOR</class>
 <widget class="QMainWindow" name="TUTOR">
  <property name="windowTitle"><string>Tutor</string></property>
  <widget class="QWidget" name="central">
   <layout class="QVBoxLayout" name="box">
    <item>
     <widget class="QLabel" name="SURNAME_LABEL">
      <property name="text"><string>Surname:</string></property>
     </widget>
    </item>
    <item>
     <layout class="QHBoxLayout" name="inner">
      <item>
       <widget class="QPushButton" name="DELETE">
        <property name="text"><string>Delete</string></property>
        <property name="toolTip"><string>Delete the tutor</string></property>
       </widget>
      </item>
     </layout>
    </item>
   </layout>
   <widget class="QLineEdit" name="SURNAME">
    <property name="text"><string>typed value, not a label</string></property>
   </widget>
   <widget class="QLabel" name="VERSION">
    <property name="text"><string notr="true">6.0</string></property>
   </widget>
   <widget class="QComboBox" name="MODE">
    <item><property name="text"><string>First name first</string></property></item>
    <item><property name="text"><string>Surname first</string></property></item>
   </widget>
   <widget class="QTableWidget" name="TABLE">
    <column><property name="text"><string>Course</string></property></column>
    <column><property name="text"><string>Hours</string></property></column>
   </widget>
   <widget class="QGroupBox" name="FRAME">
    <property name="title"><string>Availability</string></property>
   </widget>
   <widget class="QTabWidget" name="PAGES">
    <widget class="QWidget" name="P1"><attribute name="title"><string>General</string></attribute></widget>
    <widget class="QWidget" name="P2"><attribute name="title"><string>Ma&#x161;a</string></attribute></widget>
   </widget>
   <widget class="QLabel" name="NOTE">
    <property name="text"><string>Two
lines</string></property>
   </widget>
  </widget>
  <widget class="QMenuBar" name="MENUBAR">
   <widget class="QMenu" name="FILE">
    <property name="title"><string>&amp;File</string></property>
    <addaction name="CLOSE"/>
   </widget>
  </widget>
  <action name="CLOSE">
   <property name="text"><string>Close</string></property>
  </action>
 </widget>
</ui>
)";

TEST(LangForms, ReadsEveryLabelOfAForm)
{
    FormTexts texts;
    std::string error;
    ASSERT_EQ(ReadFormTexts(kForm, texts, error), 0) << error;
    EXPECT_EQ(texts.panel, "TUTOR");
    // Entries follow document order. A key is the widget's name, with a suffix where one widget
    // has several texts, and items, columns and tabs count from 1. The character reference x161
    // becomes the CP1250 byte 9A; its literal is split because the following letter a would
    // otherwise be taken as another hex digit.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"TUTOR", "Tutor"},
        {"SURNAME_LABEL", "Surname:"},
        {"DELETE", "Delete"},
        {"DELETE.tooltip", "Delete the tutor"},
        {"MODE.item1", "First name first"},
        {"MODE.item2", "Surname first"},
        {"TABLE.col1", "Course"},
        {"TABLE.col2", "Hours"},
        {"FRAME", "Availability"},
        {"PAGES.tab1", "General"},
        {"PAGES.tab2", "Ma\x9A" "a"},
        {"NOTE", "Two\nlines"},
        {"FILE", "&File"},
        {"CLOSE", "Close"},
    };
    EXPECT_EQ(texts.entries, expected);
    EXPECT_EQ(texts.unconvertible, 0);
}

TEST(LangForms, RefusesWhatIsNoForm)
{
    FormTexts texts;
    std::string error;
    EXPECT_EQ(ReadFormTexts("not xml <", texts, error), -1);
    EXPECT_FALSE(error.empty());
    // Being well-formed XML is not enough: this one names a class but has no widget.
    EXPECT_EQ(ReadFormTexts("<ui><class>X</class></ui>", texts, error), -1);
    EXPECT_EQ(ReadFormTexts("", texts, error), -1);
}

// The written file reads back through the panel loader's reader, and a
// refresh keeps translated texts while following the form's keys.
TEST(LangForms, WrittenFileReadsBackAndKeepsTranslations)
{
    FormTexts texts;
    std::string error;
    ASSERT_EQ(ReadFormTexts(kForm, texts, error), 0);
    vt::test::TempDir dir;

    // The second argument is the text of the existing file. Empty means there is nothing to keep,
    // so each key gets the form's own text. The third becomes a comment line at the top.
    std::string first = PanelLanguageText(texts, "", "Panel texts of izvajalec_lng1.lwl");
    // Searching backwards from position 0 can match at the start only, so this is a prefix test.
    EXPECT_EQ(first.rfind("; Panel texts of izvajalec_lng1.lwl\n[TUTOR]\nTUTOR=Tutor\n", 0), 0u);
    // A real line break would end the ini value, so it is written as a mark that ReadPanelLanguage
    // turns back into a break.
    EXPECT_NE(first.find("NOTE=Two<nl>lines\n"), std::string::npos);
    vt::test::writeFile(dir.file("a.lwl"), first);
    PanelLanguage read;
    ASSERT_EQ(ReadPanelLanguage(dir.file("a.lwl"), read, error), 0);
    const auto* tutor = read.section("TUTOR");
    // Must stop the test here, since the pointer is dereferenced below.
    ASSERT_NE(tutor, nullptr);
    EXPECT_EQ(tutor->size(), texts.entries.size());
    EXPECT_EQ(tutor->at("NOTE"), "Two\nlines");
    // The loaded section holds its keys in upper case, so DELETE.tooltip has to be looked up this
    // way.
    EXPECT_EQ(tutor->at("DELETE.TOOLTIP"), "Delete the tutor");

    // Covers a key in other letter case, a key the form no longer has, and, by omission, keys that
    // have no translation yet.
    std::string translated =
        "[TUTOR]\nTUTOR=Izvajalec\ndelete=Izbri\x9Ai\nGONE=Ni ve\xE8 v obrazcu\nNOTE=Dve<nl>vrstici\n";
    std::string refreshed = PanelLanguageText(texts, translated, "");
    vt::ini::IniFile ini;
    ini.parse(refreshed);
    EXPECT_EQ(ini.getString("TUTOR", "TUTOR"), "Izvajalec");
    EXPECT_EQ(ini.getString("TUTOR", "DELETE"), "Izbri\x9Ai");
    // The plain ini reader leaves the mark as it stands; only the panel reader converts it.
    EXPECT_EQ(ini.getString("TUTOR", "NOTE"), "Dve<nl>vrstici");
    EXPECT_EQ(ini.getString("TUTOR", "FRAME"), "Availability");  // new in the form: as built
    EXPECT_FALSE(ini.hasKey("TUTOR", "GONE"));
    // The equal count shows that the lower-case delete was merged into DELETE rather than kept
    // beside it, and that GONE was dropped.
    EXPECT_EQ(ini.keys("TUTOR").size(), texts.entries.size());
}

}  // namespace
