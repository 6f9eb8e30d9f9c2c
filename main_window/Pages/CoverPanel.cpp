#include "main_window/Pages/CoverPanel.h"

#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/LanguageText.h"
#include "foundation/MessageText.h"
#include "foundation/Module_Geral.h"
#include "library/Galeria/RedimPicture.h"
#include "main_window/FilledShape.h"
#include "main_window/WidgetColours.h"
#include "main_window/WidgetMaking.h"
#include "main_window/WindowColours.h"
#include "platform/Pictures/PictureDecoders.h"
#include "platform/Pictures/Pictures.h"

#include <QDir>
#include <QLabel>

using namespace widget_making;

namespace {

// The property of the picture that remembers what was drawn last.
const char *const kShownCover = "capa_mostrada";

// Why a cover cannot be shown, in the user's words, each cause its own;
// empty when there is nothing to tell (the program is ending).
QString refusalMessage(const platform::pictures::Decoded &decoded, const QString &path)
{
    using platform::pictures::Refusal;
    namespace decoders = platform::pictures::decoders;
    const QString &languageFile = Module_Geral::Caminho_Idioma;
    const platform::pictures::Limits limits;
    const QString shownPath = message_text::bounded(QDir::toNativeSeparators(path));
    const auto told = [&](const LanguageKey &key, const QString &value = {}) {
        return message_text::fill(languageText(key, languageFile), {shownPath, value});
    };
    switch (decoded.refusal) {
    case Refusal::None:
    case Refusal::Ended:
        return {};
    case Refusal::Missing:
        return told(Lng::Message::Error_Cover_Missing);
    case Refusal::NotAFile:
        return told(Lng::Message::Error_Cover_Not_A_File);
    case Refusal::NotRead:
        return message_text::withDetails(told(Lng::Message::Error_Cover_Unreadable),
                                         languageText(Lng::Message::Error_Details, languageFile),
                                         decoded.reason);
    case Refusal::FileTooLarge:
        return told(Lng::Message::Error_Cover_File_Too_Large,
                    QString::number(limits.maxBytes / (1024 * 1024)));
    case Refusal::NotAPicture:
        return told(Lng::Message::Error_Cover_Unknown_Kind);
    case Refusal::Damaged:
        return told(Lng::Message::Error_Cover_Damaged);
    case Refusal::TooLarge:
        return told(Lng::Message::Error_Cover_Too_Large,
                    QString::number(limits.maxPixels / 1000000));
    case Refusal::TooMuchMemory:
        return told(Lng::Message::Error_Cover_Too_Much_Memory,
                    QString::number(limits.maxDecodedMegabytes));
    case Refusal::TooSlow:
        return told(Lng::Message::Error_Cover_Too_Slow,
                    QString::number(decoders::kDecodeCpuSeconds));
    case Refusal::NoDecoder:
        break;
    }
    return message_text::fill(languageText(Lng::Message::Error_Pictures_Missing, languageFile),
                              {QDir::toNativeSeparators(decoders::program())});
}

} // namespace

CoverPanel::CoverPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Capa"));
    setBackgroundColor(this, Qt::white);
    Imagem_Capa = makePicture(this, "Imagem_Capa", skinPicture("Image_Sem_Capa"));
    Shape_Capa = makeOutline(this, "Shape_Capa", window_colours::kOutline);
}

void CoverPanel::setPanelSize(const QSize &size)
{
    resize(size);
    Shape_Capa->setGeometry(0, 0, width(), height());
    Imagem_Capa->setGeometry(0, 0, width(), height());
}

// What was drawn last is remembered by path, panel size and the file's stamp
// (size, modification time), so the several cell events of one click load
// the picture once, while a cover written again under the same path is
// drawn anew at the next selection.
void CoverPanel::showCover(const QString &caminho)
{
    QLabel *painel = Imagem_Capa;
    const platform::pictures::Stamp marca = platform::pictures::stampOf(caminho);
    // The key is a string of its own from the start: the path is a cell of
    // the catalogue, which may be a piece of the whole file's text, and
    // appending to a copy of a piece makes Qt reallocate it with room for
    // the text before it too (megabytes, mapped and unmapped on every
    // selection).
    QString chave;
    chave.reserve(caminho.size() + 48);
    chave.append(caminho);
    chave += QLatin1Char('|') + QString::number(painel->width()) + QLatin1Char('x') +
             QString::number(painel->height()) + QLatin1Char('|') + QString::number(marca.size) +
             QLatin1Char('|') + QString::number(marca.modifiedNs);
    if (painel->property(kShownCover).toString() == chave)
        return;
    painel->setProperty(kShownCover, chave);
    painel->setPixmap(Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")));
    // Decoded off the window thread; the no-cover picture stays until it is
    // in, and for good when it cannot be shown. An installation without the
    // decoder program shows no picture at all: that is told once.
    library::RedimPicture(painel, caminho, [this](platform::pictures::Refusal why) {
        static bool told = false;
        if (why != platform::pictures::Refusal::NoDecoder || told)
            return;
        told = true;
        Q_EMIT message(QStringLiteral("Error"), refusalMessage({QImage(), why}, {}));
    });
}

void CoverPanel::showNoCover()
{
    forgetShownCover();
    Imagem_Capa->setPixmap(Form_Skin::instance().picture(QStringLiteral("Image_Sem_Capa")));
}

void CoverPanel::forgetShownCover()
{
    Imagem_Capa->setProperty(kShownCover, QVariant());
}

void CoverPanel::checkCover(const QString &caminho)
{
    if (caminho.isEmpty() || Imagem_Capa->size().isEmpty())
        return;
    // A receiver of its own: every cover chosen or dropped is told about,
    // not only the last one.
    auto *pedido = new QObject(this);
    platform::pictures::deliverStretched(
        caminho, Imagem_Capa->size(), pedido,
        [this, pedido, caminho](const platform::pictures::Decoded &decoded) {
            pedido->deleteLater();
            const QString texto = refusalMessage(decoded, caminho);
            if (decoded.image.isNull() && !texto.isEmpty())
                Q_EMIT message(QStringLiteral("Error"), texto);
        });
}
