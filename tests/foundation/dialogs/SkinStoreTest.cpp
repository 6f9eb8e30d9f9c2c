/*
 * Tests the shared skin store reached through Form_Skin::instance(), which maps control names to a
 * layout size and, for most of them, a picture. The table below fixes each control's size and
 * whether it has a picture. Each coloured skin adds, per base name, a picture under a suffix such
 * as "_Rosa" that has that skin's accent colour painted in. Pictures can be set only on controls
 * that hold none. All tests share the one instance, so any test that changes it puts it back.
 */
#include "foundation/Form_Skin/Form_Skin.h"

#include <gtest/gtest.h>

namespace {

// One row of the expected store: a control's name, the size it is laid out at, and whether it has
// a picture.
struct Sized
{
    const char *name;
    int width;
    int height;
    bool picture; // false: a pure size template or an empty holder
};

// Every control the windows read, at the size they lay themselves out by.
const Sized kStore[] = {
    {"Fundo_Barra_ControlBox", 18, 26, true},
    {"Fundo_Barra_Ferramentas", 18, 60, true},
    {"Fundo_Barra_Menu", 36, 39, true},
    {"Fundo_Barra_Botoes", 31, 63, true},
    {"Fundo_Separadores", 88, 27, true},
    {"Fundo_Frame_Botoes", 27, 41, true},
    {"Fundo_Barra_Setup", 365, 80, false},
    {"Caixa_de_Texto", 365, 26, false},
    {"Caixa_de_Observacoes", 365, 127, false},
    {"Seta_Combo", 19, 21, true},
    {"Text_Pesquisa", 138, 22, true},
    {"Textbox_Pesquisa", 145, 25, true},
    {"Botao_Pesquisar", 16, 16, true},
    {"Botao_Normal", 96, 26, true},
    {"Botao_Normal_2", 178, 33, true},
    {"Barra_Volume", 33, 137, true},
    {"Fundo_Slide_Som", 17, 89, true},
    {"Fundo_Percentagem_Som", 7, 15, true},
    {"Slide_Som_Normal", 17, 6, true},
    {"Image_Slider", 8, 6, true},
    {"Fundo_Frame_Estrelas", 92, 29, true},
    {"Picture_Categoria_Selecionada", 784, 277, true},
    {"Picture_Resultado_Pesquisa", 246, 356, true},
    {"Imagem_Calendario", 55, 53, false},
    {"Botao_Pagina", 36, 36, true},
    {"Icon_Info", 48, 48, true},
    {"Icon_Error", 48, 48, true},
    {"Icon_Quest", 48, 48, true},
    {"Icon_Biblioteca_Normal", 15, 15, true},
    {"Icon_Video_Normal", 15, 15, true},
    {"Icon_Loja_Normal", 15, 15, true},
    {"Icon_Preferencias_Normal", 15, 15, true},
    {"Icon_Sobre_Normal", 15, 15, true},
    {"Icon_Biblioteca_Over", 15, 15, true},
    {"Icon_Video_Over", 15, 15, true},
    {"Icon_Loja_Over", 15, 15, true},
    {"Icon_Preferencias_Over", 15, 15, true},
    {"Icon_Sobre_Over", 15, 15, true},
    {"Icon_Visao_Normal(0)", 27, 22, true},
    {"Icon_Visao_Normal(1)", 26, 22, true},
    {"Icon_Visao_Normal(2)", 26, 22, true},
    {"Icon_Visao_Down(0)", 27, 22, true},
    {"Icon_Visao_Down(1)", 26, 22, true},
    {"Icon_Visao_Down(2)", 26, 22, true},
    {"Check_Normal", 13, 13, true},
    {"Check_Over", 13, 13, true},
    {"Opcao_Normal", 12, 12, true},
    {"Opcao_Over", 12, 12, true},
    {"Estrela_Normal_2", 13, 13, true},
    {"Estrela_Over_2", 13, 13, true},
    {"Estrela_Normal", 16, 16, true},
    {"Estrela_Over", 16, 16, true},
    {"Image_Sem_Capa", 200, 200, true},
    {"Icon_Sem_Capa", 100, 100, true},
    {"Imagem_Cover_Art", 300, 400, true},
    {"Image_Assistir_Online", 17, 17, false},
    {"Image_Like", 17, 17, false},
};

// The suffix of each coloured skin; a base name plus one of these names that skin's picture, such
// as "Bola_Azul".
const char *const kSuffixes[] = {"_Rosa", "_Azul", "_Verde", "_Laranja"};

} // namespace

