/*
 * Builds a modal message box: the constructor creates an icon label, a plain-text label and three
 * hidden buttons, and loads their captions. setKind picks the icon and shows either Ok or Sim/Nao.
 * setMessage fits the text to a width and line count derived from the screen. Desenhar_Formulario
 * sizes the window from the icon and label, then places the children. An answer is kept in reply_
 * and in Module_Geral::Resposta_Mensagem, which the free functions clear before each box.
 */
#include "foundation/Form_Mensagem/Form_Mensagem.h"

#include "controls/Q_Image/q_image.h"
#include "controls/isButton/isbutton.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "platform/System/Version.h"
#include "platform/Text/PlainText.h"
#include "platform/Text/ShownText.h"
#include "platform/Window/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>

namespace {

// Room the box needs besides the icon and the text: margins around the icon
// and the text, and the window's own edges.
constexpr int kWidthBesidesIconAndText = 40 + 17 + 50;
constexpr int kHeightBesidesText = 36 + 30 + 10 + 20;
// Cap on the text width even on wide screens.
constexpr int kReadingWidth = 720;

controls::isButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = new controls::isButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setStyle(8);
    button->resize(80, 25);
    // Hidden until setKind shows the ones its kind needs.
    button->hide();
    return button;
}

// Breaks every line that is wider than `width` at word boundaries, or
// anywhere inside a word that alone is too wide.
QString wrapLines(const QString &text, const QFont &font, int width)
{
    QStringList out;
    // Only \n is split on; setMessage has already turned CR and CRLF into \n.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line gets the same width; the loop ends when the layout has no text left.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine())
            l.setLineWidth(width);
        layout.endLayout();
        // An empty line makes no layout line, so an empty string keeps the blank line.
        if (layout.lineCount() == 0)
            out << QString();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine l = layout.lineAt(i);
            // Trimming drops the space left at each break.
            out << line.mid(l.textStart(), l.textLength()).trimmed();
        }
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

Form_Mensagem::Form_Mensagem(QWidget *parent) : FramedDialog(parent)
{
    setObjectName("Form_Mensagem");
    // The screen's scale, for code that still measures in twips.
    Module_Geral::Twips_Por_Pixel_X = platform::Screen::twipsPerPixelX();
    Module_Geral::Twips_Por_Pixel_Y = platform::Screen::twipsPerPixelY();
    setWindowFlag(Qt::Tool); // not shown in the task bar

    Pic_Mensagem = new platform::PlainLabel(Frame_Centro);
    Pic_Mensagem->setObjectName("Pic_Mensagem");
    Pic_Mensagem->resize(48, 48);

    Label_Mensagem = new platform::PlainLabel(Frame_Centro);
    Label_Mensagem->setObjectName("Label_Mensagem");
    Label_Mensagem->setTextFormat(Qt::PlainText);
    Label_Mensagem->setWordWrap(false);
    QPalette pal = Label_Mensagem->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    Label_Mensagem->setPalette(pal);

    Botao_Sim = makeButton(Frame_Botoes, "Botao_Sim");
    Botao_Ok = makeButton(Frame_Botoes, "Botao_Ok");
    Botao_Nao = makeButton(Frame_Botoes, "Botao_Nao");
    connect(Botao_Sim, &controls::isButton::Click, this, [this] { answer(QStringLiteral("Sim")); });
    connect(Botao_Nao, &controls::isButton::Click, this, [this] { answer(QStringLiteral("Nao")); });
    // Ok only closes, so reply_ stays empty and askInMessageBox returns false.
    connect(Botao_Ok, &controls::isButton::Click, this, [this] { close(); });

    Carregar_Idioma();
    setCaption(platform::Version::productName());
    Desenhar_Formulario();
    Arredondar_Cantos(this);
}

void Form_Mensagem::Carregar_Idioma()
{
    // Also sets the shared language path that other code reads from Module_Geral.
    Module_Geral::Caminho_Idioma =
        Idioma::languageFilePath(Module_Geral::programFolder(), Module_Geral::Lingua_Actual);
    const QString &file = Module_Geral::Caminho_Idioma;
    Botao_Fechar->setToolTipText(languageText(Lng::Message::Button_Close, file));
    Botao_Sim->setCaption(languageText(Lng::Message::Label_Yes, file));
    Botao_Ok->setCaption(languageText(Lng::Message::Label_Ok, file));
    Botao_Nao->setCaption(languageText(Lng::Message::Label_No, file));
}

void Form_Mensagem::setKind(const QString &tipo)
{
    Form_Skin &skin = Form_Skin::instance();
    // Any other kind shows no icon and no button, leaving only the close control.
    if (tipo == QLatin1String("Information")) {
        Pic_Mensagem->setPixmap(skin.picture("Icon_Info"));
        Botao_Ok->show();
    } else if (tipo == QLatin1String("Error")) {
        Pic_Mensagem->setPixmap(skin.picture("Icon_Error"));
        Botao_Ok->show();
    } else if (tipo == QLatin1String("Question")) {
        Pic_Mensagem->setPixmap(skin.picture("Icon_Quest"));
        Botao_Sim->show();
        Botao_Nao->show();
    }
    Desenhar_Formulario();
}

