/*
 * Implements the provider switch and Qt's dialogs behind it. A function-local slot may hold a
 * replacement provider; current() returns it, or else a single static Qt provider built on first
 * use. Each Qt method turns a request struct into a non-native Qt dialog, runs it modally with
 * exec(), and copies the outcome into an answer struct or optional, where an empty answer or
 * nullopt stands for a cancel. The print dialog is compiled only with print support, and the
 * program's current printer lives in a function-local static that print requests copy from.
 */
#include "foundation/Class_Dialog_File/Dialog_Provider.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QRegularExpression>

// Print support is optional: the build defines QUORLEN_HAVE_PRINT_SUPPORT
// when it links Qt's print support module.
#ifdef QUORLEN_HAVE_PRINT_SUPPORT
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#endif

namespace {

// A function-local static, so the slot exists on first use; a null pointer means no replacement is
// installed.
std::shared_ptr<DialogProvider> &installed()
{
    static std::shared_ptr<DialogProvider> provider;
    return provider;
}

} // namespace

// The one program-wide printer record; callers copy it into a request and write it back only on an
// accepted dialog.
CurrentPrinter &currentPrinter()
{
    static CurrentPrinter printer;
    return printer;
}

// A default answer has accepted false, so a provider that does not override this reports every
// print request as cancelled.
PrintDialogAnswer DialogProvider::choosePrinter(const PrintDialogRequest &)
{
    return {};
}

DialogProvider &DialogProvider::current()
{
    static QtDialogProvider qtDialogs;
    // An installed provider wins whenever the slot is non-null, so setCurrent with null falls back
    // to the Qt provider.
    if (const auto &p = installed())
        return *p;
    return qtDialogs;
}

void DialogProvider::setCurrent(std::shared_ptr<DialogProvider> provider)
{
    // Shared ownership keeps the installed provider alive while it sits in the slot.
    installed() = std::move(provider);
}

