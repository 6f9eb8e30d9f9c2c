/*
 * Runs the folder, colour, file, font and print dialogs through the current DialogProvider and
 * keeps their outcomes in the instance. Each dialog method fills a request from the instance's
 * fields, sets cancel_ from the answer, and writes the chosen values back only when something was
 * chosen. path_ is written by BrowseFolder and by DialogFile, and DialogFile also starts there.
 * The print dialogs share the program-wide current printer, and the page-range setters keep Min,
 * FromPage, ToPage and Max in order by moving the other values.
 */
#include "foundation/Class_Dialog_Folder/Class_Dialog_Folder.h"

#include "platform/Window/Colors.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Browse option bits stored in lastOptions_; only the computer, printer and include-files bits
// change what BrowseFolder does.
constexpr std::uint32_t BIF_RETURNONLYFSDIRS = 0x1;
constexpr std::uint32_t BIF_EDITBOX = 0x10;
constexpr std::uint32_t BIF_VALIDATE = 0x20;
constexpr std::uint32_t BIF_NEWDIALOGSTYLE = 0x40;
constexpr std::uint32_t BIF_BROWSEFORCOMPUTER = 0x1000;
constexpr std::uint32_t BIF_BROWSEFORPRINTER = 0x2000;
constexpr std::uint32_t BIF_BROWSEINCLUDEFILES = 0x4000;

constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
// Used in place of fileFlags_ when it is zero; DialogFile reads them with the same three bit
// tests.
constexpr std::uint32_t kOpenDefaults = 0x1804;
constexpr std::uint32_t kSaveDefaults = 0x806;

// The folder of a chosen file, ending in the separator.
QString folderOf(const QString &file)
{
    // absolutePath drops the file name, and the separator is added unless present, as with the
    // root "/": "/home/a/b.txt" gives "/home/a/".
    QString folder = QFileInfo(file).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

Class_Dialog_Folder::Class_Dialog_Folder() : path_(QDir::rootPath()), fullPath_(QDir::rootPath())
{
    // The sixteen custom colours start as system colours 0 to 15.
    for (int i = 0; i < 16; ++i)
        customColors_[i] = platform::sysColor(i);
}

void Class_Dialog_Folder::BrowseFolder(const QString &szDialogTitle, std::int32_t BrowseForWhat,
                                       bool NewInterface)
{
    // Computer and printer browsing replace the base options instead of adding to them. So 1 gives
    // 0x4021, 2 gives 0x1000 and 3 gives 0x2000, before NewInterface adds 0x50.
    std::uint32_t options = BIF_RETURNONLYFSDIRS | BIF_VALIDATE;
    if (BrowseForWhat == 1)
        options |= BIF_BROWSEINCLUDEFILES;
    else if (BrowseForWhat == 2)
        options = BIF_BROWSEFORCOMPUTER;
    else if (BrowseForWhat == 3)
        options = BIF_BROWSEFORPRINTER;
    if (NewInterface)
        options |= BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    lastOptions_ = options;

    // chosen stays nullopt for computers and printers, so both fall into the cancel branch.
    std::optional<QString> chosen;
    // Computers and printers are no folders of the file system: whatever
    // the user picks among them has no path.
    if (!(options & (BIF_BROWSEFORCOMPUTER | BIF_BROWSEFORPRINTER))) {
        FolderDialogRequest request;
        request.owner = owner_;
        request.prompt = szDialogTitle;
        // Browsing always starts at the home folder, not at path_.
        request.root = QDir::homePath();
        request.includeFiles = options & BIF_BROWSEINCLUDEFILES;
        chosen = DialogProvider::current().chooseFolder(request);
    }
    // An empty string from the provider counts as a cancel and clears path_.
    if (chosen && !chosen->isEmpty()) {
        path_ = *chosen;
        cancel_ = false;
    } else {
        path_.clear();
        cancel_ = true;
    }
}

void Class_Dialog_Folder::DialogColor(int Modo)
{
    QList<QColor> custom;
    for (std::uint32_t c : customColors_)
        custom << platform::toQColor(c);
    // Modo only shaped the platform dialog's panes; Qt's dialog shows one.
    Q_UNUSED(Modo);
    DialogProvider &dialogs = DialogProvider::current();
    // The dialog always starts on black, whatever color_ holds.
    const auto chosen = dialogs.chooseColour(owner_, Qt::black, custom);
    // Custom colours edited in the dialog stay with this instance.
    const QList<QColor> after = dialogs.customColoursAfter(custom);
    for (qsizetype i = 0; i < after.size() && i < qsizetype(customColors_.size()); ++i)
        customColors_[size_t(i)] = platform::fromQColor(after[i]);
    cancel_ = !chosen;
    // color_ keeps its old value on a cancel.
    if (chosen)
        color_ = platform::fromQColor(*chosen);
}

void Class_Dialog_Folder::DialogFile(int wMode, const QString &szDialogTitle)
{
    const bool open = wMode == 1;
    FileDialogRequest request;
    request.owner = owner_;
    request.save = !open;
    request.title = szDialogTitle;
    request.startFolder = path_;
    // filter_ holds "description|patterns" pairs; an empty description ends the list and an odd
    // last piece is ignored, so "Text|*.txt|All|*.*|" gives two pairs.
    const QStringList parts = filter_.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        request.descriptions << parts[i];
        request.patterns << parts[i + 1];
    }
    // filterIndex_ is 1-based: an index past the piece count falls back to 1, and 1, 0 or a
    // negative value all show the provider's first filter.
    if (filterIndex_ > parts.size())
        filterIndex_ = 1;
    request.filterIndex = qMax(0, filterIndex_ - 1);
    request.defaultExt = defaultExt_;
    const std::uint32_t flags = fileFlags_ ? fileFlags_ : (open ? kOpenDefaults : kSaveDefaults);
    request.multiSelect = flags & OFN_ALLOWMULTISELECT;
    request.mustExist = flags & OFN_FILEMUSTEXIST;
    request.confirmOverwrite = flags & OFN_OVERWRITEPROMPT;

    const FileDialogAnswer answer = DialogProvider::current().chooseFile(request);
    // No files means a cancel: fullPath_ is emptied, but path_, fileName_ and multipleFiles_ keep
    // their earlier values.
    if (answer.files.isEmpty()) {
        fullPath_.clear();
        cancel_ = true;
        return;
    }
    // Back to 1-based, so a provider index of -1 is stored as 0.
    filterIndex_ = answer.filterIndex + 1;
    cancel_ = false;
    multipleFiles_ = answer.files.size() > 1;
    // FullPath holds only the first file, while FileName joins every chosen name with '|': two
    // picks give "a.txt|b.txt".
    fullPath_ = answer.files.constFirst();
    path_ = folderOf(fullPath_);
    QStringList names;
    for (const QString &file : answer.files)
        names << QFileInfo(file).fileName();
    fileName_ = names.join(QLatin1Char('|'));
}

