#pragma once

#include <QWidget>

class FilledShape;
class QLabel;

// The library page's cover panel (`Frame_Capa`): the selected film's cover
// stretched over the panel, or the no-cover picture, in its outline. The
// window places it, tells it which cover to show, and passes on the
// messages it gives.
class CoverPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CoverPanel(QWidget *parent);

    // The panel's size; the picture and the outline fill it.
    void setPanelSize(const QSize &size);
    // The cover at `path` (decoded off the window thread), or the no-cover
    // picture when there is none or it cannot be read. A cover already shown
    // at the same size, unchanged on disk, is not read again.
    void showCover(const QString &path);
    // The no-cover picture, and nothing remembered as shown.
    void showNoCover();
    // The next showCover reads its cover again (a cover set again under the
    // same path).
    void forgetShownCover();
    // Reads the cover at `path` as the panel would show it and tells why it
    // cannot be shown, if it cannot: each one chosen or dropped is told
    // about, not only the last.
    void checkCover(const QString &path);

Q_SIGNALS:
    // A message to the user: kind ("Error") and text.
    void message(const QString &kind, const QString &text);

private:
    QLabel *Imagem_Capa = nullptr;
    FilledShape *Shape_Capa = nullptr;
};