namespace {

QSize screenSize(const QWidget *w)
{
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // A fixed size is used when no screen can be found.
    return s ? s->availableGeometry().size() : QSize(1024, 768);
}

// The first `count` lines of `text`, the last ending in an ellipsis when
// lines were left out (or `cut` says the text was cut before).
QString firstLines(const QString &text, int count, bool cut)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // For example, 5 lines with count 3 keep the first 3 and end the third in an ellipsis.
    if (lines.size() > count) {
        lines.resize(count);
        cut = true;
    }
    // split always yields at least one element, so last() is valid.
    if (cut)
        lines.last() += QChar(0x2026);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

int Form_Mensagem::maximumTextWidth() const
{
    const int screenWidth = screenSize(this).width();
    // Past a comfortable reading width the text wraps, and never wider than
    // the screen.
    const int room = screenWidth * 4 / 5 - Pic_Mensagem->width() - kWidthBesidesIconAndText;
    // For example, a 1920-pixel screen with the 48-pixel icon gives 1536 - 48 - 107 = 1381, capped
    // at 720. A result is never below 200.
    return qMax(200, qMin(kReadingWidth, room));
}

int Form_Mensagem::maximumTextLines() const
{
    const int room = screenSize(this).height() * 4 / 5 - Barra_ControlBox->height() -
                     Frame_Botoes->height() - kHeightBesidesText;
    // qMax(1, ...) guards against a zero line spacing, and at least 3 lines are always allowed.
    return qMax(3, room / qMax(1, Label_Mensagem->fontMetrics().lineSpacing()));
}

void Form_Mensagem::setMessage(const QString &texto)
{
    QString text = texto;
    // CRLF is replaced before lone CR so that it becomes one line break, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const int limit = maximumTextWidth();
    const int lines = maximumTextLines();
    const QFont font = Label_Mensagem->font();
    const QFontMetrics metrics(font);
    // Only what the box can show is measured and wrapped: a message that
    // names a film of millions of characters would otherwise hold the window
    // for seconds and open a box taller than the screen.
    const qsizetype whole = text.size();
    text = platform::shown_text::part(text, QSize(limit, lines * metrics.lineSpacing()),
                                      Qt::TextWordWrap, font);
    const bool cut = text.size() < whole;
    // Flags 0 means no wrapping, so this is the text's natural width; only wider text is wrapped.
    const QRect natural = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, text);
    if (natural.width() > limit)
        text = wrapLines(text, font, limit);
    // The line limit is applied after wrapping, since wrapping can add lines.
    Label_Mensagem->setText(firstLines(text, lines, cut));
    Label_Mensagem->adjustSize();
    Desenhar_Formulario();
}

void Form_Mensagem::Desenhar_Formulario()
{
    if (isMinimized())
        return;
    const int width = Pic_Mensagem->width() + Label_Mensagem->width() + kWidthBesidesIconAndText;
    const int height = Barra_ControlBox->height() + Frame_Botoes->height() +
                       Label_Mensagem->height() + kHeightBesidesText;
    // The resize event calls this again; that second pass finds the size equal and lays out the
    // children.
    if (size() != QSize(width, height)) {
        resize(width, height); // the resize event runs the layout again
        return;
    }
    Desenhar_Moldura_Formulario(frameParts(), false, false, true, true);

    const int barWidth = Frame_Botoes->width();
    const int top = (Frame_Botoes->height() - Botao_Ok->height()) / 2;
    Botao_Ok->move((barWidth - Botao_Ok->width()) / 2, top);
    // Sim and Nao sit either side of the centre, with a gap equal to the top margin.
    Botao_Sim->move(barWidth / 2 - Botao_Sim->width() - top / 2, top);
    Botao_Nao->move(barWidth / 2 + top / 2, top);

    Pic_Mensagem->move(20, 20);
    Label_Mensagem->move(Pic_Mensagem->x() + Pic_Mensagem->width() + 20, Pic_Mensagem->y() + 10);

    Label_Linha->setGeometry(0, 0, barWidth, 1);
    Shape_Contorno->resize(this->width() - 1, Shape_Contorno->height());
    Frame_Botoes->resize(Frame_Botoes->width() - 1, Frame_Botoes->height());
}

void Form_Mensagem::showEvent(QShowEvent *event)
{
    FramedDialog::showEvent(event);
    // Centred after the base show, when the final size is known.
    centreOnScreen();
}

void Form_Mensagem::answer(const QString &reply)
{
    reply_ = reply;
    // Also kept globally for callers of Mostrar_Mensagem, which returns nothing.
    Module_Geral::Resposta_Mensagem = reply;
    close();
}

void Mostrar_Mensagem(const QString &Tipo, const QString &Texto)
{
    // Cleared first so that a box closed without Sim or Nao leaves it empty.
    Module_Geral::Resposta_Mensagem.clear();
    Form_Mensagem box;
    box.setKind(Tipo);
    box.setMessage(Texto);
    box.execModal();
}

bool askInMessageBox(const QString &question)
{
    Module_Geral::Resposta_Mensagem.clear();
    Form_Mensagem box;
    box.setKind(QStringLiteral("Question"));
    box.setMessage(question);
    box.execModal();
    // Any close other than Sim, including Nao and the window's close button, gives false.
    return box.reply() == QLatin1String("Sim");
}
