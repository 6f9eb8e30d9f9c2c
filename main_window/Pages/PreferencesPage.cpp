/*
 * Builds the Preferences page and keeps its controls in step with one another. The constructor
 * creates each group of widgets in turn, then wires them in connectEvents, so every handler can
 * rely on all members existing. The language box, its drop-down grid and the global
 * current-language value are linked: picking a row writes the box, and any change to the box's
 * text is copied into Module_Geral::Lingua_Actual. The update check box and the two side options
 * are drawn by skinned pictures that sit over their hidden indicators and follow their state. The
 * owning window calls loadTexts, place, listLanguages and the setters, and reads the choices back
 * through the getters.
 */
#include "main_window/Pages/PreferencesPage.h"

#include "controls/isButton/isbutton.h"
#include "foundation/Idioma.h"
#include "foundation/LanguageText.h"
#include "foundation/Module_Geral.h"
#include "main_window/ClickTogglesCheckBox.h"
#include "main_window/GridControl.h"
#include "main_window/MouseHooks.h"
#include "main_window/WindowColours.h"
#include "main_window/WindowPictures.h"
#include "platform/Text/PlainText.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace widget_making;

PreferencesPage::PreferencesPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_Preferencias"));
    setBackgroundColor(this, window_colours::kWindowBack);
    createInformation();
    createLanguage();
    createLocation();
    createOptions();
    // The list is created before the location and option widgets, so without this raise those
    // later siblings would cover the drop-down when it opens.
    Lista_Linguas->raise();
    // The page starts hidden; the window shows it when the Preferences tab is chosen.
    hide();
    // Wiring comes last because the handlers reach widgets from every create step.
    connectEvents();
}

void PreferencesPage::createInformation()
{
    Frame_Informacao = makePanel(this, "Frame_Informacao", window_colours::kInfoBack);
    Shape_Informacao = makeOutline(Frame_Informacao, "Shape_Informacao",
                                   window_colours::kInfoBorder, window_colours::kInfoBack);
    Image_Informacao = makePicture(Frame_Informacao, "Image_Informacao", Desenhos::Informacao());
    Label_Informacao = makeCaption(Frame_Informacao, "Label_Informacao");
    Close_Informacao = makeCaption(Frame_Informacao, "Close_Informacao");
    setLabelText(Close_Informacao, QStringLiteral("x"));
    Close_Informacao->setCursor(Qt::PointingHandCursor);
    // The confirmation strip stays hidden until showSaved(true).
    Frame_Informacao->hide();
}

void PreferencesPage::createLanguage()
{
    Label_Frame_Preferencias =
        makeCaption(this, "Label_Frame_Preferencias", window_colours::kPageTitle, 12);
    Label_Idioma_Programa = makeCaption(this, "Label_Idioma_Programa");
    Text_Lingua = new QLineEdit;
    Text_Lingua->setFrame(false);
    // Read-only, so the language changes only through the list or setLanguage.
    Text_Lingua->setReadOnly(true);
    Caixa_Lingua = createTextBox(this, "Lingua", Text_Lingua, false);
    Seta_Lingua = makePicture(Caixa_Lingua.barra, "Seta_Lingua", skinPicture("Icon_Seta_Lingua"));
    Seta_Lingua->setAlignment(Qt::AlignCenter);
    Seta_Lingua->setCursor(Qt::PointingHandCursor);
    Lista_Linguas = named(new GridControl(this), "Lista_Linguas");
    // Column 0 is later given zero width and row 0 zero height by listLanguages, so column 1 holds
    // the visible names and row 0 works as a hidden header.
    Lista_Linguas->cells().setCols(2);
    Lista_Linguas->cells().setRows(1);
    Lista_Linguas->cells().setFixedCols(0);
    // The name column is wider than the list; only the rows scroll.
    Lista_Linguas->cells().setScrollBars(platform::FlexGrid::ScrollVertical);
    Lista_Linguas->hide();
}

