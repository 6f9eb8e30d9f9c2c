/*
 * Tests the two legacy-style dialog classes, Class_Dialog_File and Class_Dialog_Folder, by
 * installing a scripted DialogProvider that records every request and answers from queues. It also
 * tests QtDialogProvider's helpers and real Qt dialogs, which are closed by whenShown callbacks.
 * The fixture installs the provider and a program-folder override in SetUp and removes both in
 * TearDown. Tests then read back both the request the class built and the state it kept from the
 * answer.
 */
#include "foundation/Class_Dialog_File/Class_Dialog_File.h"
#include "foundation/Class_Dialog_Folder/Class_Dialog_Folder.h"
#include "foundation/Module_Geral.h"
#include "tests/foundation/dialogs/DialogTestSupport.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>

namespace {

// Answers the dialogs from a queue and remembers what they were asked.
class ScriptedDialogs : public DialogProvider
{
public:
    std::deque<QStringList> files; // empty list: cancel
    // Each chooseFolder call takes the front entry; a nullopt entry, or an exhausted queue,
    // answers as a cancel.
    std::deque<std::optional<QString>> folders;
    // Unlike the queues, colour and font are not consumed: every call returns the same value until
    // the test resets it.
    std::optional<QColor> colour;
    std::optional<QFont> font;
    // Requests are appended in call order, so tests index them as the first, second and later
    // dialog shown.
    std::vector<FileDialogRequest> fileRequests;
    std::vector<FolderDialogRequest> folderRequests;

    // Pops the next queued answer; with the queue exhausted the files list stays empty, which
    // callers treat as a cancel. The request's filterIndex is echoed back unchanged.
    FileDialogAnswer chooseFile(const FileDialogRequest &request) override
    {
        fileRequests.push_back(request);
        FileDialogAnswer answer;
        if (!files.empty()) {
            answer.files = files.front();
            files.pop_front();
        }
        answer.filterIndex = request.filterIndex;
        return answer;
    }
    std::optional<QString> chooseFolder(const FolderDialogRequest &request) override
    {
        folderRequests.push_back(request);
        if (folders.empty())
            return std::nullopt;
        auto answer = folders.front();
        folders.pop_front();
        return answer;
    }
    std::optional<QColor> chooseColour(QWidget *, QColor, const QList<QColor> &) override
    {
        return colour;
    }
    std::optional<QFont> chooseFont(QWidget *, const QFont &) override { return font; }
    // Returns the same print answer on every call; a default-constructed answer reads as a cancel,
    // as PrintDialogsStartFromAndChangeTheCurrentPrinter relies on.
    PrintDialogAnswer choosePrinter(const PrintDialogRequest &request) override
    {
        printRequests.push_back(request);
        return print;
    }
    PrintDialogAnswer print;
    std::vector<PrintDialogRequest> printRequests;
};

class DialogClasses : public ::testing::Test
{
protected:
    // With the scripted provider current, no real window opens. The override makes the program
    // folder /opt/quorlen, which OpenPicksAndACancelLeavesNoStaleFileName expects as the start
    // folder.
    void SetUp() override
    {
        DialogProvider::setCurrent(dialogs);
        folderOverride.emplace("/opt/quorlen");
    }
    void TearDown() override
    {
        DialogProvider::setCurrent(nullptr);
        folderOverride.reset();
    }

    // Held by shared_ptr so the test keeps reading the recorded requests while the provider is
    // current.
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::optional<ProgramFolderOverride> folderOverride;
};

// Builds n NUL characters for the expected filter strings, where separators become NULs.
QString nul(int n)
{
    return QString(n, QChar(0));
}

} // namespace

// Every "|" becomes a NUL and two more NULs end the string. "desc|pat|" therefore ends in three
// NULs, and an empty filter becomes just two.
TEST_F(DialogClasses, FilterReachesTheDialogInItsListForm)
{
    Class_Dialog_File file;
    file.setFilter("Ficheiros de video (*.avi;*.mpg;*.wmv)|*.avi;*.mpg;*.wmv|");
    file.ShowOpen();
    EXPECT_EQ(file.record().filter,
              "Ficheiros de video (*.avi;*.mpg;*.wmv)" + nul(1) + "*.avi;*.mpg;*.wmv" + nul(3));
    ASSERT_EQ(dialogs->fileRequests.size(), 1u);
    EXPECT_EQ(dialogs->fileRequests[0].descriptions,
              QStringList{"Ficheiros de video (*.avi;*.mpg;*.wmv)"});
    EXPECT_EQ(dialogs->fileRequests[0].patterns, QStringList{"*.avi;*.mpg;*.wmv"});

    file.setFilter("");
    file.ShowOpen();
    EXPECT_EQ(file.record().filter, nul(2));
    EXPECT_TRUE(dialogs->fileRequests[1].descriptions.isEmpty());
}

