#pragma once

#include <QString>

#include <array>

namespace club {

// One club film: a `resultado` element of a club answer and one row of a
// hidden club grid, eleven text columns in this order.
enum Registo_Filme_Loja : int {
    Id_Filme = 0,
    Titulo,
    Lancamento,
    Descricao,
    Dia,
    Mes,
    Ano,
    Votos,
    Imagem_Capa,
    Imagem_Slide,
    Link_Filme,
};

constexpr int kColunasRegisto = 11;

// The element names, in column order; a child is found by its name.
inline const std::array<QString, kColunasRegisto> &nomesColunas()
{
    static const std::array<QString, kColunasRegisto> names = {
        QStringLiteral("Id_Filme"),     QStringLiteral("Titulo"),    QStringLiteral("Lancamento"),
        QStringLiteral("Descricao"),    QStringLiteral("Dia"),       QStringLiteral("Mes"),
        QStringLiteral("Ano"),          QStringLiteral("Votos"),     QStringLiteral("Imagem_Capa"),
        QStringLiteral("Imagem_Slide"), QStringLiteral("Link_Filme")};
    return names;
}

// Films shown on one result page.
constexpr int kFilmesPorPagina = 6;

} // namespace club
