/*
 * Exercises the XML document layer, which holds texts in CP1250 in memory while files are written
 * as UTF-8 unless another encoding is asked for. Documents are built or loaded, walked through
 * element handles, and turned back into bytes or saved. Saving writes a temporary file, runs an
 * optional check on it and only then replaces the target, so the failure tests look at the old
 * content and at the number of files in the folder. The injected write fault is state shared by
 * all saves and must be cleared after use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>

#include "platform/xml.h"
#include "support/testsupport.h"

using namespace vt::xml;
using vt::test::readFile;
using vt::test::TempDir;
using vt::test::writeFile;

namespace {

// č š ž ć đ Č Š Ž Ć Đ in CP1250.
const std::string kCp = "\xE8\x9A\x9E\xE6\xF0\xC8\x8A\x8E\xC6\xD0";
// The same ten letters; each takes two bytes here against one in kCp.
const std::string kUtf = "čšžćđČŠŽĆĐ";

// Gives -1 when the file cannot be examined, which no real mode can equal.
int fileMode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Counts every entry, hidden ones and folders too, so a temporary of any name is noticed.
int filesIn(const std::string& dir)
{
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
    return n;
}

// Clears the fault when the test is left by any path. A failed ASSERT returns early, and a fault
// still set would make the saves of later tests fail.
struct FaultReset {
    ~FaultReset() { setWriteFault(FaultStage::None); }
};

}  // namespace

TEST(XmlTest, BuildSaveLoadKeepsCp1250TextsAndWritesUtf8)
{
    TempDir dir;
    Document doc = Document::create("root");
    Element r = doc.root();
    Element a = r.addChild("room");
    a.setAttribute("id", 7);
    a.setAttribute("name", "Predavalnica " + kCp);
    // 2^32 - 1 does not fit a signed int, so it would come out as -1 if the value passed through
    // one; the next number needs more than 32 bits.
    a.setAttribute("flags", 4294967295u);
    a.setAttribute("big", -1234567890123LL);
    Element n = a.addChild("note");
    n.setText("Opomba " + kCp + " <&>");
    r.addChild("tutor").setAttribute("name", "x");
    ASSERT_TRUE(doc.save(dir.file("p.xml"))) << doc.errorText();

    std::string bytes = readFile(dir.file("p.xml"));
    // The default declaration names no encoding, which XML reads as UTF-8. Children are indented
    // by two spaces.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\"?>\n<root>\n  <room"));
    EXPECT_NE(std::string::npos, bytes.find("Predavalnica " + kUtf));
    // The text was set as CP1250 bytes; finding them in the file would mean they were written
    // unconverted.
    EXPECT_EQ(std::string::npos, bytes.find(kCp));

    Document back;
    ASSERT_TRUE(back.load(dir.file("p.xml"))) << back.errorText();
    EXPECT_EQ("UTF-8", back.sourceEncoding());
    Element room = back.root().child("room");
    ASSERT_TRUE(room);
    EXPECT_EQ("room", room.tag());
    EXPECT_EQ("7", room.attribute("id").value());
    EXPECT_EQ("Predavalnica " + kCp, room.attribute("name").value());
    EXPECT_EQ("4294967295", room.attribute("flags").value());
    EXPECT_EQ("-1234567890123", room.attribute("big").value());
    EXPECT_EQ("Opomba " + kCp + " <&>", room.child("note").text());
    // Writing the loaded document again gives the same bytes, so loading and saving a file does
    // not alter it.
    EXPECT_EQ(back.toBytes(), bytes);
}

TEST(XmlTest, NavigationAndNullHandles)
{
    Document doc;
    ASSERT_TRUE(doc.loadBytes("<root><a i='1'/>text<b/><a i='2' j='x'/><!-- c --><c>t<d/></c></root>"));
    Element r = doc.root();
    // Only elements count: a, b, a and c. The loose text and the comment are skipped, so valid
    // positions run from 0 to 3.
    EXPECT_EQ(4, r.childCount());
    EXPECT_EQ(2, r.childCount("a"));
    EXPECT_EQ("b", r.childAt(1).tag());
    EXPECT_FALSE(r.childAt(4));
    EXPECT_FALSE(r.childAt(-1));
    Element a = r.child("a");
    EXPECT_EQ("2", a.nextSibling("a").attribute("i").value());
    EXPECT_EQ("b", a.nextSibling().tag());
    EXPECT_EQ(2, a.nextSibling("a").attributeCount());
    EXPECT_EQ("j", a.nextSibling("a").attributeName(1));
    EXPECT_EQ("x", a.nextSibling("a").attributeValue(1));
    EXPECT_FALSE(a.attribute("missing").has_value());
    // An absent attribute is a null pointer here and an empty optional from attribute(), so
    // neither can be mistaken for an attribute with an empty value.
    EXPECT_EQ(nullptr, a.rawAttribute("missing"));
    EXPECT_STREQ("1", a.rawAttribute("i"));
    EXPECT_EQ("t", r.child("c").text());
    EXPECT_EQ("root", r.child("c").child("d").parent().parent().tag());
    // The root has no parent element; the document around it is not offered as one.
    EXPECT_FALSE(r.parent());

    // A failed search gives an empty handle that still accepts calls: reads return empty values,
    // and adding a child returns another empty handle. Chained lookups therefore need no test at
    // each step.
    Element none = r.child("zzz");
    EXPECT_FALSE(none);
    EXPECT_EQ("", none.tag());
    EXPECT_EQ("", none.text());
    EXPECT_EQ(0, none.childCount());
    EXPECT_FALSE(none.addChild("x"));
    none.setAttribute("a", 1);  // harmless

    // The new element takes position 0 and pushes the first a back. The handle a, obtained
    // earlier, is still used after the insertion and the removal.
    Element ins = r.insertChild(0, "first");
    EXPECT_EQ("first", r.firstChild().tag());
    EXPECT_TRUE(ins);
    EXPECT_TRUE(r.removeChild(ins));
    EXPECT_EQ("a", r.firstChild().tag());
    EXPECT_TRUE(a.removeAttribute("i"));
    EXPECT_FALSE(a.hasAttribute("i"));
}

TEST(XmlTest, DeclaredAndDetectedEncodingsAreHonoured)
{
    // Puts a byte order mark in front and widens each character with a zero byte, which is correct
    // for ASCII only. The other letters are therefore added by hand as byte pairs.
    auto utf16 = [](const std::string& utf8, bool le) {
        std::string out = le ? std::string("\xFF\xFE", 2) : std::string("\xFE\xFF", 2);
        for (unsigned char c : utf8) {  // ASCII only
            out += le ? std::string{static_cast<char>(c), '\0'} : std::string{'\0', static_cast<char>(c)};
        }
        return out;
    };
    // "č" is U+010D, "š" U+0161.
    std::string le = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r a=\"", true) + std::string("\x0D\x01", 2) +
                     utf16("\">", true).substr(2) + std::string("\x61\x01", 2) + utf16("</r>", true).substr(2);
    std::string be = utf16("<r a=\"", false) + std::string("\x01\x0D", 2) + utf16("\">", false).substr(2) +
                     std::string("\x01\x61", 2) + utf16("</r>", false).substr(2);
    // Every case spells the same document, č in the attribute and š as the text, so one pair of
    // expectations serves all. In ISO-8859-2 š is B9 and must still arrive as 9A, which shows that
    // the bytes are converted and not just passed on.
    struct Case {
        const char* name;
        std::string bytes;
        const char* encoding;
    } cases[] = {
        {"windows-1250", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><r a=\"\xE8\">\x9A</r>", "WINDOWS-1250"},
        {"cp1250 single quotes", "<?xml version='1.0' encoding = 'CP1250'?><r a=\"\xE8\">\x9A</r>", "WINDOWS-1250"},
        {"iso-8859-2", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><r a=\"\xE8\">\xB9</r>", "ISO-8859-2"},
        {"utf-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"č\">š</r>", "UTF-8"},
        {"utf-8 bom", "\xEF\xBB\xBF<r a=\"č\">š</r>", "UTF-8"},
        {"utf-16le bom", le, "UTF-16"},
        {"utf-16be bom", be, "UTF-16"},
        {"undeclared cp1250 bytes", "<r a=\"\xE8\">\x9A</r>", "WINDOWS-1250 (undeclared)"},
    };
    for (const Case& c : cases) {
        Document d;
        ASSERT_TRUE(d.loadBytes(c.bytes)) << c.name << ": " << d.errorText();
        // The name is reported in one fixed form: CP1250 and windows-1250 both give WINDOWS-1250,
        // and both byte orders give UTF-16.
        EXPECT_EQ(c.encoding, d.sourceEncoding()) << c.name;
        EXPECT_EQ("\xE8", d.root().attribute("a").value_or("")) << c.name;
        EXPECT_EQ("\x9A", d.root().text()) << c.name;
        EXPECT_EQ(0, d.counters().replacedOnRead) << c.name;
    }
}

TEST(XmlTest, UndeclaredCp1250BytesShapedLikeMalformedUtf8StayCp1250)
{
    // "ŔŻ" and "í", no-break space, "€" in CP1250: an overlong and a surrogate
    // form if taken for UTF-8, which would turn them into '?'.
    Document d;
    ASSERT_TRUE(d.loadBytes("<r a=\"\xC0\xAF\">\xED\xA0\x80</r>")) << d.errorText();
    EXPECT_EQ("WINDOWS-1250 (undeclared)", d.sourceEncoding());
    EXPECT_EQ("\xC0\xAF", d.root().attribute("a").value_or(""));
    EXPECT_EQ("\xED\xA0\x80", d.root().text());
    // Zero shows that the bytes were taken as they are, with no character lost.
    EXPECT_EQ(0, d.counters().replacedOnRead);
}

TEST(XmlTest, BadInputGivesAClearReason)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const char* fragment;
    } cases[] = {
        {"not xml", "this is not xml", "f.xml': No document element"},
        {"truncated", "<?xml version=\"1.0\"?>\n<root>\n  <a x=\"1\"/>\n  <b", "line 4"},
        {"mismatched", "<root><a></b></root>", "line 1"},
        {"empty", "", "f.xml': No document element"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-no-such\"?><r/>", "unknown encoding 'x-no-such'"},
        {"odd utf-16", std::string("\xFF\xFE<\0r\0/\0>", 9), "truncated UTF-16LE"},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("f.xml"), c.bytes);
        Document d;
        EXPECT_FALSE(d.load(dir.file("f.xml"))) << c.name;
        EXPECT_NE(std::string::npos, d.errorText().find(c.fragment)) << c.name << ": " << d.errorText();
        // A failed load leaves no half-read document behind.
        EXPECT_TRUE(d.isNull()) << c.name;
    }
    Document d;
    EXPECT_FALSE(d.load(dir.file("missing.xml")));
    EXPECT_NE(std::string::npos, d.errorText().find("missing.xml"));
}

TEST(XmlTest, CharactersOutsideCp1250AndForbiddenControlsAreCounted)
{
    Document d;
    ASSERT_TRUE(d.loadBytes("<r a=\"x日y\">€ and 日本</r>"));
    EXPECT_EQ("x?y", d.root().attribute("a").value());
    EXPECT_EQ("\x80 and ??", d.root().text());
    // One '?' and one count for each character, not for each of its three bytes: one in the
    // attribute and two in the text. The euro sign exists in CP1250 as 80 and is not counted.
    EXPECT_EQ(3, d.counters().replacedOnRead);

    Document w = Document::create("r");
    w.root().setAttribute("note", std::string("line1\nline2\ttab\x01\x1F end", 21));
    w.root().setText(std::string("a\x02z", 3));
    // Two controls in the attribute and one in the text, counted as they are set, before anything
    // is written. Newline and tab are allowed in XML and do not count.
    EXPECT_EQ(3, w.counters().controlsOnWrite);
    Document back;
    ASSERT_TRUE(back.loadBytes(w.toBytes())) << back.errorText();
    // Each forbidden control became one space: the two after "tab" and the space already there
    // make three.
    EXPECT_EQ("line1\nline2\ttab   end", back.root().attribute("note").value());
    EXPECT_EQ("a z", back.root().text());
}

TEST(XmlTest, SaveInAnotherDeclaredEncoding)
{
    TempDir dir;
    Document doc = Document::create("r");
    doc.root().setAttribute("a", kCp);
    SaveOptions o;
    o.encoding = "windows-1250";
    ASSERT_TRUE(doc.save(dir.file("w.xml"), o)) << doc.errorText();
    std::string bytes = readFile(dir.file("w.xml"));
    // The declaration has to name the encoding now, because without it a reader would take the
    // bytes for UTF-8.
    EXPECT_EQ(0u, bytes.find("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"));
    EXPECT_NE(std::string::npos, bytes.find(kCp));
    Document back;
    ASSERT_TRUE(back.load(dir.file("w.xml")));
    EXPECT_EQ(kCp, back.root().attribute("a").value());
}

TEST(XmlTest, AtomicSaveFailuresLeaveTheOldFile)
{
    FaultReset reset;
    TempDir dir;
    const std::string path = dir.file("p.xml");
    writeFile(path, "<old/>");
    ::chmod(path.c_str(), 0640);
    Document doc = Document::create("new");
    // The save is made to fail at each stage in turn. Whichever it is, the target must keep its
    // old content and the temporary must be gone.
    for (FaultStage stage : {FaultStage::Write, FaultStage::Sync, FaultStage::Rename}) {
        setWriteFault(stage);
        EXPECT_FALSE(doc.save(path));
        EXPECT_NE(std::string::npos, doc.errorText().find("p.xml")) << doc.errorText();
        EXPECT_EQ("<old/>", readFile(path));
        EXPECT_EQ(1, filesIn(dir.path()));  // no temporary file left
    }
    setWriteFault(FaultStage::None);

    SaveOptions refuse;
    // Reads the temporary but returns false in every case, which refuses the replacement. The save
    // must then fail as it does for a write error.
    refuse.beforeReplace = [](const std::string& temp) { return !readFile(temp).empty() && false; };
    EXPECT_FALSE(doc.save(path, refuse));
    EXPECT_EQ("<old/>", readFile(path));
    EXPECT_EQ(1, filesIn(dir.path()));

    std::string seen;
    SaveOptions ok;
    // Runs when the temporary is complete and the target not yet replaced. What it reads there
    // must equal the final file, so nothing is written after the check.
    ok.beforeReplace = [&](const std::string& temp) {
        seen = readFile(temp);
        return readFile(path) == "<old/>";  // the target is still the old file
    };
    ASSERT_TRUE(doc.save(path, ok)) << doc.errorText();
    EXPECT_EQ(readFile(path), seen);
    EXPECT_NE(std::string::npos, readFile(path).find("<new />"));
    EXPECT_EQ(0640, fileMode(path));  // an existing file keeps its mode

    SaveOptions secret;
    secret.ownerOnly = true;
    ASSERT_TRUE(doc.save(dir.file("r.xml"), secret));
    EXPECT_EQ(0600, fileMode(dir.file("r.xml")));

    // Missing folders are not created by a save; the message has to show the path.
    EXPECT_FALSE(doc.save(dir.file("no/such/folder/x.xml")));
    EXPECT_NE(std::string::npos, doc.errorText().find("no/such/folder")) << doc.errorText();
}

TEST(XmlTest, VerifyRefusesAFileThatDoesNotReadBack)
{
    TempDir dir;
    const std::string path = dir.file("p.xml");
    writeFile(path, "<old/>");
    WriteOptions o;
    // The check gets the path of the temporary, not of the target, and loads it as a later reader
    // would. Returning false stops the replacement, and err carries the reason.
    o.check = [](const std::string& temp, std::string& err) {
        Document d;
        if (d.load(temp)) return true;
        err = d.errorText();
        return false;
    };
    std::string error;
    EXPECT_FALSE(writeFileAtomic(path, "<broken", o, error));
    EXPECT_NE(std::string::npos, error.find("p.xml"));
    EXPECT_EQ("<old/>", readFile(path));
    EXPECT_TRUE(writeFileAtomic(path, "<fine/>", o, error)) << error;
    EXPECT_EQ("<fine/>", readFile(path));
}

// Reading skips leading spaces, takes a sign and digits, and stops at the first other character,
// so "12:30" gives 12 and "0x10" gives 0. With the base guessed from the prefix, "08" would be
// octal and give 0. Values out of range stop at INT_MAX or INT_MIN.
TEST(XmlTest, NumbersAreReadBaseTen)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"08", 8}, {"09", 9}, {"  -12x", -12}, {"+7", 7}, {"abc", 0}, {"", 0},
                 {"0x10", 0}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"12:30", 12}};
    for (const Case& c : cases) EXPECT_EQ(c.value, parseInt(c.text)) << c.text;
    // A null pointer reads as 0, so the result of rawAttribute for an absent attribute can be
    // passed straight in.
    EXPECT_EQ(0, parseInt(nullptr));
    EXPECT_EQ(4294967295u, parseUnsigned("4294967295"));
    // A negative number wraps round as in an unsigned conversion, so -1 becomes 2^32 - 1, while
    // the oversized value below stops at the largest long long.
    EXPECT_EQ(4294967295u, parseUnsigned("-1"));
    EXPECT_EQ(9223372036854775807LL, parseLongLong("99999999999999999999999"));
}
