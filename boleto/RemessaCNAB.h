#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// The remittance as the bank layouts build it: a list of items, each one record or several joined by
// CR LF (the segments of one CNAB 240 title). Layouts number their records by the items already in it
// and read the last one, so it keeps the count and the last item; with a device it keeps nothing else,
// and writes each record as it arrives: Windows-1252, accents removed when asked, CR LF after every line.
// Without a device it keeps the items (callers that want the records themselves).
class TRemessaCNAB {
public:
    TRemessaCNAB() = default;
    TRemessaCNAB(QIODevice& destino, bool removerAcentos);
    ~TRemessaCNAB();
    TRemessaCNAB(const TRemessaCNAB&) = delete;
    TRemessaCNAB& operator=(const TRemessaCNAB&) = delete;

    void append(const QString& item);
    TRemessaCNAB& operator+=(const QStringList& itens);
    qsizetype size() const { return FQuantidade; }
    bool isEmpty() const { return FQuantidade == 0; }
    const QString& last() const { return FUltimo; }

    // The items kept without a device.
    const QStringList& Itens() const { return FItens; }
    // Writes what is still buffered; raises EVeloraErro when the device refuses it.
    void Concluir();

private:
    void Gravar(QStringView linha);
    void Descarregar();

    QIODevice* FDestino = nullptr;
    bool FRemoverAcentos = false;
    QByteArray FBuffer;
    QStringList FItens;
    QString FUltimo;
    qsizetype FQuantidade = 0;
};
