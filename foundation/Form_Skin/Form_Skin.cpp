#include "foundation/Form_Skin/Form_Skin.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are only linked in when something refers to
// them; this is that reference.
static void initSkinResources()
{
    Q_INIT_RESOURCE(Form_Skin);
}

namespace {

// The Pink accent as it stands in the skin pictures' SVG files; the other
// skins replace it with their own colour when the picture is rendered.
const QString kAccentInFiles = QStringLiteral("#ED1449");

struct Skin
{
    const char *word;
    const char *suffix;
    QRgb accent;
};

const Skin kSkins[] = {
    {"Pink", "_Rosa", 0xED1449},
    {"Blue", "_Azul", 0x00B0DF},
    {"Green", "_Verde", 0x5BDD15},
    {"Orange", "_Laranja", 0xFF8000},
};

} // namespace

Form_Skin &Form_Skin::instance()
{
    static Form_Skin store;
    return store;
}

Form_Skin::Form_Skin()
{
    initSkinResources();

    // Window frames, bars and boxes: their sizes lay out the windows.
    add("Fundo_Barra_ControlBox", {18, 26}, "fundo_barra_controlbox");
    add("Fundo_Barra_Ferramentas", {18, 60}, "fundo_barra_ferramentas");
    add("Fundo_Barra_Menu", {36, 39}, "fundo_barra_menu");
    add("Fundo_Barra_Botoes", {31, 63}, "fundo_barra_botoes");
    add("Fundo_Separadores", {88, 27}, "fundo_separadores");
    add("Fundo_Frame_Botoes", {27, 41}, "fundo_frame_botoes");
    add("Fundo_Barra_Setup", {365, 80});
    add("Caixa_de_Texto", {365, 26});
    add("Caixa_de_Observacoes", {365, 127});
    add("Seta_Combo", {19, 21}, "seta_combo");
    add("Text_Pesquisa", {138, 22}, "text_pesquisa");
    add("Textbox_Pesquisa", {145, 25}, "textbox_pesquisa");
    add("Botao_Pesquisar", {16, 16}, "botao_pesquisar");
    add("Botao_Normal", {96, 26}, "botao_normal");
    add("Botao_Normal_2", {178, 33}, "botao_normal_2");
    add("Barra_Volume", {33, 137}, "barra_volume");
    add("Fundo_Slide_Som", {17, 89}, "fundo_slide_som");
    add("Fundo_Percentagem_Som", {7, 15}, "fundo_percentagem_som");
    add("Slide_Som_Normal", {17, 6}, "slide_som_normal");
    add("Image_Slider", {8, 6}, "image_slider");
    add("Fundo_Frame_Estrelas", {92, 29}, "fundo_frame_estrelas");
    add("Picture_Categoria_Selecionada", {784, 277}, "picture_categoria_selecionada");
    add("Picture_Resultado_Pesquisa", {246, 356}, "picture_resultado_pesquisa");
    add("Imagem_Calendario", {55, 53});
    add("Botao_Pagina", {36, 36}, "botao_pagina");

    // Icons, placeholders and state pictures.
    add("Icon_Info", {48, 48}, "icon_info");
    add("Icon_Error", {48, 48}, "icon_error");
    add("Icon_Quest", {48, 48}, "icon_quest");
    // Tab icons: a light glyph on the dark strip of a tab at rest, a dark one
    // on the light strip of the selected tab.
    for (const char *tab : {"Biblioteca", "Video", "Loja", "Preferencias", "Sobre"}) {
        const QString file = QStringLiteral("icon_") + QString::fromLatin1(tab).toLower();
        add(QStringLiteral("Icon_%1_Normal").arg(tab), {15, 15}, file);
        add(QStringLiteral("Icon_%1_Over").arg(tab), {15, 15}, file, QColor(0x30, 0x32, 0x34));
    }
    const int viewWidths[] = {27, 26, 26};
    for (int i = 0; i < 3; ++i) {
        add(QStringLiteral("Icon_Visao_Normal(%1)").arg(i), {viewWidths[i], 22},
            QStringLiteral("icon_visao_normal_%1").arg(i));
        add(QStringLiteral("Icon_Visao_Down(%1)").arg(i), {viewWidths[i], 22},
            QStringLiteral("icon_visao_down_%1").arg(i));
    }
    add("Check_Normal", {13, 13}, "check_normal");
    add("Check_Over", {13, 13}, "check_over");
    add("Opcao_Normal", {12, 12}, "opcao_normal");
    add("Opcao_Over", {12, 12}, "opcao_over");
    add("Estrela_Normal_2", {13, 13}, "estrela_normal_2");
    add("Estrela_Over_2", {13, 13}, "estrela_over_2");
    add("Estrela_Normal", {16, 16}, "estrela_normal");
    add("Estrela_Over", {16, 16}, "estrela_over");
    add("Image_Sem_Capa", {200, 200}, "image_sem_capa");
    add("Icon_Sem_Capa", {100, 100}, "icon_sem_capa");
    add("Imagem_Cover_Art", {300, 400}, "imagem_cover_art");

    // The pictures of each skin, one set per accent colour.
    for (const Skin &skin : kSkins) {
        const QString s = QString::fromLatin1(skin.suffix);
        const QColor accent(skin.accent);
        add("Separador_Categoria_Selecionada" + s, {16, 40}, "separador_categoria_selecionada",
            accent);
        add("Bola" + s, {17, 17}, "bola", accent);
        add("Image_Assistir_Online" + s, {20, 20}, "image_assistir_online", accent);
        add("Image_Like" + s, {20, 20}, "image_like", accent);
    }
    // Holders of the current skin's icons: empty until a skin is applied.
    for (const char *holder : {"Image_Assistir_Online", "Image_Like"}) {
        add(holder, {17, 17});
        entries_[holder].holder = true;
    }

    // Pictures of our own windows: the setup logo, the drop-down arrow of the
    // language box and the title-bar buttons in their three states.
    add("Image_Logo", {80, 80}, "image_logo");
    add("Icon_Seta_Lingua", {19, 21}, "seta_combo");
    for (const char *button : {"Fechar", "Maximizar", "Restaurar", "Minimizar"}) {
        const QString base = QStringLiteral("botao_") + QString::fromLatin1(button).toLower();
        add(QStringLiteral("Botao_%1_Normal").arg(button), {30, 26}, base + "_normal");
        add(QStringLiteral("Botao_%1_Over").arg(button), {30, 26}, base + "_over");
        add(QStringLiteral("Botao_%1_Down").arg(button), {30, 26}, base + "_down");
    }
}

