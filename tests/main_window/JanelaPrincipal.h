#pragma once

#include "foundation/Form_Skin/Form_Skin.h"
#include "foundation/Ler_INI.h"
#include "foundation/Module_Geral.h"
#include "main_window/Form_Principal.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtValuePrinters.h"
#include "tests/support/TempProgramFolder.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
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
        janela =
            test_support::OpenMainWindow(pasta.path(), test_support::RecordMessagesIn(mensagens));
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
};

// A one-shot HTTP server on 127.0.0.1 that answers every request with the
// same bytes (or never answers) and records the request lines.
class Servidor_Http : public QObject
{
public:
    explicit Servidor_Http(QByteArray resposta, bool responder = true)
        : resposta_(std::move(resposta)), responder_(responder)
    {
        servidor_.listen(QHostAddress::LocalHost, 0);
        connect(&servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = servidor_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    pedido_ += s->readAll();
                    if (!pedido_.contains("\r\n\r\n"))
                        return;
                    pedidos << QString::fromLatin1(pedido_.left(pedido_.indexOf("\r\n")));
                    pedido_.clear();
                    if (!responder_)
                        return;
                    s->write(resposta_);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString Endereco() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort());
    }
    static QByteArray Resposta(int estado, const QByteArray &corpo)
    {
        return "HTTP/1.1 " + QByteArray::number(estado) +
               " X\r\nContent-Length: " + QByteArray::number(corpo.size()) +
               "\r\nConnection: close\r\n\r\n" + corpo;
    }
    QStringList pedidos;

private:
    QTcpServer servidor_;
    QByteArray resposta_;
    QByteArray pedido_;
    bool responder_;
};