// 0xFF becomes 0x1F: only bits 0x20, 0x40 and 0x80 are cleared, while a higher bit such as 0x80000
// passes through.
TEST_F(DialogClasses, FlagsLoseOnlyHookAndTemplateBits)
{
    Class_Dialog_File file;
    for (auto [in, out] :
         {std::pair<std::uint32_t, std::uint32_t>{0xFF, 0x1F}, {0x80000, 0x80000}, {0, 0}}) {
        file.setFlags(in);
        file.ShowOpen();
        EXPECT_EQ(file.record().flags, out) << std::hex << in;
    }
}

TEST_F(DialogClasses, OpenPicksAndACancelLeavesNoStaleFileName)
{
    Class_Dialog_File file;
    file.setDialogTitle("Selecionar capa");
    // One pick followed by two cancels, given as empty lists.
    dialogs->files = {{"/films/covers/Alien.jpg"}, {}, {}};

    file.ShowOpen();
    const FileDialogRequest &first = dialogs->fileRequests[0];
    EXPECT_EQ(first.title, "Selecionar capa");
    EXPECT_EQ(first.startFolder, "/opt/quorlen"); // the program's folder
    EXPECT_TRUE(first.fileName.isEmpty());
    EXPECT_EQ(file.FileName(), "/films/covers/Alien.jpg");
    EXPECT_EQ(file.FileTitle(), "Alien.jpg");

    // Cancelled: the caller copies a non-empty FileName, so it must be empty.
    file.ShowOpen();
    // The request still offers the last chosen name as its starting file name.
    EXPECT_EQ(dialogs->fileRequests[1].fileName, "/films/covers/Alien.jpg");
    EXPECT_TRUE(file.FileName().isEmpty());
    EXPECT_TRUE(file.FileTitle().isEmpty());

    // With CancelError the caller gets an error instead of a quiet return.
    file.setCancelError(true);
    EXPECT_THROW(file.ShowOpen(), DialogCancelled);
    // Even after the cancel cleared FileName, the next request still starts from the last chosen
    // name.
    EXPECT_EQ(dialogs->fileRequests[2].fileName, "/films/covers/Alien.jpg");
}

TEST_F(DialogClasses, ActionRunsTheNamedDialogOnly)
{
    Class_Dialog_File file;
    // None of these actions reach the file or folder dialog; only actions 1 and 2 below open it,
    // as open and save.
    for (int action : {0, 11, 15, 5, 6, 7})
        file.setAction(action);
    EXPECT_TRUE(dialogs->fileRequests.empty());
    EXPECT_TRUE(dialogs->folderRequests.empty());
    file.setAction(1);
    file.setAction(2);
    ASSERT_EQ(dialogs->fileRequests.size(), 2u);
    EXPECT_FALSE(dialogs->fileRequests[0].save);
    EXPECT_TRUE(dialogs->fileRequests[1].save);
}

TEST_F(DialogClasses, FilePropertiesColourFontAndFolder)
{
    Class_Dialog_File file;
    EXPECT_EQ(file.IconSize(), 32);
    // 20 is not accepted and the size stays 32, while 16 is.
    file.setIconSize(20);
    EXPECT_EQ(file.IconSize(), 32);
    file.setIconSize(16);
    EXPECT_EQ(file.IconSize(), 16);

    dialogs->colour = QColor(0x11, 0x22, 0x33);
    file.ShowColor();
    // Red goes in the low byte: red 0x11, green 0x22 and blue 0x33 pack to 0x332211.
    EXPECT_EQ(file.RGBResult(), 0x332211u); // blue-green-red
    dialogs->colour.reset();
    file.ShowColor();
    // With no colour returned, the previous result is kept.
    EXPECT_EQ(file.RGBResult(), 0x332211u);

    QFont chosen("DejaVu Sans");
    chosen.setPointSize(12);
    chosen.setBold(true);
    dialogs->font = chosen;
    file.ShowFont();
    EXPECT_EQ(file.FontSize(), 12);
    EXPECT_TRUE(file.Bold());
    EXPECT_FALSE(file.Italic());

    file.setInitDir("/films");
    EXPECT_TRUE(file.ShowFolder().isEmpty()); // cancelled
    EXPECT_EQ(file.InitDir(), "/films");
    dialogs->folders = {QString("/films/new")};
    // A chosen folder is returned as empty but stored as the new InitDir.
    EXPECT_TRUE(file.ShowFolder().isEmpty());
    EXPECT_EQ(file.InitDir(), "/films/new");
}