void Class_Dialog_Folder::DialogFont()
{
    QFont initial(font_);
    // A size of 0 or less keeps the point size the QFont built from the face name has.
    if (fontSize_ > 0)
        initial.setPointSize(fontSize_);
    initial.setBold(fontBold_);
    initial.setItalic(fontItalic_);
    const auto chosen = DialogProvider::current().chooseFont(owner_, initial);
    cancel_ = !chosen;
    // A cancel leaves every font field unchanged.
    if (!chosen)
        return;
    fontSize_ = qRound(chosen->pointSizeF());
    fontItalic_ = chosen->italic();
    fontUnderline_ = chosen->underline();
    fontStrikeThru_ = chosen->strikeOut();
    // Any weight above Normal counts as bold, so Medium and DemiBold set it too.
    fontBold_ = chosen->weight() > QFont::Normal;
    font_ = chosen->family();
}

std::int64_t Class_Dialog_Folder::CustomColor(int Ind) const
{
    // The 64-bit result lets -1 stand apart from every 32-bit colour.
    if (Ind < 0 || Ind > 15)
        return -1;
    return customColors_[Ind];
}

void Class_Dialog_Folder::setCustomColor(int Ind, std::uint32_t colour)
{
    if (Ind >= 0 && Ind <= 15)
        customColors_[Ind] = colour;
}

void Class_Dialog_Folder::setFilterIndex(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 3 " sets 3; "3a" or "" throws and leaves filterIndex_
    // unchanged.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("FilterIndex: not a whole number");
    filterIndex_ = value;
}

void Class_Dialog_Folder::setMin(int value)
{
    // Raising Min pushes the others up: Min 0, From 2, To 4, Max 5 with setMin(3) gives 3, 3, 4,
    // 5.
    min_ = qMax(0, value);
    fromPage_ = qMax(fromPage_, min_);
    toPage_ = qMax(toPage_, min_);
    max_ = qMax(max_, min_);
}

void Class_Dialog_Folder::setFromPage(int value)
{
    // Example: From 7 with To 4 and Max 5 gives To 7 and Max 7; Min drops when From goes below it.
    fromPage_ = qMax(0, value);
    toPage_ = qMax(toPage_, fromPage_);
    max_ = qMax(max_, fromPage_);
    min_ = qMin(min_, fromPage_);
}

void Class_Dialog_Folder::setToPage(int value)
{
    // Lowering To drags From and Min down: To 1 with From 3 gives From 1.
    toPage_ = qMax(0, value);
    max_ = qMax(max_, toPage_);
    fromPage_ = qMin(fromPage_, toPage_);
    min_ = qMin(min_, toPage_);
}

void Class_Dialog_Folder::setMax(int value)
{
    // Example: setMax(2) with Min 3, From 3, To 4 gives 2, 2, 2, 2.
    max_ = qMax(0, value);
    toPage_ = qMin(toPage_, max_);
    fromPage_ = qMin(fromPage_, max_);
    min_ = qMin(min_, max_);
}

void Class_Dialog_Folder::DialogPrint()
{
    PrintDialogRequest request;
    request.owner = owner_;
    // The request carries a copy of the current printer; the program-wide record changes only on
    // OK.
    request.printer = currentPrinter();
    request.minPage = min_;
    request.maxPage = max_;
    request.fromPage = fromPage_;
    request.toPage = toPage_;
    request.flags = printerFlags_;
    const PrintDialogAnswer answer = DialogProvider::current().choosePrinter(request);
    cancel_ = !answer.accepted;
    if (!answer.accepted)
        return;
    currentPrinter() = answer.printer;
    printerFlags_ = answer.flags;
    // An answer of 0 to 0 leaves the range alone. FromPage is set first so that setToPage can pull
    // it back when To is lower.
    if (answer.fromPage > 0 || answer.toPage > 0) {
        setFromPage(answer.fromPage);
        setToPage(answer.toPage);
    }
}

void Class_Dialog_Folder::DialogPrintSetup()
{
    // Without an owner no dialog runs and nothing changes.
    if (!owner_)
        return;
    PrintDialogRequest request;
    request.owner = owner_;
    request.setupOnly = true;
    request.printer = currentPrinter();
    const PrintDialogAnswer answer = DialogProvider::current().choosePrinter(request);
    // cancel_ is left as the last dialog set it.
    if (answer.accepted)
        currentPrinter() = answer.printer;
}
