#pragma once

#include "nfe/document/NFe.h"
#include "platform/report/Relatorio.h"

#include <QColor>
#include <QFont>
#include <QString>

class TVzNFeDANFCeFortes;

// The NFC-e receipt on roll paper: the sale receipt (rlVenda) and the cancellation receipt
// (rlCancelamento). The printer component sets the paper and margins of the one it prints; every text
// comes from the invoice and the component's settings.
class TVzNFeDANFCeFortesFr {
public:
    TVzNFeDANFCeFortesFr(TVzNFeDANFCeFortes& componente, const TNFe& nfe)
        : fVzNFeDANFCeFortes(componente), fpNFe(nfe) {}
    TVzNFeDANFCeFortesFr(const TVzNFeDANFCeFortesFr&) = delete;
    TVzNFeDANFCeFortesFr& operator=(const TVzNFeDANFCeFortesFr&) = delete;

    TRelatorio rlVenda;
    TRelatorio rlCancelamento;
    bool fResumido = false;

    TDocumento PrepararVenda();
    TDocumento PrepararCancelamento();

    // The text of the QR code: the invoice's own, or the engine's address built from the invoice.
    QString TextoQRCode() const;
    // The consultation address: the invoice's urlChave, or the engine's for the invoice's state.
    QString UrlConsulta() const;
    // The issuer's address line with phone and state registration.
    QString EnderecoEmitente() const;
    QString EnderecoConsumidor() const;
    // "CONSUMIDOR CPF: ...", "CONSUMIDOR CNPJ: ...", the foreign id or "CONSUMIDOR NÃO IDENTIFICADO".
    QString IdentificacaoConsumidor(const QString& rotuloEstrangeiro) const;
    // The item's lines in the mode the component's settings choose.
    QStringList LinhasItem(int indice, double larguraMm) const;

private:
    TVzNFeDANFCeFortes& fVzNFeDANFCeFortes;
    const TNFe& fpNFe;
    TRelatorio* fRelatorio = nullptr;

    double Largura() const;
    QFont Fonte(double pontos, bool negrito = false, bool italico = false) const;
    TBanda& Banda(double alturaPx);
    // One text across the receipt; a blank text adds nothing.
    void Texto(const QString& texto, const QFont& fonte, Qt::Alignment alinhamento = Qt::AlignLeft,
               const QColor& cor = Qt::black);
    // A caption at the left and its value at the right, on one line.
    void Par(const QString& rotulo, const QString& valor, const QFont& fonte, const QFont& fonteValor);
    // The consultation address: its font shrinks to fit the width, down to 5 points; an address still
    // too wide for the roll wraps onto a further line.
    void Consulta(const QString& texto);
    void Regua();
    void Espaco(double alturaPx);
    void QRCode(double larguraPx, double alturaPx);

    void Cliche();
    void MensagemContingencia();
    void Itens();
    void Totais();
    void Pagamentos();
    void ChaveDeAcesso();
    void Consumidor();
    void QRLateral();
    void MensagemFiscal();
    void Rodape();
    QString LinhaChave() const;
    QString TextoVia() const;
    QString TextoProtocolo() const;
    QStringList LinhasContingencia() const;
    QStringList LinhasFiscais() const;
};
