#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

// What the dialog classes ask of the platform's dialogs. The program runs
// Qt's dialogs; tests put a provider of their own in place to answer without
// a person.

// One open or save request, as the dialog classes prepare it.
struct FileDialogRequest
{
    QPointer<QWidget> owner;
    bool save = false;
    QString title;       // empty: the dialog's own caption
    QString startFolder; // folder the dialog opens in
    QString fileName;    // pre-filled name (may be a full path)
    // Description and pattern pairs, patterns separated by ';' as the
    // program writes them ("Pictures|*.bmp;*.jpg|").
    QStringList descriptions;
    QStringList patterns;
    int filterIndex = 0; // 0-based index of the filter shown first
    QString defaultExt;  // appended to a typed name without extension
    bool multiSelect = false;
    bool mustExist = false;
    bool confirmOverwrite = false;
};

// The files chosen (more than one only for a multi-select request); empty
// for a cancel.
struct FileDialogAnswer
{
    QStringList files;
    int filterIndex = 0; // 0-based filter in use when the dialog closed
};

struct FolderDialogRequest
{
    QPointer<QWidget> owner;
    QString prompt; // text shown with the tree
    QString root;   // where browsing starts
    bool includeFiles = false;
};

// The program's current printer: what the print dialogs start from and
// what their OK changes.
struct CurrentPrinter
{
    QString deviceName;
    int copies = 1;
    bool duplex = false;
    bool landscape = false;
};
CurrentPrinter &currentPrinter();

struct PrintDialogRequest
{
    QPointer<QWidget> owner;
    bool setupOnly = false; // printer and page set-up, no print range
    CurrentPrinter printer;
    int minPage = 0;
    int maxPage = 0;
    int fromPage = 0;
    int toPage = 0;
    std::uint32_t flags = 0;
};

struct PrintDialogAnswer
{
    bool accepted = false;
    CurrentPrinter printer;
    int fromPage = 0;
    int toPage = 0;
    // The request's flags with the dialog's choices put in: page range,
    // selection and print to file.
    std::uint32_t flags = 0;
};

class DialogProvider
{
public:
    virtual ~DialogProvider() = default;

    virtual FileDialogAnswer chooseFile(const FileDialogRequest &request) = 0;
    // A folder (or, with includeFiles, a file); nullopt for a cancel.
    virtual std::optional<QString> chooseFolder(const FolderDialogRequest &request) = 0;
    virtual std::optional<QColor> chooseColour(QWidget *owner, QColor initial,
                                               const QList<QColor> &customColours) = 0;
    // The custom colours as the last colour dialog left them, given those it
    // was shown with; a provider without a dialog of its own changes none.
    virtual QList<QColor> customColoursAfter(const QList<QColor> &shown) { return shown; }
    virtual std::optional<QFont> chooseFont(QWidget *owner, const QFont &initial) = 0;
    // A printer and its settings. Without print support in the build no
    // dialog exists and every request ends as cancelled.
    virtual PrintDialogAnswer choosePrinter(const PrintDialogRequest &request);

    // The provider the dialog classes use; Qt's dialogs unless replaced.
    static DialogProvider &current();
    // Replaces the provider (tests); null restores Qt's dialogs.
    static void setCurrent(std::shared_ptr<DialogProvider> provider);
};

// Qt's own (non-native) dialogs, so that they look and behave the same on
// every desktop and can be driven by a test like any other widget.
class QtDialogProvider : public DialogProvider
{
public:
    FileDialogAnswer chooseFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const FolderDialogRequest &request) override;
    std::optional<QColor> chooseColour(QWidget *owner, QColor initial,
                                       const QList<QColor> &customColours) override;
    QList<QColor> customColoursAfter(const QList<QColor> &shown) override;
    std::optional<QFont> chooseFont(QWidget *owner, const QFont &initial) override;
    PrintDialogAnswer choosePrinter(const PrintDialogRequest &request) override;

    // The print flags after the dialog: the given ones with the range
    // (selection, page numbers or all) and print-to-file bits as chosen.
    static std::uint32_t printFlagsAfter(std::uint32_t given, bool selection, bool pageRange,
                                         bool toFile);

    // The Qt name filter for one description and pattern pair:
    // "Video (*.avi;*.mpg)" + "*.avi;*.mpg" -> "Video (*.avi *.mpg)".
    static QString nameFilter(const QString &description, const QString &patterns);
};