void PreferencesPage::createLocation()
{
    Label_Localizacao_BD = makeCaption(this, "Label_Localizacao_BD");
    Text_Localizacao_BD = new QLineEdit;
    Text_Localizacao_BD->setFrame(false);
    Text_Localizacao_BD->setReadOnly(true);
    Text_Localizacao_BD->setEnabled(false);
    Caixa_Localizacao_BD = createTextBox(this, "Localizacao_BD", Text_Localizacao_BD, false);
    Botao_Copia_Seguranca = named(new controls::isButton(this), "Botao_Copia_Seguranca");
    Botao_Reset = named(new controls::isButton(this), "Botao_Reset");
}

void PreferencesPage::createOptions()
{
    // The dimmed third state comes only from a stored value of 2; clicks
    // toggle between ticked and unticked.
    Check_Actualizacoes = named(new ClickTogglesCheckBox(this), "Check_Actualizacoes");
    Check_Actualizacoes->setTristate(true);
    Check_Actualizacoes->setCheckState(Qt::Checked);
    Pic_Actualizacoes = makePicture(this, "Pic_Actualizacoes", skinPicture("Check_Over"));
    Label_Posicionar_Barra = makeCaption(this, "Label_Posicionar_Barra");
    Opcao_Esquerda = named(new QRadioButton(this), "Opcao_Esquerda");
    Opcao_Direita = named(new QRadioButton(this), "Opcao_Direita");
    Opcao_Esquerda->setChecked(true);
    Pic_Esquerda = makePicture(this, "Pic_Esquerda", skinPicture("Opcao_Over"));
    Pic_Direita = makePicture(this, "Pic_Direita", skinPicture("Opcao_Normal"));
    // The skinned pictures take the place of the boxes' own indicators.
    const QString noIndicator = QStringLiteral(
        "::indicator { width: 13px; height: 13px; border: none; background: transparent; "
        "image: none; }");
    Check_Actualizacoes->setStyleSheet("QCheckBox" + noIndicator);
    Opcao_Esquerda->setStyleSheet("QRadioButton" + noIndicator);
    Opcao_Direita->setStyleSheet("QRadioButton" + noIndicator);
    for (QLabel *l : {Pic_Actualizacoes, Pic_Esquerda, Pic_Direita}) {
        setBackgroundColor(l, window_colours::kWindowBack);
        l->setCursor(Qt::PointingHandCursor);
        l->raise();
    }
    Label_Posicionamento = makeCaption(this, "Label_Posicionamento");
    setLabelText(Label_Posicionamento, QStringLiteral("Left"));
    Label_Posicionamento->hide();
}

void PreferencesPage::connectEvents()
{
    onMouse(Seta_Lingua, MouseEvent::Clicked, [this] {
        // The arrow toggles the list; it is raised each time it opens so it lies above anything
        // placed since.
        Lista_Linguas->setVisible(!Lista_Linguas->isVisible());
        if (Lista_Linguas->isVisible())
            Lista_Linguas->raise();
    });
    onMouse(Text_Lingua, MouseEvent::Clicked, [this] { Lista_Linguas->hide(); });
    // The language box hands the language on to the windows that load their
    // texts later (message box, folder import), also when the setup window
    // writes it.
    connect(Text_Lingua, &QLineEdit::textChanged, this,
            [](const QString &name) { Module_Geral::Lingua_Actual = name; });
    // A click on a row takes the grid's current row, which the mouse-move handler below has
    // already moved under the pointer.
    connect(&Lista_Linguas->cells(), &platform::FlexGrid::Click, this,
            [this] { chooseLanguage(); });
    connect(&Lista_Linguas->cells(), &platform::FlexGrid::MouseMove, this, [this] {
        platform::FlexGrid &g = Lista_Linguas->cells();
        const int row = g.MouseRow();
        // Hover selects only when there is at least one language row, the pointer is below the
        // header and on a different row; for example, with row 1 selected and the mouse over row
        // 3, row 3 becomes selected across columns 0 to 1.
        if (g.Rows() >= 2 && row > 0 && row != g.Row()) {
            g.setCol(0);
            g.setRow(row);
            g.setColSel(g.Cols() - 1);
        }
    });
    // Every change of state, from a click or from setCheckState, redraws the picture.
    connect(Check_Actualizacoes, &QCheckBox::stateChanged, this, [this] { showUpdateCheck(); });
    // Any ticked state (also the dimmed third one) unticks.
    onMouse(Pic_Actualizacoes, MouseEvent::Clicked, [this] {
        // Changing the state here fires stateChanged, so the picture follows without a direct
        // call.
        Check_Actualizacoes->setCheckState(
            Check_Actualizacoes->checkState() != Qt::Unchecked ? Qt::Unchecked : Qt::Checked);
    });
    // Selecting an option from code acts as a click does.
    connect(Opcao_Esquerda, &QRadioButton::toggled, this, [this](bool checked) {
        // Toggling emits twice, false for the option losing the check and true for the one gaining
        // it; only the true call acts, so chooseSide runs once per change.
        if (checked)
            chooseSide(true);
    });
    connect(Opcao_Direita, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            chooseSide(false);
    });
    // If the option is already checked, setChecked emits no toggled and nothing changes.
    onMouse(Pic_Esquerda, MouseEvent::Clicked, [this] { Opcao_Esquerda->setChecked(true); });
    onMouse(Pic_Direita, MouseEvent::Clicked, [this] { Opcao_Direita->setChecked(true); });
    onMouse(Close_Informacao, MouseEvent::Clicked, [this] { Frame_Informacao->hide(); });
    // Backup and reset are only passed on as signals; the window does the work.
    connect(Botao_Copia_Seguranca, &controls::isButton::Click, this,
            [this] { Q_EMIT backupRequested(); });
    connect(Botao_Reset, &controls::isButton::Click, this, [this] { Q_EMIT resetRequested(); });
}