TEST(SkinStore, EveryControlHasItsSizeAndPicture)
{
    const Form_Skin &store = Form_Skin::instance();
    for (const Sized &s : kStore) {
        SCOPED_TRACE(s.name);
        // ASSERT returns from the whole test, so a missing name leaves every later row unchecked;
        // SCOPED_TRACE shows which row failed.
        ASSERT_TRUE(store.contains(s.name));
        EXPECT_EQ(store.size(s.name), QSize(s.width, s.height));
        EXPECT_EQ(store.hasPicture(s.name), s.picture);
        if (s.picture) {
            // A picture has exactly its control's layout size, so windows can lay out by size()
            // alone.
            EXPECT_EQ(store.picture(s.name).size(), QSize(s.width, s.height));
        }
    }
}

TEST(SkinStore, EachSkinHasItsPicturesInItsAccent)
{
    const Form_Skin &store = Form_Skin::instance();
    const struct
    {
        const char *base;
        QSize size;
    } skinned[] = {{"Separador_Categoria_Selecionada", {16, 40}},
                   {"Bola", {17, 17}},
                   {"Image_Assistir_Online", {20, 20}},
                   {"Image_Like", {20, 20}}};
    for (const char *suffix : kSuffixes) {
        // The accent comes from the suffix itself; skinSuffix below maps the English word to that
        // suffix.
        const QColor accent = Form_Skin::skinAccent(suffix);
        for (const auto &s : skinned) {
            const QString name = QString::fromLatin1(s.base) + suffix;
            SCOPED_TRACE(name.toStdString());
            const QImage image = store.picture(name).toImage();
            // A wrong size stops this name here, before the pixel scan.
            ASSERT_EQ(image.size(), s.size);
            // The accent is painted in: some pixel carries the skin's colour.
            bool found = false;
            for (int y = 0; y < image.height() && !found; ++y) {
                for (int x = 0; x < image.width() && !found; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // QRgb is 0xAARRGGBB: the mask drops alpha, so only a fully opaque pixel of
                    // exactly the accent's red, green and blue counts.
                    found = qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (accent.rgb() & 0xFFFFFF);
                }
            }
            EXPECT_TRUE(found);
        }
    }
    // Rules out one image being shared by every skin: two skins' pictures of one base differ.
    EXPECT_NE(store.picture("Bola_Rosa").toImage(), store.picture("Bola_Azul").toImage());
}

TEST(SkinStore, SkinWordsMapToSuffixes)
{
    EXPECT_EQ(Form_Skin::skinSuffix("Pink"), "_Rosa");
    EXPECT_EQ(Form_Skin::skinSuffix("Blue"), "_Azul");
    EXPECT_EQ(Form_Skin::skinSuffix("Green"), "_Verde");
    EXPECT_EQ(Form_Skin::skinSuffix("Orange"), "_Laranja");
    // Matching is case-sensitive: lower-case "pink" gets the empty suffix.
    EXPECT_EQ(Form_Skin::skinSuffix("pink"), "");
    EXPECT_EQ(Form_Skin::skinAccent("Blue"), QColor(0x00, 0xB0, 0xDF));
    // A word with no skin of its own still gets an accent, here 0xED1449.
    EXPECT_EQ(Form_Skin::skinAccent("Purple"), QColor(0xED, 0x14, 0x49));
}

TEST(SkinStore, HoldersTakeAPictureOthersKeepTheirs)
{
    Form_Skin &store = Form_Skin::instance();
    const QPixmap like = store.picture("Image_Like_Verde");
    store.setPicture("Image_Like", like);
    // Equal cache keys mean the stored pixmap shares the given one's data, so it was taken as
    // given.
    EXPECT_EQ(store.picture("Image_Like").cacheKey(), like.cacheKey());

    const qint64 before = store.picture("Icon_Info").cacheKey();
    store.setPicture("Icon_Info", like);
    // Icon_Info already has a picture, so setPicture leaves it as it was.
    EXPECT_EQ(store.picture("Icon_Info").cacheKey(), before);

    // Pictures are shared: every reader gets the same picture object.
    EXPECT_EQ(store.picture("Icon_Error").cacheKey(), store.picture("Icon_Error").cacheKey());
    // An unknown name gives a null pixmap and an invalid size instead of failing.
    EXPECT_TRUE(store.picture("No_Such_Control").isNull());
    EXPECT_FALSE(store.size("No_Such_Control").isValid());
    // The store is shared by every test in the process, so Image_Like is set back to an empty
    // picture.
    store.setPicture("Image_Like", QPixmap());
}

TEST(SkinStore, StateValuesStartAsDesigned)
{
    const Form_Skin &store = Form_Skin::instance();
    // These state values are strings, such as "0" and "True", not numbers or booleans.
    EXPECT_EQ(store.Text_Visualizacao, "0");
    EXPECT_EQ(store.Text_Tela_Cheia, "True");
    EXPECT_TRUE(store.Label_Top.isEmpty());
    EXPECT_TRUE(store.Label_Left.isEmpty());
    EXPECT_TRUE(store.Label_Height.isEmpty());
    EXPECT_TRUE(store.Label_Width.isEmpty());
}
