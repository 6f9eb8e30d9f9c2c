#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's never-shown store of pictures, size templates and a few
// values of window state. Every window reads it by the control names below
// (for example "Fundo_Barra_ControlBox", "Icon_Info", "Bola_Azul",
// "Icon_Visao_Normal(1)"). Pictures are drawn from our own SVG files in the
// program's resources, rendered once at their fixed pixel size and shared:
// a picture taken from here is the same image everywhere.
class Form_Skin
{
public:
    // The single program-wide store, created on first use.
    static Form_Skin &instance();

    // True when `name` is a control of the store.
    bool contains(const QString &name) const;
    // Every control name of the store, in a stable order.
    QStringList names() const;

    // The control's size in pixels (what bars, boxes and tiles elsewhere are
    // sized from). An unknown name is a programming error of the caller and
    // gives an invalid size.
    QSize size(const QString &name) const;
    int width(const QString &name) const { return size(name).width(); }
    int height(const QString &name) const { return size(name).height(); }

    // The control's picture at its size. Pure size templates (for example
    // "Caixa_de_Texto"), empty holders and unknown names give a null pixmap.
    QPixmap picture(const QString &name) const;
    bool hasPicture(const QString &name) const { return !picture(name).isNull(); }

    // Puts a picture into a holder control ("Image_Assistir_Online",
    // "Image_Like"): the skin routine copies the current skin's icon there
    // before handing it on. Ignored for names that are not holders.
    void setPicture(const QString &name, const QPixmap &picture);

    // The suffix of a skin's pictures: "Pink" -> "_Rosa", "Blue" -> "_Azul",
    // "Green" -> "_Verde", "Orange" -> "_Laranja"; empty for any other word.
    static QString skinSuffix(const QString &skin);
    // The accent colour drawn into a skin's pictures ("_Rosa" ... or the
    // skin word itself); Pink for anything else.
    static QColor skinAccent(const QString &skinOrSuffix);

    // State values, held as texts as the hidden controls held them.
    QString Text_Visualizacao = QStringLiteral("0");
    QString Text_Tela_Cheia = QStringLiteral("True");
    QString Label_Top;
    QString Label_Left;
    QString Label_Height;
    QString Label_Width;

private:
    struct Entry
    {
        QSize size;
        QString file;  // SVG file in the resources; empty for a pure template
        QColor accent; // skin colour painted over the file's Pink, if valid
        bool holder = false;
    };

    Form_Skin();
    void add(const QString &name, QSize size, const QString &file = {}, QColor accent = {});
    QPixmap render(const Entry &entry) const;

    QStringList order_;
    QHash<QString, Entry> entries_;
    mutable QHash<QString, QPixmap> rendered_;
};