void PreferencesPage::chooseLanguage()
{
    platform::FlexGrid &g = Lista_Linguas->cells();
    // Row 0 is the hidden header, so a current row below 1 means no language was hit.
    if (g.Row() < 1)
        return;
    // Setting the text fires textChanged, so Lingua_Actual already holds the new language when
    // languageChosen is emitted.
    Text_Lingua->setText(g.TextMatrix(g.Row(), 1));
    Lista_Linguas->hide();
    Q_EMIT languageChosen();
    // Focus goes back to the box so the closed list does not leave it on the hidden grid.
    Text_Lingua->setFocus();
}

void PreferencesPage::showUpdateCheck()
{
    // Only Qt::Checked shows the ticked picture; both Qt::Unchecked and the dimmed
    // Qt::PartiallyChecked show the plain one.
    Pic_Actualizacoes->setPixmap(Check_Actualizacoes->checkState() == Qt::Checked
                                     ? skinPicture("Check_Over")
                                     : skinPicture("Check_Normal"));
}

void PreferencesPage::chooseSide(bool left)
{
    // The label's "Left" or "Right" is what side() hands back for storing.
    setLabelText(Label_Posicionamento, left ? QStringLiteral("Left") : QStringLiteral("Right"));
    Pic_Esquerda->setPixmap(left ? skinPicture("Opcao_Over") : skinPicture("Opcao_Normal"));
    Pic_Direita->setPixmap(left ? skinPicture("Opcao_Normal") : skinPicture("Opcao_Over"));
}

void PreferencesPage::loadTexts(const QString &languageFile)
{
    // Every text is looked up in the language file passed in, not in the current language.
    auto T = [&](const LanguageKey &key) { return languageText(key, languageFile); };
    auto caption = [&](QLabel *l, const LanguageKey &key) { setLabelText(l, T(key)); };
    caption(Label_Frame_Preferencias, Lng::Main::Tab_Preferences);
    platform::plain_text::setTip(Close_Informacao, T(Lng::Main::Close_Info));
    caption(Label_Informacao, Lng::Main::Label_Info);
    caption(Label_Idioma_Programa, Lng::Main::Label_Language_Program);
    caption(Label_Localizacao_BD, Lng::Main::Label_Directory_Database);
    Botao_Copia_Seguranca->setCaption(T(Lng::Main::Button_Backup));
    Botao_Reset->setCaption(T(Lng::Main::Button_Clear));
    Check_Actualizacoes->setText(T(Lng::Main::Check_Updates));
    // Each box is resized to its new text, since the texts differ in length between languages.
    Check_Actualizacoes->adjustSize();
    caption(Label_Posicionar_Barra, Lng::Main::Label_Positioning);
    Opcao_Esquerda->setText(T(Lng::Main::Option_Left));
    Opcao_Esquerda->adjustSize();
    Opcao_Direita->setText(T(Lng::Main::Option_Right));
    Opcao_Direita->adjustSize();
}