TEST_F(DialogClasses, FolderInstanceStartsWithItsDefaults)
{
    Class_Dialog_Folder folder;
    EXPECT_EQ(folder.path(), "/");
    EXPECT_FALSE(folder.Cancel());
    EXPECT_EQ(folder.FontSize(), 8);
    EXPECT_EQ(folder.Font(), "Arial");
    EXPECT_EQ(folder.FontFlags(), 3u);
    EXPECT_EQ(folder.FilterIndex(), "0");
    // Indexes outside 0 to 15 read as -1.
    EXPECT_EQ(folder.CustomColor(16), -1);
    EXPECT_EQ(folder.CustomColor(-1), -1);
    const auto first = folder.CustomColor(0);
    folder.setCustomColor(16, 0x123456);
    folder.setCustomColor(0, 0x123456);
    EXPECT_EQ(folder.CustomColor(0), 0x123456);
    // Slot 0 starts with a real colour, not the -1 used for out-of-range indexes.
    EXPECT_NE(first, -1);
}

TEST_F(DialogClasses, BrowseFolderChosenCancelledAndNoFileSystemPath)
{
    Class_Dialog_Folder folder;
    // Chosen, cancelled, then the root.
    dialogs->folders = {QString("/films/Series"), std::nullopt, QString("/")};

    folder.BrowseFolder("Selecionar pasta", 0, false);
    EXPECT_FALSE(folder.Cancel());
    EXPECT_EQ(folder.path(), "/films/Series");
    EXPECT_EQ(dialogs->folderRequests.back().prompt, "Selecionar pasta");
    EXPECT_FALSE(dialogs->folderRequests.back().includeFiles);

    folder.BrowseFolder("Selecionar pasta", 0, false);
    EXPECT_TRUE(folder.Cancel());
    EXPECT_TRUE(folder.path().isEmpty());

    folder.BrowseFolder("Selecionar pasta", 0, false);
    EXPECT_EQ(folder.path(), "/"); // a root keeps its separator

    // Computers and printers have no path: cancelled without asking.
    const size_t asked = dialogs->folderRequests.size();
    // Kinds 2 and 3 set Cancel and clear path without sending any request to the provider.
    for (int what : {2, 3}) {
        folder.BrowseFolder("x", what, false);
        EXPECT_TRUE(folder.Cancel());
        EXPECT_TRUE(folder.path().isEmpty());
    }
    EXPECT_EQ(dialogs->folderRequests.size(), asked);

    struct
    {
        int what;
        bool newInterface;
        std::uint32_t options;
    } const options[] = {{0, false, 0x21},  {0, true, 0x71},    {1, false, 0x4021},
                         {1, true, 0x4071}, {2, false, 0x1000}, {3, false, 0x2000}};
    for (const auto &o : options) {
        folder.BrowseFolder("x", o.what, o.newInterface);
        EXPECT_EQ(folder.lastBrowseOptions(), o.options) << o.what << " " << o.newInterface;
    }
}

