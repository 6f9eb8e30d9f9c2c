#pragma once

#include "foundation/Class_Dialog_File/Dialog_Provider.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

// The folder dialog class: a folder browser with a result path and a
// cancelled flag, with colour, font and open/save dialogs behind the same
// kind of members. Its dialogs report a cancel through Cancel(), never by
// throwing. An instance starts with its defaults set (see the members).
//
// The printer listing and the system default printer, the network-drive
// dialogs, the floppy format and disk-copy tools and the HTML
// help viewer of the original set have no counterpart here.
class Class_Dialog_Folder
{
public:
    Class_Dialog_Folder();

    // Browses for a folder. BrowseForWhat: 1 lets the user pick a file too,
    // 2 (a computer on the network) and 3 (a printer) name no folder of the
    // file system and so always end as cancelled, any other value (the
    // program passes 0) picks a folder. On a choice, path is the chosen
    // folder exactly as the file system names it (no separator added) and
    // Cancel is false; on a cancel path is empty and Cancel is true.
    void BrowseFolder(const QString &szDialogTitle, std::int32_t BrowseForWhat, bool NewInterface);
    // The browse options of the last BrowseFolder, as the platform's folder
    // browser took them (1 folders only, 0x20 validate, 0x4000 files too,
    // 0x1000 computers, 0x2000 printers, 0x50 the resizable browser with a
    // name box).
    std::uint32_t lastBrowseOptions() const { return lastOptions_; }

    // Colour dialog. Modo 0: basic colours only; 1: as the dialog opens; any
    // other: the full dialog. OK sets color; Cancel tells the outcome.
    void DialogColor(int Modo);
    // Open dialog for wMode 1, save dialog otherwise, starting in path.
    void DialogFile(int wMode, const QString &szDialogTitle);
    void DialogFont();
    // The print dialog over the page range Min to Max, preset from the
    // program's current printer. OK takes the chosen pages into FromPage
    // and ToPage and makes the chosen printer current.
    void DialogPrint();
    // The printer set-up dialog; nothing without an owner window (hwnd).
    // Its outcome is not reported.
    void DialogPrintSetup();

    std::uint32_t FileFlags() const { return fileFlags_; }
    void setFileFlags(std::uint32_t flags) { fileFlags_ = flags; }
    std::uint32_t FontFlags() const { return fontFlags_; }
    void setFontFlags(std::uint32_t flags) { fontFlags_ = flags; }
    std::uint32_t PrinterFlags() const { return printerFlags_; }
    void setPrinterFlags(std::uint32_t flags) { printerFlags_ = flags; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString &name) { fileName_ = name; }
    QString path() const { return path_; }
    void setpath(const QString &p) { path_ = p; }
    QString FullPath() const { return fullPath_; }
    // Reading an index outside 0 to 15 gives -1; writing one is ignored.
    std::int64_t CustomColor(int Ind) const;
    void setCustomColor(int Ind, std::uint32_t colour);
    std::uint32_t color() const { return color_; }
    void setcolor(std::uint32_t c) { color_ = c; }
    QString Font() const { return font_; }
    void setFont(const QString &face) { font_ = face; }
    int FontSize() const { return fontSize_; }
    void setFontSize(int points) { fontSize_ = points; }
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool on) { fontBold_ = on; }
    bool FontItalic() const { return fontItalic_; }
    void setFontItalic(bool on) { fontItalic_ = on; }
    bool FontUnderline() const { return fontUnderline_; }
    bool FontStrikeThru() const { return fontStrikeThru_; }
    QWidget *hwnd() const { return owner_; }
    void sethwnd(QWidget *owner) { owner_ = owner; }
    void setFilter(const QString &filter) { filter_ = filter; }
    QString DefaultExt() const { return defaultExt_; }
    void setDefaultExt(const QString &ext) { defaultExt_ = ext; }
    // Read and written as text; writing text that is no whole number throws
    // std::invalid_argument.
    QString FilterIndex() const { return QString::number(filterIndex_); }
    void setFilterIndex(const QString &text);
    bool Cancel() const { return cancel_; }
    bool MultipleFiles() const { return multipleFiles_; }

    // The page range, always Min <= FromPage <= ToPage <= Max: a negative
    // value is stored as 0 and the others move to keep the order.
    int Min() const { return min_; }
    void setMin(int value);
    int FromPage() const { return fromPage_; }
    void setFromPage(int value);
    int ToPage() const { return toPage_; }
    void setToPage(int value);
    int Max() const { return max_; }
    void setMax(int value);

private:
    QString path_;
    bool cancel_ = false;
    QPointer<QWidget> owner_;
    QString fullPath_;
    QString fileName_;
    bool multipleFiles_ = false;
    QString filter_;
    int filterIndex_ = 0;
    QString defaultExt_;
    std::uint32_t fileFlags_ = 0;
    std::uint32_t color_ = 0;
    std::array<std::uint32_t, 16> customColors_{};
    QString font_ = QStringLiteral("Arial");
    int fontSize_ = 8;
    bool fontBold_ = false;
    bool fontItalic_ = false;
    bool fontUnderline_ = false;
    bool fontStrikeThru_ = false;
    std::uint32_t fontFlags_ = 3;
    std::uint32_t printerFlags_ = 0;
    int min_ = 0;
    int fromPage_ = 0;
    int toPage_ = 0;
    int max_ = 0;
    std::uint32_t lastOptions_ = 0;
};