void PreferencesPage::layOutInformation()
{
    // The strip spans the page's full width and takes its height from the skin's Botao_Normal
    // picture.
    Frame_Informacao->setGeometry(0, 0, width(), Form_Skin::instance().height("Botao_Normal"));
    // The outline reaches one pixel past the strip's left, right and top edges, which the strip
    // clips, so of its border only the bottom line falls inside.
    Shape_Informacao->setGeometry(-1, -1, Frame_Informacao->width() + 2,
                                  Frame_Informacao->height() + 1);
    // The picture sits 8 px from the left and the message 6 px after it, both centred vertically;
    // the close mark stands 10 px from the right edge.
    Image_Informacao->move(8, (Frame_Informacao->height() - Image_Informacao->height()) / 2);
    Label_Informacao->move(Image_Informacao->x() + Image_Informacao->width() + 6,
                           (Frame_Informacao->height() - Label_Informacao->height()) / 2);
    Close_Informacao->move(Frame_Informacao->width() - Close_Informacao->width() - 10,
                           (Frame_Informacao->height() - Close_Informacao->height()) / 2);
}

void PreferencesPage::place(const QRect &area)
{
    const Form_Skin &skin = Form_Skin::instance();
    setGeometry(area);
    // The page's own geometry is set first, because the strip's width and everything below are
    // measured from it.
    layOutInformation();
    // Both text boxes are drawn before the column below reads their bars' positions and sizes.
    Desenhar_Caixa_de_Texto(Caixa_Lingua);
    Desenhar_Caixa_de_Texto(Caixa_Localizacao_BD);

    const int left = 30;
    Label_Frame_Preferencias->move(left, 30);
    // Each widget goes at x 30, `gap` px under the bottom of `previous`; for example, a title at y
    // 30 and 20 px high puts the language caption at y 70.
    auto below = [&](QWidget *w, QWidget *previous, int gap) {
        w->move(left, previous->y() + previous->height() + gap);
    };
    below(Label_Idioma_Programa, Label_Frame_Preferencias, 20);
    below(Caixa_Lingua.barra, Label_Idioma_Programa, 3);
    below(Label_Localizacao_BD, Caixa_Lingua.barra, 20);
    below(Caixa_Localizacao_BD.barra, Label_Localizacao_BD, 3);
    Botao_Copia_Seguranca->resize(skin.size("Botao_Normal_2"));
    below(Botao_Copia_Seguranca, Caixa_Localizacao_BD.barra, 6);
    // The reset button is right-aligned with the location bar on the backup button's row: a bar at
    // x 30 that is 300 px wide with a 100 px button puts the button at x 230.
    Botao_Reset->setGeometry(Caixa_Localizacao_BD.barra->x() + Caixa_Localizacao_BD.barra->width() -
                                 skin.width("Botao_Normal_2"),
                             Botao_Copia_Seguranca->y(), skin.width("Botao_Normal_2"),
                             skin.height("Botao_Normal_2"));
    below(Check_Actualizacoes, Botao_Copia_Seguranca, 30);
    // The picture starts at the box's top-left with the skin's size; the loop below then centres
    // it vertically.
    Pic_Actualizacoes->setGeometry(QRect(Check_Actualizacoes->pos(), skin.size("Check_Normal")));
    below(Label_Posicionar_Barra, Check_Actualizacoes, 30);
    below(Opcao_Esquerda, Label_Posicionar_Barra, 8);
    Pic_Esquerda->setGeometry(QRect(Opcao_Esquerda->pos(), skin.size("Opcao_Normal")));
    // The right option is measured from the left option's picture, not from the left option
    // itself.
    below(Opcao_Direita, Pic_Esquerda, 8);
    Pic_Direita->setGeometry(QRect(Opcao_Direita->pos(), skin.size("Opcao_Normal")));
    // The pictures stand on the boxes' own (invisible) indicators.
    for (auto [box, picture] :
         {std::pair<QWidget *, QLabel *>{Check_Actualizacoes, Pic_Actualizacoes},
          std::pair<QWidget *, QLabel *>{Opcao_Esquerda, Pic_Esquerda},
          std::pair<QWidget *, QLabel *>{Opcao_Direita, Pic_Direita}}) {
        // Only y changes: a box at y 200 and 17 px high with a 13 px picture puts the picture at y
        // 202.
        picture->move(picture->x(), box->y() + (box->height() - picture->height()) / 2);
    }

    const QRect bar = Caixa_Lingua.barra->geometry();
    // The arrow is a child of the bar, so these are the bar's own coordinates: with a 200 px bar
    // and a 17 px arrow it spans x 181 to 197 and stays 1 px inside the bar's top and bottom.
    Seta_Lingua->setGeometry(bar.width() - skin.width("Seta_Combo") - 1 - 1, 1,
                             skin.width("Seta_Combo"), bar.height() - 2);
    // The list hangs right under the language bar with the same width, keeping the height that
    // listLanguages gave it.
    Lista_Linguas->setGeometry(bar.x(), bar.y() + bar.height(), bar.width(),
                               Lista_Linguas->height());
}

