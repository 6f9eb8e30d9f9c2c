#pragma once

#include "foundation/Class_Dialog_File/Dialog_Provider.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <stdexcept>

// A cancelled dialog when CancelError is set (error number 0).
class DialogCancelled : public std::runtime_error
{
public:
    DialogCancelled() : std::runtime_error("dialog cancelled") {}
    int number() const { return 0; }
};

// The open-file dialog class, with the save, colour, font and folder dialogs
// behind the same kind of members: the caller sets properties, calls a
// Show... method (or writes Action) and reads the results. A new instance
// has every property at zero, empty or false.
//
// The shell-only dialogs of the original set (Run, restart, shut-down, drive
// format, icon picker, object properties, about box, file search) and the
// help viewer have no counterpart here.
class Class_Dialog_File
{
public:
    // The request the open and save dialogs get, prepared by
    // InitOpenFileName before every ShowOpen and ShowSave.
    struct Record
    {
        QPointer<QWidget> owner;
        std::uint32_t flags = 0;
        QString defaultExt;
        QString initialDir;
        QString file;
        // The filter list in its NUL form: "|" turned into NUL, two NULs
        // added at the end.
        QString filter;
        int filterIndex = 0;
        QString title;
    };

    // Option bits of the open and save dialogs that this class reads.
    static constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
    static constexpr std::uint32_t OFN_ALLOWMULTISELECT = 0x200;
    static constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;

    // 1 ShowOpen, 2 ShowSave, 3 ShowColor, 4 ShowFont, 5 ShowPrinter,
    // 8 ShowFolder; every other value does nothing here.
    void setAction(int action);

    bool CancelError() const { return cancelError_; }
    void setCancelError(bool on) { cancelError_ = on; }
    QWidget *hOwner() const { return owner_; }
    void sethOwner(QWidget *owner) { owner_ = owner; }
    std::uint32_t Flags() const { return flags_; }
    void setFlags(std::uint32_t flags) { flags_ = flags; }
    QString DialogTitle() const { return dialogTitle_; }
    void setDialogTitle(const QString &title) { dialogTitle_ = title; }
    QString DialogPrompt() const { return dialogPrompt_; }
    void setDialogPrompt(const QString &prompt) { dialogPrompt_ = prompt; }
    QString AppName() const { return appName_; }
    void setAppName(const QString &name) { appName_ = name; }
    QIcon hIcon() const { return icon_; }
    void sethIcon(const QIcon &icon) { icon_ = icon; }
    bool Bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    QString FontName() const { return fontName_; }
    void setFontName(const QString &name) { fontName_ = name; }
    int FontSize() const { return fontSize_; }
    void setFontSize(int points) { fontSize_ = points; }
    bool Italic() const { return italic_; }
    void setItalic(bool on) { italic_ = on; }
    bool StrikeThru() const { return strikeThru_; }
    void setStrikeThru(bool on) { strikeThru_ = on; }
    bool Underline() const { return underline_; }
    void setUnderline(bool on) { underline_ = on; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString &ext) { defaultExt_ = ext; }
    // The file chosen by the last open or save; empty when none was chosen
    // or the last dialog was cancelled, so a caller never takes an earlier
    // pick for a new one.
    QString FileName() const { return fileName_; }
    void setFileName(const QString &name) { fileName_ = name; }
    QString FileTitle() const { return fileTitle_; }
    void setFileTitle(const QString &title) { fileTitle_ = title; }
    QString Filter() const { return filter_; }
    void setFilter(const QString &filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }
    QString InitDir() const { return initDir_; }
    void setInitDir(const QString &dir) { initDir_ = dir; }
    // 16 or 32; anything else reads as 32.
    int IconSize();
    void setIconSize(int size) { iconSize_ = (size == 16 || size == 32) ? size : 32; }
    QString HelpFile() const { return helpFile_; }
    void setHelpFile(const QString &file) { helpFile_ = file; }
    int HelpCommand() const { return helpCommand_; }
    void setHelpCommand(int command) { helpCommand_ = command; }
    int HelpKey() const { return helpKey_; }
    void setHelpKey(int key) { helpKey_ = key; }
    // Colour in blue-green-red order, in and out of ShowColor and ShowFont.
    std::uint32_t RGBResult() const { return rgbResult_; }
    void setRGBResult(std::uint32_t colour) { rgbResult_ = colour; }

    // The dialogs. A cancel throws DialogCancelled when CancelError is set
    // and returns quietly otherwise.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // Browses for a folder below InitDir; a chosen folder becomes InitDir.
    // The result is always empty.
    QString ShowFolder();
    // The print dialog, preset from the program's current printer; its OK
    // makes the chosen printer, copies, duplex and orientation current.
    void ShowPrinter();

    // The request of the last open or save dialog.
    const Record &record() const { return record_; }

private:
    void InitOpenFileName();
    void showFileDialog(bool save);
    void cancelled();

    bool cancelError_ = false;
    QPointer<QWidget> owner_;
    std::uint32_t flags_ = 0;
    QString dialogTitle_;
    QString dialogPrompt_;
    QString appName_;
    QIcon icon_;
    bool bold_ = false;
    QString fontName_;
    int fontSize_ = 0;
    bool italic_ = false;
    bool strikeThru_ = false;
    bool underline_ = false;
    QString defaultExt_;
    QString fileName_;
    QString fileTitle_;
    QString filter_;
    int filterIndex_ = 0;
    QString initDir_;
    int iconSize_ = 0;
    QString helpFile_;
    int helpCommand_ = 0;
    int helpKey_ = 0;
    std::uint32_t rgbResult_ = 0;

    // The last file chosen: the next dialog opens with it pre-filled even
    // after a cancel has emptied FileName.
    QString lastPick_;
    Record record_;
};