TEST_F(DialogClasses, FolderClassFileDialogAndPageRange)
{
    Class_Dialog_Folder folder;
    folder.setFilter("Pictures|*.jpg;*.bmp|All|*.*");
    folder.setFilterIndex("7"); // more than the parts: back to 1
    dialogs->files = {{"/films/a.jpg"}, {"/films/a.jpg", "/films/b.jpg"}, {}};
    folder.DialogFile(1, "Open");
    // The request index is zero-based: an out-of-range "7" falls back to the first pair, sent as
    // 0.
    EXPECT_EQ(dialogs->fileRequests[0].filterIndex, 0);
    EXPECT_FALSE(dialogs->fileRequests[0].save);
    EXPECT_TRUE(dialogs->fileRequests[0].mustExist);
    EXPECT_FALSE(folder.Cancel());
    EXPECT_FALSE(folder.MultipleFiles());
    EXPECT_EQ(folder.FullPath(), "/films/a.jpg");
    EXPECT_EQ(folder.FileName(), "a.jpg");
    // path keeps its trailing separator, and FileName is only the base name.
    EXPECT_EQ(folder.path(), "/films/");

    folder.DialogFile(2, "Save");
    EXPECT_TRUE(dialogs->fileRequests[1].save);
    EXPECT_TRUE(dialogs->fileRequests[1].confirmOverwrite);
    EXPECT_TRUE(folder.MultipleFiles());
    // Several picks are joined as base names separated by "|".
    EXPECT_EQ(folder.FileName(), "a.jpg|b.jpg");

    folder.DialogFile(1, "Open");
    EXPECT_TRUE(folder.Cancel());
    EXPECT_TRUE(folder.FullPath().isEmpty());
    EXPECT_THROW(folder.setFilterIndex("two"), std::invalid_argument);

    folder.setFromPage(7);
    folder.setToPage(9);
    folder.setMax(5);
    EXPECT_EQ(folder.Max(), 5);
    EXPECT_EQ(folder.ToPage(), 5);
    // Lowering Max to 5 pulls ToPage from 9 and FromPage from 7 down to 5.
    EXPECT_EQ(folder.FromPage(), 5);
    folder.setMin(-3);
    // A negative Min is raised to 0.
    EXPECT_EQ(folder.Min(), 0);
    folder.setMin(6);
    EXPECT_EQ(folder.FromPage(), 6);
    // Raising Min to 6 lifts FromPage to 6 and also Max from 5 to 6.
    EXPECT_EQ(folder.Max(), 6);
}

TEST_F(DialogClasses, PrintDialogsStartFromAndChangeTheCurrentPrinter)
{
    currentPrinter() = CurrentPrinter{"Office", 1, false, false};
    Class_Dialog_File file;
    file.setFlags(0xFFFFFFFF);
    file.ShowPrinter(); // cancelled
    ASSERT_EQ(dialogs->printRequests.size(), 1u);
    EXPECT_EQ(dialogs->printRequests[0].printer.deviceName, "Office");
    // All flags set in goes out as 0x1C0FFF.
    EXPECT_EQ(dialogs->printRequests[0].flags, 0x1C0FFFu);
    // A cancelled dialog leaves the current printer unchanged.
    EXPECT_EQ(currentPrinter().deviceName, "Office");
    file.setCancelError(true);
    EXPECT_THROW(file.ShowPrinter(), DialogCancelled);

    dialogs->print = {true, {"Hall", 3, true, true}, 2, 4};
    file.ShowPrinter();
    // An accepted answer replaces the process-wide current printer with the chosen name, copies
    // and orientation.
    EXPECT_EQ(currentPrinter().deviceName, "Hall");
    EXPECT_EQ(currentPrinter().copies, 3);
    EXPECT_TRUE(currentPrinter().landscape);

    Class_Dialog_Folder folder;
    folder.setMax(10);
    folder.setToPage(8);
    folder.setFromPage(1);
    folder.setPrinterFlags(0x40001);
    dialogs->print.flags = 0x40002; // page numbers chosen
    folder.DialogPrint();
    EXPECT_FALSE(folder.Cancel());
    EXPECT_EQ(folder.PrinterFlags(), 0x40002u);
    EXPECT_EQ(dialogs->printRequests.back().maxPage, 10);
    EXPECT_EQ(dialogs->printRequests.back().toPage, 8);
    EXPECT_EQ(folder.FromPage(), 2);
    // The accepted answer's flags and page range are copied back into the instance.
    EXPECT_EQ(folder.ToPage(), 4);
    dialogs->print = {};
    folder.DialogPrint();
    EXPECT_TRUE(folder.Cancel());
    EXPECT_EQ(folder.PrinterFlags(), 0x40002u); // a cancel keeps them

    // No owner window: the set-up dialog is not shown at all.
    const size_t asked = dialogs->printRequests.size();
    folder.DialogPrintSetup();
    EXPECT_EQ(dialogs->printRequests.size(), asked);
    QWidget owner;
    folder.sethwnd(&owner);
    folder.DialogPrintSetup();
    ASSERT_EQ(dialogs->printRequests.size(), asked + 1);
    EXPECT_TRUE(dialogs->printRequests.back().setupOnly);
    // The current printer is process-wide, so it is reset here so later tests do not start from
    // "Hall".
    currentPrinter() = CurrentPrinter{};
}

