#pragma once

#include "platform/ui/Mensageiro.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

// A messenger for tests: records every box and answers questions from a queue (No when it is empty,
// or what Responder decides). Installed for the object's lifetime.
class TMensageiroTeste : public TMensageiro {
public:
    struct Mensagem {
        Icone icone;
        QString titulo;
        QString texto;
        bool pergunta;
    };

    // Installs a new double and keeps the previous messenger to put back.
    class Instalado {
    public:
        Instalado();
        ~Instalado();
        TMensageiroTeste* operator->() const { return FDuplo; }
        TMensageiroTeste& operator*() const { return *FDuplo; }

    private:
        TMensageiroTeste* FDuplo;
        std::unique_ptr<TMensageiro> FAnterior;
    };

    void Mostrar(Icone icone, const QString& titulo, const QString& texto) override;
    bool Confirmar(const QString& titulo, const QString& texto) override;
    void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override;

    QList<Mensagem> Mensagens;
    std::deque<bool> Respostas;
    std::function<bool(const QString& texto)> Responder;
    // Called after each box is recorded (a test may close a dialog from here).
    std::function<void(const Mensagem&)> AoMostrar;
    QString StatusTitulo, StatusTexto;
    bool StatusVisivel = false;
    // Every change of the status window: "titulo: status" when shown, "-" when closed.
    QStringList StatusHistorico;

    QStringList Textos() const;
};