void PreferencesPage::listLanguages()
{
    platform::FlexGrid &g = Lista_Linguas->cells();
    // Column 0 is hidden at zero width and column 1 is made far wider than the list, which is why
    // the grid scrolls only vertically.
    g.setColWidth(0, 0);
    g.setColWidth(1, 10000);
    g.setRowHeight(0, 0);
    // Resetting to the header row alone drops the names of any earlier call before the files are
    // listed again.
    g.setRows(1);
    for (const QString &name : Idioma::listLanguageFiles(Module_Geral::programFolder())) {
        g.setRows(g.Rows() + 1);
        g.setTextMatrix(g.Rows() - 1, 1, name);
    }
    // With no language files only the header remains and the selection is left as it was.
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(0);
        g.setColSel(1);
    }
    // Up to eight languages show at once; more scroll.
    Lista_Linguas->resize(Lista_Linguas->width(), Lista_Linguas->wholeRowsHeight(8));
}

QString PreferencesPage::language() const
{
    return Text_Lingua->text();
}

void PreferencesPage::setLanguage(const QString &name)
{
    Text_Lingua->setText(name);
}

void PreferencesPage::setCatalogueLocation(const QString &path)
{
    Text_Localizacao_BD->setText(path);
}

Qt::CheckState PreferencesPage::updateCheck() const
{
    return Check_Actualizacoes->checkState();
}

void PreferencesPage::setUpdateCheck(Qt::CheckState state)
{
    Check_Actualizacoes->setCheckState(state);
    showUpdateCheck();
}

// After setSide this is always "Left" or "Right", since chooseSide rewrites the label.
QString PreferencesPage::side() const
{
    return Label_Posicionamento->text();
}

void PreferencesPage::setSide(const QString &stored)
{
    // The stored value goes into the label only to be compared: setSide("right") fails the exact,
    // case-sensitive match with "Left", checks the right option, and chooseSide(false) then
    // rewrites the label as "Right".
    setLabelText(Label_Posicionamento, stored);
    if (Label_Posicionamento->text() == QLatin1String("Left"))
        Opcao_Esquerda->setChecked(true);
    else
        Opcao_Direita->setChecked(true);
    // As a user's click: the pictures and the stored side follow even when
    // the option was already the checked one.
    chooseSide(Opcao_Esquerda->isChecked());
}

bool PreferencesPage::barOnLeft() const
{
    return Opcao_Esquerda->isChecked();
}

void PreferencesPage::showSaved(bool saved)
{
    // Passing false hides the strip, as its close mark does.
    Frame_Informacao->setVisible(saved);
}

void PreferencesPage::closeLanguageList()
{
    Lista_Linguas->hide();
}

void PreferencesPage::setAccent(const QColor &accent)
{
    // Only the list's selection colour follows the skin's accent.
    setGridAccent(Lista_Linguas, accent);
}
