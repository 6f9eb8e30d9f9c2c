#pragma once

// The record editor's page and its controls as the tests reach them: the
// page keeps its controls private, so they are found by their design names.

#include "main_window/GridControl.h"
#include "main_window/RecordEditor/RecordEditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtGlobal>

#include <array>

namespace test_support {

// The one control named `name` under `holder`; a missing one ends the
// program, naming it, rather than failing later on a null pointer.
template <typename T> T *NamedChild(const QObject &holder, const QString &name)
{
    T *child = holder.findChild<T *>(name);
    if (!child)
        qFatal("no %s named %s", T::staticMetaObject.className(), qUtf8Printable(name));
    return child;
}

// The record editor's page of a main window (or of any widget holding one).
inline RecordEditor &EditorOf(const QObject &window)
{
    RecordEditor *page = window.findChild<RecordEditor *>();
    if (!page)
        qFatal("no record editor page");
    return *page;
}

// The editor's controls that the tests type into, click or look at.
struct EditorControls
{
    explicit EditorControls(const QObject &holder)
        : Frame_Erro(NamedChild<QWidget>(holder, "Frame_Erro")),
          Label_Erro(NamedChild<QLabel>(holder, "Label_Erro")),
          Text_Nome(NamedChild<QLineEdit>(holder, "Text_Nome")),
          Text_Categoria(NamedChild<QLineEdit>(holder, "Text_Categoria")),
          Text_Tipo(NamedChild<QLineEdit>(holder, "Text_Tipo")),
          Text_Actores(NamedChild<QLineEdit>(holder, "Text_Actores")),
          Text_Directorio(NamedChild<QLineEdit>(holder, "Text_Directorio")),
          Text_Capa(NamedChild<QLineEdit>(holder, "Text_Capa")),
          Text_Observacoes(NamedChild<QPlainTextEdit>(holder, "Text_Observacoes")),
          Text3(NamedChild<QLineEdit>(holder, "Text3")),
          Seta_Categoria(NamedChild<QLabel>(holder, "Seta_Categoria")),
          Seta_Tipo(NamedChild<QLabel>(holder, "Seta_Tipo")),
          Seta_Directorio(NamedChild<QLabel>(holder, "Seta_Directorio")),
          Seta_Capa(NamedChild<QLabel>(holder, "Seta_Capa")),
          Combo_Categorias(NamedChild<GridControl>(holder, "Combo_Categorias")),
          Combo_Tipo(NamedChild<GridControl>(holder, "Combo_Tipo"))
    {
        for (int i = 0; i < 5; ++i)
            Estrela[i] = NamedChild<QLabel>(holder, QStringLiteral("Estrela%1").arg(i + 1));
    }

    QWidget *Frame_Erro;
    QLabel *Label_Erro;
    QLineEdit *Text_Nome;
    QLineEdit *Text_Categoria;
    QLineEdit *Text_Tipo;
    QLineEdit *Text_Actores;
    QLineEdit *Text_Directorio;
    QLineEdit *Text_Capa;
    QPlainTextEdit *Text_Observacoes;
    QLineEdit *Text3;
    QLabel *Seta_Categoria;
    QLabel *Seta_Tipo;
    QLabel *Seta_Directorio;
    QLabel *Seta_Capa;
    GridControl *Combo_Categorias;
    GridControl *Combo_Tipo;
    std::array<QLabel *, 5> Estrela{};
};

} // namespace test_support
