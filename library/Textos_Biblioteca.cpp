#include "library/Textos_Biblioteca.h"

#include "foundation/Ler_INI.h"
#include "foundation/Module_Geral.h"
#include "library/Catalogue.h"

#include <QDateTime>
#include <QFileInfo>

namespace Textos_Biblioteca {

QString Main(const char *chave)
{
    return Ler_INI(QStringLiteral("Main"), QString::fromLatin1(chave),
                   Module_Geral::Caminho_Idioma);
}

QString Mensagem_Texto(const char *chave)
{
    return Ler_INI(QStringLiteral("Message"), QString::fromLatin1(chave),
                   Module_Geral::Caminho_Idioma);
}

const Textos_Categorias &Categorias()
{
    struct Cache
    {
        QString caminho;
        QDateTime alterado;
        qint64 tamanho = -1;
        bool lido = false;
        Textos_Categorias textos;
    };
    static Cache cache;
    const QString caminho = Module_Geral::Caminho_Idioma;
    const QFileInfo ficheiro(caminho);
    const QDateTime alterado = ficheiro.lastModified();
    const qint64 tamanho = ficheiro.exists() ? ficheiro.size() : -1;
    if (!cache.lido || cache.caminho != caminho || cache.alterado != alterado ||
        cache.tamanho != tamanho) {
        cache.textos.todas = Main("Grid_Categories_All");
        for (int i = 0; i < catalogue::kCategoryCount; ++i)
            cache.textos.categorias[i] = Main(catalogue::kCategoryKeys[i]);
        cache = {caminho, alterado, tamanho, true, cache.textos};
    }
    return cache.textos;
}

const char *Chave(Mensagem_Propria qual)
{
    switch (qual) {
    case Erro_Ler_Catalogo:
        return "Error_Load_Library";
    case Erro_Nao_Carregado:
        return "Error_Library_Not_Saved";
    case Erro_Gravar_Catalogo:
        return "Error_Save_Library";
    case Erro_Catalogo_Cheio:
        return "Error_Library_Full";
    }
    return "";
}

QString Mensagem(Mensagem_Propria qual)
{
    const QString texto = Mensagem_Texto(Chave(qual));
    if (!texto.isEmpty())
        return texto;
    switch (qual) {
    case Erro_Ler_Catalogo:
        return QStringLiteral("The catalogue file Data/Library.ini could not be read. It is left "
                              "as it is, and changes to the catalogue will not be saved until "
                              "the catalogue is cleared.");
    case Erro_Nao_Carregado:
        return QStringLiteral("This change was not saved: the catalogue file could not be read "
                              "when the program started, and it is left as it was.");
    case Erro_Gravar_Catalogo:
        return QStringLiteral("The catalogue could not be saved (the disk may be full or the "
                              "folder read-only). The file on disk still holds the catalogue as "
                              "it was before this change.");
    case Erro_Catalogo_Cheio:
        return QStringLiteral("The catalogue is full: it holds 32767 films, the most it can "
                              "hold. Delete a film to make room for another.");
    }
    return {};
}

int Largura_Coluna(int coluna)
{
    bool numero = false;
    const int largura =
        Ler_INI(QStringLiteral("Settings"), QStringLiteral("Grid_Film_Col_%1").arg(coluna),
                Module_Geral::Caminho_Preferencias)
            .trimmed()
            .toInt(&numero);
    return numero && largura >= 0 ? largura : 1500;
}

} // namespace Textos_Biblioteca