TEST(QtDialogs, PrintFlagsTakeTheChosenRangeAndPrintToFile)
{
    struct Case
    {
        std::uint32_t given;
        bool selection, pages, toFile;
        std::uint32_t after;
    };
    // Pages sets 0x2, selection sets 0x1 in its place, and to-file sets 0x20; with none chosen,
    // 0x1 and 0x20 are cleared. Other bits are kept, so 0x100000 with pages becomes 0x100002.
    const Case cases[] = {
        {0x0, false, false, false, 0x0},
        {0x100000, false, true, false, 0x100002}, // other bits stay
        {0x2, true, false, false, 0x1},           // selection replaces pages
        {0x1 | 0x20, false, false, false, 0x0},   // back to all, not to file
        {0x0, false, true, true, 0x22},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QtDialogProvider::printFlagsAfter(c.given, c.selection, c.pages, c.toFile),
                  c.after)
            << std::hex << c.given;
}

TEST(QtDialogs, CustomColoursEditedInARealColourDialogStayWithTheInstance)
{
    // With no provider installed, DialogColor shows a real QColorDialog.
    DialogProvider::setCurrent(nullptr);
    Class_Dialog_Folder folder;
    Class_Dialog_Folder other;
    folder.setCustomColor(2, 0x0000FF);
    whenShown<QColorDialog>([](QColorDialog *dialog) {
        QColorDialog::setCustomColor(5, QColor(0x10, 0x20, 0x30));
        dialog->reject();
    });
    // The callback edits slot 5 in the dialog and then rejects it; the instance still takes the
    // edited slot, in the same blue-green-red packing as 0x302010.
    folder.DialogColor(1);
    EXPECT_TRUE(folder.Cancel());
    EXPECT_EQ(folder.CustomColor(5), 0x302010);
    EXPECT_EQ(folder.CustomColor(2), 0x0000FF);
    // The instance that showed no dialog does not get the edited colour.
    EXPECT_NE(other.CustomColor(5), 0x302010); // each instance keeps its own
}

TEST(QtDialogs, NameFiltersAndARealOpenDialog)
{
    // Semicolons between patterns become spaces. A description without patterns gets them appended
    // in parentheses, and an empty one becomes "* (*)".
    EXPECT_EQ(QtDialogProvider::nameFilter("Video (*.avi;*.mpg)", "*.avi;*.mpg"),
              "Video (*.avi *.mpg)");
    EXPECT_EQ(QtDialogProvider::nameFilter("Pictures", "*.jpg"), "Pictures (*.jpg)");
    EXPECT_EQ(QtDialogProvider::nameFilter("", ""), "* (*)");

    QTemporaryDir dir;
    // The file must exist in the temporary folder before the dialog is accepted with its name.
    QFile cover(dir.filePath("cover.jpg"));
    ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
    cover.close();

    whenShown<QFileDialog>([](QFileDialog *dialog) {
        // Typed into the name box as a person would: selectFile() leaves the
        // box alone while it has the focus, which depends on when the dialog
        // was activated.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("cover.jpg"));
        static_cast<QDialog *>(dialog)->accept();
    });
    FileDialogRequest request;
    request.title = "Selecionar capa";
    request.startFolder = dir.path();
    request.descriptions = {"Pictures (*.jpg)"};
    request.patterns = {"*.jpg"};
    const FileDialogAnswer answer = QtDialogProvider().chooseFile(request);
    EXPECT_EQ(answer.files, QStringList{dir.filePath("cover.jpg")});

    whenShown<QFileDialog>([](QFileDialog *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    // A rejected dialog answers with an empty file list.
    EXPECT_TRUE(QtDialogProvider().chooseFile(request).files.isEmpty());
}

#ifdef QUORLEN_HAVE_PRINT_SUPPORT
#include <QPrintDialog>

// Built only where print support is configured; it shows a real QPrintDialog, closed by the
// callback.
TEST(QtDialogs, ARealPrintDialogAnswers)
{
    PrintDialogRequest request;
    request.maxPage = 5;
    request.fromPage = 1;
    request.toPage = 5;
    whenShown<QPrintDialog>([](QPrintDialog *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    EXPECT_FALSE(QtDialogProvider().choosePrinter(request).accepted);

    whenShown<QPrintDialog>([](QPrintDialog *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    const PrintDialogAnswer answer = QtDialogProvider().choosePrinter(request);
    EXPECT_TRUE(answer.accepted);
    // An accepted dialog reports at least one copy.
    EXPECT_GE(answer.printer.copies, 1);
}
#endif
