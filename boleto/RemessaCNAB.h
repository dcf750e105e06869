#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class TRegistroCNAB;

// The remittance as the bank layouts build it: a list of items, each one record or several joined by
// CR LF (the segments of one CNAB 240 title, a CNAB 240 header's file and batch records). Layouts number
// their records by the items already in it and read the last one, so it keeps the count and the last
// item; with a device it keeps nothing else, and writes each record as it arrives: Windows-1252, accents
// removed when asked, CR LF after every line. Without a device it keeps the items (callers that want the
// records themselves).
class TRemessaCNAB {
public:
    TRemessaCNAB() = default;
    TRemessaCNAB(QIODevice& destino, bool removerAcentos);
    ~TRemessaCNAB();
    TRemessaCNAB(const TRemessaCNAB&) = delete;
    TRemessaCNAB& operator=(const TRemessaCNAB&) = delete;

    void append(const QString& item);
    // One record, written as its bytes stand.
    void append(const TRegistroCNAB& registro);
    // One more record of the last item (the next segment of a title): the count of items stays.
    void Continuar(const TRegistroCNAB& registro);
    TRemessaCNAB& operator+=(const QStringList& itens);
    qsizetype size() const { return FQuantidade; }
    bool isEmpty() const { return FQuantidade == 0; }
    QString last() const;

    // The items kept without a device.
    const QStringList& Itens() const { return FItens; }
    // Writes what is still buffered; raises EVeloraErro when the device refuses it.
    void Concluir();

private:
    void Gravar(QStringView linha);
    void GravarBytes(const char* bytes, qsizetype n);
    // Room for `n` more bytes in the buffer, written to the device first when it has not enough.
    char* Reservar(qsizetype n);
    void Descarregar();

    QIODevice* FDestino = nullptr;
    bool FRemoverAcentos = false;
    // The bytes not yet written: FBuffer's first FUsado bytes (its size is the block).
    QByteArray FBuffer;
    qsizetype FUsado = 0;
    QStringList FItens;
    QString FUltimo;
    // The last item when it was a record, as built, each of its records followed by CR LF: the bytes in
    // FUltimoRegistro, then FBuffer's from FInicioUltimo to FUsado. The buffer holds them until it is
    // written, so that they are not copied record by record; with accents removed it does not hold them
    // as built, and they are all in FUltimoRegistro. Turned into text only when asked for.
    QByteArray FUltimoRegistro;
    qsizetype FInicioUltimo = 0;
    bool FUltimoEhRegistro = false;
    qsizetype FQuantidade = 0;
};
