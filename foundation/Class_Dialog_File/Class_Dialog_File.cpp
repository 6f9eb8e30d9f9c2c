/*
 * Opens the platform's standard dialogs from this object's stored properties, and writes the
 * user's choice back into them. setAction turns an action code into one of the Show methods. Each
 * Show method builds a request from fields and passes it to DialogProvider::current(). ShowOpen
 * and ShowSave first call InitOpenFileName, which packs the properties into record_, and then
 * build their request from that record. On cancel, the file dialogs clear fileName_ and
 * fileTitle_, and the colour and font dialogs leave their fields as they were; these four and the
 * printer dialog throw DialogCancelled when cancelError_ is set.
 */
#include "foundation/Class_Dialog_File/Class_Dialog_File.h"

#include "foundation/Module_Geral.h"
#include "platform/Window/Colors.h"

#include <QFileInfo>

namespace {

// Hook and template options of the platform's dialog record; nothing of
// ours can honour them, so they never reach the dialog.
constexpr std::uint32_t kHookAndTemplateBits = 0x20 | 0x40 | 0x80;

// Splits the NUL form of a filter list back into description and pattern
// pairs; the list ends at the first empty description.
void splitFilter(const QString &nulForm, QStringList &descriptions, QStringList &patterns)
{
    const QStringList parts = nulForm.split(QChar(0));
    // Requiring i + 1 < size means a description always has a pattern after it:
    // "Text|*.txt|All|*.*" arrives as Text, *.txt, All, *.*, "", "" and yields two pairs, then
    // stops at the empty fifth part.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        descriptions << parts[i];
        patterns << parts[i + 1];
    }
}

} // namespace

// Only codes 1 to 5 and 8 open a dialog; 6, 7 and any other value do nothing.
void Class_Dialog_File::setAction(int action)
{
    switch (action) {
    case 1:
        ShowOpen();
        break;
    case 2:
        ShowSave();
        break;
    case 3:
        ShowColor();
        break;
    case 4:
        ShowFont();
        break;
    case 5:
        ShowPrinter();
        break;
    case 8:
        ShowFolder();
        break;
    default:
        break;
    }
}

int Class_Dialog_File::IconSize()
{
    // Any other stored size is replaced, not just reported, so 24 becomes 32 and stays 32.
    if (iconSize_ != 16 && iconSize_ != 32)
        iconSize_ = 32;
    return iconSize_;
}

void Class_Dialog_File::InitOpenFileName()
{
    record_ = Record{};
    record_.owner = owner_;
    record_.flags = flags_ & ~kHookAndTemplateBits;
    record_.defaultExt = defaultExt_;
    // An empty initDir_ falls back to the program folder, and an empty fileName_ falls back to
    // lastPick_, so the dialog reopens on the previous choice.
    record_.initialDir = initDir_.isEmpty() ? Module_Geral::programFolder().path() : initDir_;
    record_.file = fileName_.isEmpty() ? lastPick_ : fileName_;
    QString filter = filter_;
    // The '|' list becomes the NUL form with two trailing NULs: "Text|*.txt" turns into Text, NUL,
    // *.txt, NUL, NUL.
    filter.replace(QLatin1Char('|'), QChar(0));
    record_.filter = filter + QChar(0) + QChar(0);
    record_.filterIndex = filterIndex_;
    record_.title = dialogTitle_;
}

void Class_Dialog_File::showFileDialog(bool save)
{
    InitOpenFileName();
    FileDialogRequest request;
    request.owner = record_.owner;
    request.save = save;
    request.title = record_.title;
    request.startFolder = record_.initialDir;
    request.fileName = record_.file;
    splitFilter(record_.filter, request.descriptions, request.patterns);
    // filterIndex_ counts from 1 and the request counts from 0, so 2 becomes 1, and 0 or a
    // negative index becomes 0.
    request.filterIndex = qMax(0, record_.filterIndex - 1);
    request.defaultExt = record_.defaultExt;
    request.multiSelect = record_.flags & OFN_ALLOWMULTISELECT;
    request.mustExist = record_.flags & OFN_FILEMUSTEXIST;
    request.confirmOverwrite = record_.flags & OFN_OVERWRITEPROMPT;

    const FileDialogAnswer answer = DialogProvider::current().chooseFile(request);
    // An empty answer counts as a cancel; with multiSelect only the first file is kept.
    if (answer.files.isEmpty()) {
        cancelled();
        return;
    }
    const QString chosen = answer.files.constFirst();
    fileTitle_ = QFileInfo(chosen).fileName();
    fileName_ = chosen;
    lastPick_ = chosen;
}

void Class_Dialog_File::cancelled()
{
    // A cancel chooses nothing: a caller that copies a non-empty FileName
    // must not copy the previous pick again.
    fileName_.clear();
    fileTitle_.clear();
    if (cancelError_)
        throw DialogCancelled();
}

void Class_Dialog_File::ShowOpen()
{
    showFileDialog(false);
}

void Class_Dialog_File::ShowSave()
{
    showFileDialog(true);
}

void Class_Dialog_File::ShowColor()
{
    const auto chosen = DialogProvider::current().chooseColour(
        owner_, platform::toQColor(rgbResult_), QList<QColor>());
    if (!chosen) {
        if (cancelError_)
            throw DialogCancelled();
        return;
    }
    rgbResult_ = platform::fromQColor(*chosen);
}

void Class_Dialog_File::ShowFont()
{
    QFont initial(fontName_);
    // A size of 0 or less keeps QFont's default point size.
    if (fontSize_ > 0)
        initial.setPointSize(fontSize_);
    initial.setBold(bold_);
    initial.setItalic(italic_);
    initial.setUnderline(underline_);
    initial.setStrikeOut(strikeThru_);
    const auto chosen = DialogProvider::current().chooseFont(owner_, initial);
    if (!chosen) {
        if (cancelError_)
            throw DialogCancelled();
        return;
    }
    // The family name is cut to 79 characters, and the point size is truncated, so 10.5 becomes
    // 10.
    fontName_ = chosen->family().left(79);
    fontSize_ = int(chosen->pointSizeF());
    bold_ = chosen->bold();
    italic_ = chosen->italic();
    underline_ = chosen->underline();
    strikeThru_ = chosen->strikeOut();
}

QString Class_Dialog_File::ShowFolder()
{
    FolderDialogRequest request;
    request.owner = owner_;
    request.prompt = dialogPrompt_;
    request.root = initDir_;
    // Only initDir_ takes the choice. A cancel leaves it unchanged and never throws, even with
    // cancelError_ set.
    if (const auto chosen = DialogProvider::current().chooseFolder(request))
        initDir_ = *chosen;
    return {};
}

void Class_Dialog_File::ShowPrinter()
{
    PrintDialogRequest request;
    request.owner = owner_;
    request.printer = currentPrinter();
    request.flags = flags_ & 0x1C0FFF;
    const PrintDialogAnswer answer = DialogProvider::current().choosePrinter(request);
    if (!answer.accepted) {
        if (cancelError_)
            throw DialogCancelled();
        return;
    }
    // currentPrinter() is assigned through, so the chosen printer replaces the stored one.
    currentPrinter() = answer.printer;
}
