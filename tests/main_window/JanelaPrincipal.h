#pragma once

#include "foundation/Form_Mensagem/Form_Mensagem.h"
#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Ler_INI.h"
#include "foundation/Module_Geral.h"
#include "main_window/Form_Principal.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QTest>

#include <memory>
#include <ostream>

// A main window started in a temporary program folder with the given
// preferences file.
struct JanelaPrincipal
{
    explicit JanelaPrincipal(const QByteArray &preferencias = {})
    {
        pasta.write("Options/Properties.ini", preferencias);
        Iniciar();
    }

    // Starts a fresh window on the same folder (the next run of the program).
    void Iniciar()
    {
        janela.reset();
        // The window's messages are recorded, or shown in its real boxes
        // while a test reads those.
        janela = test_support::OpenMainWindow(
            pasta.path(), [this, recorder = test_support::RecordMessagesIn(mensagens)](
                              const QString &tipo, const QString &texto) {
                if (caixasReais)
                    Mostrar_Mensagem(tipo, texto);
                else
                    recorder(tipo, texto);
            });
    }

    // Gives the window a client size and lets the resize reach it.
    void Redimensionar(QSize tamanho)
    {
        janela->resize(tamanho);
        QCoreApplication::processEvents();
    }

    QString Preferencia(const char *seccao, const char *chave) const
    {
        return Ler_INI(QString::fromLatin1(seccao), QString::fromLatin1(chave),
                       pasta.file("Options/Properties.ini"));
    }
    template <class T = QWidget> T *Controlo(const QString &nome) const
    {
        if (nome == janela->objectName())
            return qobject_cast<T *>(janela.get());
        return janela->findChild<T *>(nome);
    }

    TempProgramFolder pasta;
    std::unique_ptr<Form_Principal> janela;
    QStringList mensagens;
    // The window's messages go to its real message boxes instead of
    // `mensagens`.
    bool caixasReais = false;
};