void Form_Skin::add(const QString &name, QSize size, const QString &file, QColor accent)
{
    order_.append(name);
    entries_.insert(name, Entry{size, file, accent, false});
}

bool Form_Skin::contains(const QString &name) const
{
    return entries_.contains(name);
}

QStringList Form_Skin::names() const
{
    return order_;
}

QSize Form_Skin::size(const QString &name) const
{
    const auto it = entries_.constFind(name);
    return it == entries_.constEnd() ? QSize() : it->size;
}

QPixmap Form_Skin::picture(const QString &name) const
{
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd())
        return {};
    if (const auto done = rendered_.constFind(name); done != rendered_.constEnd())
        return *done;
    if (it->holder || it->file.isEmpty())
        return {};
    const QPixmap pixmap = render(*it);
    rendered_.insert(name, pixmap);
    return pixmap;
}

void Form_Skin::setPicture(const QString &name, const QPixmap &picture)
{
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd() || !it->holder)
        return;
    rendered_.insert(name, picture);
}

QPixmap Form_Skin::render(const Entry &entry) const
{
    QFile file(QStringLiteral(":/skin/pictures/%1.svg").arg(entry.file));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    if (entry.accent.isValid()) {
        // Skin pictures carry the Pink accent; tab icons carry their resting
        // glyph colour. Either is swapped for the wanted colour.
        const QByteArray wanted = entry.accent.name(QColor::HexRgb).toUpper().toLatin1();
        svg.replace(kAccentInFiles.toLatin1(), wanted);
        svg.replace("#C8C8C8", wanted);
    }
    QSvgRenderer renderer(svg);
    QImage image(entry.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(entry.size)));
    painter.end();
    return QPixmap::fromImage(image);
}

QString Form_Skin::skinSuffix(const QString &skin)
{
    for (const Skin &s : kSkins)
        if (skin == QLatin1String(s.word))
            return QString::fromLatin1(s.suffix);
    return {};
}

QColor Form_Skin::skinAccent(const QString &skinOrSuffix)
{
    for (const Skin &s : kSkins)
        if (skinOrSuffix == QLatin1String(s.word) || skinOrSuffix == QLatin1String(s.suffix))
            return QColor(s.accent);
    return QColor(kSkins[0].accent);
}