QString QtDialogProvider::nameFilter(const QString &description, const QString &patterns)
{
    // The description often names its patterns already in brackets; Qt reads
    // the patterns from the last bracket pair, so that one is replaced.
    QString text = description.trimmed();
    // Removes one trailing bracket group with its leading spaces: "Video (*.avi;*.mpg)" becomes
    // "Video", while brackets that are not at the very end stay.
    static const QRegularExpression trailingBrackets(QStringLiteral("\\s*\\([^()]*\\)$"));
    text.remove(trailingBrackets);
    QStringList list;
    // Empty pieces from doubled or trailing ';' are dropped: "*.bmp;;*.jpg;" gives "*.bmp" and
    // "*.jpg".
    for (const QString &p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        list << p.trimmed();
    // No patterns at all match everything, and a blank description shows the patterns themselves:
    // "" with "*.txt" gives "*.txt (*.txt)".
    if (list.isEmpty())
        list << QStringLiteral("*");
    if (text.isEmpty())
        text = list.join(QLatin1Char(' '));
    return QStringLiteral("%1 (%2)").arg(text, list.join(QLatin1Char(' ')));
}

FileDialogAnswer QtDialogProvider::chooseFile(const FileDialogRequest &request)
{
    QFileDialog dialog(request.owner, request.title, request.startFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles
                                               : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    QStringList filters;
    // patterns.value(i) yields an empty string when there are fewer patterns than descriptions,
    // which nameFilter turns into "*".
    for (qsizetype i = 0; i < request.descriptions.size(); ++i)
        filters << nameFilter(request.descriptions[i], request.patterns.value(i));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The requested index is clamped into the list: -1 shows the first filter, and 7 with
        // three filters shows the last.
        const qsizetype shown =
            qBound(qsizetype(0), qsizetype(request.filterIndex), filters.size() - 1);
        dialog.selectNameFilter(filters.value(shown));
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    FileDialogAnswer answer;
    // Any outcome but Accepted returns the default answer: no files and filter index 0.
    if (dialog.exec() != QDialog::Accepted)
        return answer;
    answer.files = dialog.selectedFiles();
    // indexOf gives -1 when the selected filter text is not in the list, as always happens with no
    // filters.
    answer.filterIndex = int(filters.indexOf(dialog.selectedNameFilter()));
    return answer;
}

std::optional<QString> QtDialogProvider::chooseFolder(const FolderDialogRequest &request)
{
    QFileDialog dialog(request.owner, request.prompt, request.root);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // With includeFiles the dialog takes one existing file and lists files too; otherwise it lists
    // and accepts directories only.
    dialog.setFileMode(request.includeFiles ? QFileDialog::ExistingFile : QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, !request.includeFiles);
    // An accept with no selection counts as a cancel too.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> QtDialogProvider::chooseColour(QWidget *owner, QColor initial,
                                                     const QList<QColor> &customColours)
{
    // QColorDialog's custom slots are process-wide; only indices present in both the list and the
    // dialog are set, and the rest stay as they were.
    for (int i = 0; i < customColours.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, customColours[i]);
    const QColor chosen =
        QColorDialog::getColor(initial, owner, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QList<QColor> QtDialogProvider::customColoursAfter(const QList<QColor> &shown)
{
    QList<QColor> after = shown;
    // Entries beyond QColorDialog::customCount() keep the values they were shown with.
    for (int i = 0; i < after.size() && i < QColorDialog::customCount(); ++i)
        after[i] = QColorDialog::customColor(i);
    return after;
}

std::uint32_t QtDialogProvider::printFlagsAfter(std::uint32_t given, bool selection, bool pageRange,
                                                bool toFile)
{
    constexpr std::uint32_t kSelection = 0x1;    // PD_SELECTION
    constexpr std::uint32_t kPageNums = 0x2;     // PD_PAGENUMS
    constexpr std::uint32_t kPrintToFile = 0x20; // PD_PRINTTOFILE
    // The three range and file bits are cleared first, so the result holds only the dialog's
    // choice, and every other bit passes through. Selection wins over a page range, and neither
    // means all pages. Example: given 0x22, pageRange true, the rest false gives 0x2.
    std::uint32_t flags = given & ~(kSelection | kPageNums | kPrintToFile);
    if (selection)
        flags |= kSelection;
    else if (pageRange)
        flags |= kPageNums;
    if (toFile)
        flags |= kPrintToFile;
    return flags;
}

std::optional<QFont> QtDialogProvider::chooseFont(QWidget *owner, const QFont &initial)
{
    bool ok = false;
    const QFont chosen =
        QFontDialog::getFont(&ok, initial, owner, QString(), QFontDialog::DontUseNativeDialog);
    // On a cancel the font getFont returned is discarded.
    if (!ok)
        return std::nullopt;
    return chosen;
}

PrintDialogAnswer QtDialogProvider::choosePrinter(const PrintDialogRequest &request)
{
    PrintDialogAnswer answer;
#ifdef QUORLEN_HAVE_PRINT_SUPPORT
    QPrinter printer;
    if (!request.printer.deviceName.isEmpty())
        printer.setPrinterName(request.printer.deviceName);
    // A copy count below 1 is raised to 1.
    printer.setCopyCount(qMax(1, request.printer.copies));
    printer.setDuplex(request.printer.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setPageOrientation(request.printer.landscape ? QPageLayout::Landscape
                                                         : QPageLayout::Portrait);
    bool accepted = false;
    // Set-up mode offers no range, so its answer keeps pages and flags at 0.
    if (request.setupOnly) {
        QPageSetupDialog dialog(&printer, request.owner);
        accepted = dialog.exec() == QDialog::Accepted;
    } else {
        QPrintDialog dialog(&printer, request.owner);
        // Page limits are offered only when a maximum page above 0 is given.
        if (request.maxPage > 0) {
            dialog.setMinMax(request.minPage, request.maxPage);
            dialog.setFromTo(request.fromPage, request.toPage);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        }
        // The range the flags ask for is the one the dialog starts on.
        if (request.flags & 0x1) {
            dialog.setOption(QAbstractPrintDialog::PrintSelection);
            dialog.setPrintRange(QAbstractPrintDialog::Selection);
        } else if ((request.flags & 0x2) && request.maxPage > 0) {
            dialog.setPrintRange(QAbstractPrintDialog::PageRange);
        }
        accepted = dialog.exec() == QDialog::Accepted;
        // Pages and flags are read even after a cancel; the check below discards them.
        answer.fromPage = printer.fromPage();
        answer.toPage = printer.toPage();
        answer.flags =
            printFlagsAfter(request.flags, dialog.printRange() == QAbstractPrintDialog::Selection,
                            dialog.printRange() == QAbstractPrintDialog::PageRange,
                            !printer.outputFileName().isEmpty());
    }
    // A cancel returns a fresh default answer, so pages and flags read above are not passed on.
    if (!accepted)
        return PrintDialogAnswer{};
    answer.accepted = true;
    answer.printer.deviceName = printer.printerName();
    answer.printer.copies = printer.copyCount();
    answer.printer.duplex = printer.duplex() != QPrinter::DuplexNone;
    answer.printer.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
#else
    // Without print support the answer stays default, with accepted false.
    Q_UNUSED(request);
#endif
    return answer;
}
