/*
 * Exercises message boxes, file choice, menus, printing and pictures, mostly through TestDriver,
 * whose prepared answers are used up in order as the popups are called. One case puts the default
 * popup service in place and drives the real form with key events instead. The calls that wait for
 * the user return the choice directly, so an answer or a key has to be prepared before the call.
 * Afterwards the driver's records and the fixture's list of menu events are compared with what was
 * asked for.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "fixture.h"
#include "model/services.h"
#include "support/testsupport.h"

using namespace vt::ui;
using vt::ui::test::PanelTest;

class PopupTest : public PanelTest {
protected:
    // services() is shared state that outlives the test, so its hooks are cleared before the base
    // class finishes.
    void TearDown() override
    {
        services().messagePopup = nullptr;
        services().confirmPopup = nullptr;
        services().processEvents = nullptr;
        PanelTest::TearDown();
    }
};

TEST_F(PopupTest, ScriptedAnswersAndPromptLength)
{
    TestDriver drive;
    drive.answerPopup(2);
    drive.answerPopup(1, "a long answer");
    drive.answerPopup(7);  // no such button: the Esc button
    // Buttons count from 1 and an empty text makes no button. The last two numbers name the
    // buttons for Enter and Esc, here 1 and 2.
    EXPECT_EQ(2, messagePopup("Title", "Question?", "Yes", "No", "", nullptr, 0, 1, 2));
    std::string typed = "preset";
    EXPECT_EQ(1, messagePopup("Prompt", "Name:", "OK", "Cancel", "", &typed, 6, 1, 2));
    // The limit of 6 keeps "a long" out of the 13 characters of the answer.
    EXPECT_EQ("a long", typed);  // cut to the maximum length
    // Answer 7 fits none of the three buttons, so the call returns its Esc button, which is 3
    // here.
    EXPECT_EQ(3, messagePopup("T", "M", "A", "B", "C", nullptr, 0, 1, 3));
    ASSERT_EQ(3u, drive.popupsShown().size());
    const MessageRequest& prompt = drive.popupsShown()[1];
    EXPECT_TRUE(prompt.input);
    EXPECT_EQ("preset", prompt.initialText);
    EXPECT_EQ(6, prompt.maxLength);
    EXPECT_EQ((std::vector<std::string>{"OK", "Cancel"}), prompt.buttons);
    EXPECT_EQ(0, drive.unexpected());
    // Unscripted: counted, answered with the Esc button.
    EXPECT_EQ(2, messagePopup("T", "M", "Yes", "No", "", nullptr, 0, 1, 2));
    EXPECT_EQ(1, drive.unexpected());
    EXPECT_TRUE(drive.scriptUsedUp());
}

namespace {
// Sends a key to the modal form once it is up.
void keyToModalSoon(int key, const QString& text = {})
{
    // messagePopup() blocks in an event loop of its own, so the key has to be queued before the
    // call; a timer of 0 ms fires once that loop runs. The key and the text are captured by value
    // because this function has returned by then.
    QTimer::singleShot(0, [key, text] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (!text.isEmpty()) {
            if (auto* edit = w->findChild<QLineEdit*>()) {
                // The whole text travels in one key press, so the edit sees a single insertion and
                // takes or refuses it as a whole.
                QKeyEvent type(QEvent::KeyPress, 0, Qt::NoModifier, text);
                QApplication::sendEvent(edit, &type);
            }
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The key goes to the widget with the focus, as a real key press would, or to the form
        // itself when no widget has it.
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
    });
}
}  // namespace

TEST_F(PopupTest, TheRealFormAnswersEnterAndEscWithTheirButtons)
{
    // No TestDriver is made in this case, as the popups must really open and wait for the keys.
    popupService() = defaultPopupService();
    keyToModalSoon(Qt::Key_Escape);
    EXPECT_EQ(2, messagePopup("Confirm", "Sure?", "Yes", "No", "", nullptr, 0, 1, 2));
    keyToModalSoon(Qt::Key_Return);
    EXPECT_EQ(1, messagePopup("Confirm", "Sure?", "Yes", "No", "", nullptr, 0, 1, 2));
    // Esc on the delete message is "close", never delete.
    keyToModalSoon(Qt::Key_Escape);
    // Enter and Esc both name button 1 here, so neither key leads to Delete.
    EXPECT_EQ(1, messagePopup("Reservation", "Text", "Close", "Delete", "", nullptr, 0, 1, 1));
    // A prompt: the typed text (in CP1250), a character CP1250 cannot hold is refused.
    std::string typed;
    keyToModalSoon(Qt::Key_Return, QString::fromUtf8("\xC5\xA1\xE6\x97\xA5x"));  // š, a CJK sign, x
    EXPECT_EQ(1, messagePopup("Prompt", "Name", "OK", "Cancel", "", &typed, 10, 1, 2));
    EXPECT_EQ("", typed);  // the whole insertion was refused
    keyToModalSoon(Qt::Key_Return, QString::fromUtf8("\xC5\xA1x"));
    EXPECT_EQ(1, messagePopup("Prompt", "Name", "OK", "Cancel", "", &typed, 10, 1, 2));
    // The š arrives as the single CP1250 byte 9A, not as its two UTF-8 bytes. This literal needs
    // no split, since x is not a hex digit.
    EXPECT_EQ("\x9Ax", typed);
}

TEST_F(PopupTest, FileChoiceHonoursTheFilterWhenRestricted)
{
    TestDriver drive;
    // The answers are taken in this order. While the restriction is on, project.txt comes back as
    // FILE_NONE but is still used up; list.txt passes because the restriction has been lifted by
    // then.
    drive.answerFile(FILE_EXISTING, "/data/project.xml");
    drive.answerFile(FILE_NEW, "/data/project.txt");
    drive.answerFile(FILE_NEW, "/data/PROJECT.XML");
    drive.answerFile(FILE_NEW, "/data/list.txt");
    FileRequest r;
    r.filter = "*.xml";
    r.restrictExtension = true;
    r.title = "Open";
    FileAnswer a = fileSelectPopup(r);
    EXPECT_EQ(FILE_EXISTING, a.status);
    EXPECT_EQ("/data/project.xml", a.path);
    EXPECT_EQ(FILE_NONE, fileSelectPopup(r).status);
    EXPECT_EQ(FILE_NEW, fileSelectPopup(r).status);  // case does not matter
    r.restrictExtension = false;
    EXPECT_EQ("/data/list.txt", fileSelectPopup(r).path);
    EXPECT_EQ(4u, drive.filesAsked().size());
    EXPECT_EQ("Open", drive.filesAsked()[0].title);
    // Cancelled.
    EXPECT_EQ(FILE_NONE, fileSelectPopup(r).status);
    EXPECT_EQ(1, drive.unexpected());
}

TEST_F(PopupTest, PopupMenuReturnsTheChosenItemAndCallsItsCallback)
{
    int bar = loadMenuBar(panel, "layer_test.ui", "LAYER_POPUP");
    ASSERT_GT(bar, 0);
    TestDriver drive;
    drive.answerMenu("DELETE");
    // The item's callback has run by the time the call returns, so menus already holds its entry.
    int id = runPopupMenu(bar, "POPUP", panel, 30, 40);
    EXPECT_EQ(menuItemId(bar, "DELETE"), id);
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ("DELETE", menus[0].item);
    EXPECT_EQ(bar, menus[0].bar);
    EXPECT_EQ(panel, menus[0].panel);
    ASSERT_EQ(1u, drive.menusShown().size());
    EXPECT_EQ((std::vector<std::string>{"EDIT", "DELETE", "MARK"}), drive.menusShown()[0].items);
    EXPECT_EQ(30, drive.menusShown()[0].top);

    // A checkable item toggles; a dimmed one cannot be chosen; dismissing gives 0.
    drive.answerMenu("MARK");
    EXPECT_EQ(menuItemId(bar, "MARK"), runPopupMenu(bar, "POPUP", panel, 0, 0));
    EXPECT_TRUE(isMenuItemChecked(bar, "MARK"));
    setMenuItemDimmed(bar, "EDIT", true);
    drive.answerMenu("EDIT");
    EXPECT_EQ(0, runPopupMenu(bar, "POPUP", panel, 0, 0));
    drive.answerMenu("");
    EXPECT_EQ(0, runPopupMenu(bar, "POPUP", panel, 0, 0));
    // DELETE and MARK reached the callback; the dimmed EDIT and the dismissed menu added nothing.
    EXPECT_EQ(2u, menus.size());
    EXPECT_EQ(0, discardMenuBar(bar));
    EXPECT_FALSE(isMenuBar(bar));
}

TEST_F(PopupTest, MenusChangeAtRunTime)
{
    int bar = panelMenuBar(panel);
    std::vector<int> chosen;
    // Recent files before EXIT.
    int first = insertMenuItem(bar, "FILE", "EXIT", "1 one.xml", [&](int, int item, void*, int) { chosen.push_back(item); });
    // Inserting before EXIT again puts the second file behind the first: SAVE, SEPARATOR_1, 1
    // one.xml, 2 two.xml, EXIT, which makes 5 entries.
    int second = insertMenuItem(bar, "FILE", "EXIT", "2 two.xml", [&](int, int item, void*, int) { chosen.push_back(item); });
    EXPECT_GT(first, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(5, menuItemCount(bar, "FILE"));
    EXPECT_EQ("2 two.xml", menuItemLabel(bar, second));
    TestDriver drive;
    EXPECT_TRUE(drive.chooseMenuItem(bar, second));
    EXPECT_EQ((std::vector<int>{second}), chosen);
    // Removing a separator and an item.
    EXPECT_EQ(0, deleteMenuItem(bar, "SEPARATOR_1"));
    EXPECT_FALSE(menuItemExists(bar, "SEPARATOR_1"));
    EXPECT_EQ(0, deleteMenuItem(bar, first));
    // The 5 entries less the separator and the first file.
    EXPECT_EQ(3, menuItemCount(bar, "FILE"));
    EXPECT_EQ(UI_ERR_NO_CONTROL, deleteMenuItem(bar, first));
    // A submenu goes with its items.
    EXPECT_EQ(0, deleteMenuItem(bar, "ZOOM"));
    EXPECT_FALSE(menuItemExists(bar, "ZOOM_IN"));
    EXPECT_EQ((std::vector<std::string>{"CHECKED"}), menuItemNames(bar, "VIEW"));
    // Emptied and refilled.
    EXPECT_EQ(0, emptyMenu(bar, "FILE"));
    EXPECT_EQ(0, menuItemCount(bar, "FILE"));
    EXPECT_FALSE(menuItemExists(bar, "SAVE"));
    // The -1 stands where the other calls name the item to insert before. The last argument gives
    // the new item the name by which it is listed below.
    insertMenuItem(bar, "FILE", -1, "A - B", {}, nullptr, "AUX_1");
    EXPECT_EQ((std::vector<std::string>{"AUX_1"}), menuItemNames(bar, "FILE"));
}

using vt::test::pdfPageCount;
using vt::test::programOutput;

// A job keeps each panel as it was drawn when printed; pieces that do not
// eject share their sheet; one file, one dialog, or the preview.
TEST_F(PopupTest, PrintJobsGatherPiecesOnSheets)
{
    vt::test::TempDir dir;
    TestDriver drive;
    PrintAttributes a;
    a.outputFile = dir.file("job.pdf");
    setPrintAttributes(a);
    setPanelSize(panel, 420, 240);

    beginPrintJob();
    EXPECT_TRUE(printJobOpen());
    setText(panel, "MESSAGE", "sheet one");
    EXPECT_EQ(0, printPanel(panel, true));
    // Without an eject the sheet stays open and the next piece joins it. The first piece has a
    // sheet of its own and the two after it share one, so 3 pieces make 2 sheets.
    a.ejectAfter = false;
    setPrintAttributes(a);
    setText(panel, "MESSAGE", "left piece");
    EXPECT_EQ(0, printPanel(panel, true));
    a.ejectAfter = true;
    a.orientation = 2;
    setPrintAttributes(a);
    setText(panel, "MESSAGE", "right piece");
    EXPECT_EQ(0, printPanel(panel, true));
    setText(panel, "MESSAGE", "changed later");
    // The argument comes back as dialog in the driver's record of the job.
    EXPECT_EQ(0, endPrintJob(true));
    EXPECT_FALSE(printJobOpen());

    ASSERT_EQ(1u, drive.printJobs().size());
    EXPECT_EQ(3, drive.printJobs()[0].pieces);
    EXPECT_EQ(2, drive.printJobs()[0].sheets);
    EXPECT_TRUE(drive.printJobs()[0].dialog);
    EXPECT_FALSE(drive.printJobs()[0].preview);
    EXPECT_EQ(3, drive.printed());
    EXPECT_EQ(2, pdfPageCount(dir.file("job.pdf")));
    // pdftotext ends a page with a form feed, which serves as the sheet break here, and -layout
    // keeps texts that stand side by side on one line.
    const std::string text = programOutput({"pdftotext", "-layout", dir.file("job.pdf"), "-"});
    const size_t first = text.find("sheet one"), sheetBreak = text.find('\f');
    ASSERT_NE(std::string::npos, first) << text;
    ASSERT_NE(std::string::npos, sheetBreak);
    EXPECT_LT(first, sheetBreak);
    // Both pieces of the second sheet, side by side on one line.
    const size_t left = text.find("left piece"), right = text.find("right piece");
    ASSERT_NE(std::string::npos, left) << text;
    ASSERT_NE(std::string::npos, right) << text;
    EXPECT_GT(left, sheetBreak);
    // Searching backwards from each piece finds the line break before it; both searches meet the
    // same one only if the pieces share a line.
    EXPECT_EQ(text.rfind('\n', left), text.rfind('\n', right)) << text;
    EXPECT_EQ(std::string::npos, text.find("changed later"));

    // A preview is recorded as one; an empty job prints nothing.
    beginPrintJob(true);
    EXPECT_EQ(0, printPanel(panel, false));
    EXPECT_EQ(0, endPrintJob(false));
    ASSERT_EQ(2u, drive.printJobs().size());
    EXPECT_TRUE(drive.printJobs()[1].preview);
    beginPrintJob();
    // An empty job ends with 0, not with an error, and the count of recorded jobs stays at 2.
    EXPECT_EQ(0, endPrintJob(true));
    EXPECT_EQ(2u, drive.printJobs().size());
    beginPrintJob();
    EXPECT_EQ(0, printPanel(panel, true));
    abandonPrintJob();
    EXPECT_EQ(2u, drive.printJobs().size());
    // The abandoned job is no longer open, so there is nothing to end.
    EXPECT_EQ(UI_ERR_GENERAL, endPrintJob(true));
    // The print attributes are shared state, so the output file must not stay set for later tests.
    setPrintAttributes(PrintAttributes{});
}

TEST_F(PopupTest, UrlsPrintingAndPictures)
{
    vt::test::TempDir dir;
    TestDriver drive;
    EXPECT_EQ(0, openUrl("https://example.org/help"));
    EXPECT_EQ((std::vector<std::string>{"https://example.org/help"}), drive.urlsOpened());

    // The panel draws something.
    EXPECT_FALSE(TestDriver::isBlank(grabPanel(panel)));

    PrintAttributes a;
    a.outputFile = dir.file("panel.pdf");
    a.orientation = 2;
    setPrintAttributes(a);
    EXPECT_EQ(0, printPanel(panel, true));
    EXPECT_EQ(1, drive.printed());
    std::string pdf = vt::test::readFile(dir.file("panel.pdf"));
    // A search with rfind() from place 0 can match at the very start alone, so this tests the
    // first four characters of the file.
    EXPECT_EQ(0u, pdf.rfind("%PDF", 0));
    EXPECT_GT(pdf.size(), 1000u);
    EXPECT_EQ(UI_ERR_BAD_HANDLE, printPanel(9999, false));
    setPrintAttributes(PrintAttributes{});

    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(dir.file("red.png"))));
    int bmp = loadBitmap(dir.file("red.png"));
    ASSERT_GT(bmp, 0);
    EXPECT_EQ(0, setPicture(panel, "PICTURE", bmp));
    EXPECT_EQ(UI_ERR_RESOURCE_NOT_FOUND, loadBitmap(dir.file("missing.png")));
    // This file exists but holds no image, which has to give another error than a missing file.
    vt::test::writeFile(dir.file("bad.png"), "not a png");
    EXPECT_EQ(UI_ERR_BAD_RESOURCE, loadBitmap(dir.file("bad.png")));
    EXPECT_EQ(UI_ERR_WRONG_KIND, setPicture(panel, "OK", bmp));
    EXPECT_EQ(0, discardBitmap(bmp));
    EXPECT_FALSE(isBitmap(bmp));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, setPicture(panel, "PICTURE", bmp));

    // The calls are counted: after two on and one off the cursor is still on, and the second off
    // ends it.
    setWaitCursor(true);
    setWaitCursor(true);
    setWaitCursor(false);
    EXPECT_TRUE(waitCursorOn());
    setWaitCursor(false);
    EXPECT_FALSE(waitCursorOn());
}
