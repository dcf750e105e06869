#pragma once

#include "boleto/VzBoletoTipos.h"
#include "platform/report/Relatorio.h"

#include <QImage>
#include <QStringList>

class TVzBoletoFCFortes;
class TVzTitulo;

// The reports of one print run: walks the boleto list (or the one title chosen) and fills each band
// from the title being printed, asking the bank for its codes when the band is about to print.
class TVzBoletoFCFortesFr {
public:
    explicit TVzBoletoFCFortesFr(TVzBoletoFCFortes& boletoFC);
    TVzBoletoFCFortesFr(const TVzBoletoFCFortesFr&) = delete;
    TVzBoletoFCFortesFr& operator=(const TVzBoletoFCFortesFr&) = delete;

    int Indice() const { return FIndice; }
    TVzBoletoFCFortes& BoletoFC() const { return FBoletoFC; }
    // The title being printed.
    TVzTitulo& Titulo() const;

    // The report of a layout; the booklet, receipt-on-top, detailed-invoice, thermal and delivery
    // layouts are not drawn yet and raise.
    TRelatorio& Relatorio(TVzBolLayOut layout);

private:
    // The texts of one title, read from the title and its bank when its receipt is about to print; the
    // compensation form shows the same texts.
    struct TValores {
        QString CodigoBanco, LocalPagamento, Vencimento, Beneficiario, EnderecoBeneficiario;
        QString CodigoCedente, DataDocumento, NumeroDocumento, EspecieDoc, Aceite, DataProcessamento;
        QString NossoNumero, Carteira, EspecieMoeda, ValorDocumento, Instrucoes, Pagador;
        QString EnderecoPagador, CNPJCPF, Avalista, EnderecoAvalista, Orientacoes;
        QString CodigoBarras, LinhaDigitavel;
    };

    void MontarLayoutBoleto();
    void MontarCorpo(TBanda& banda, bool ficha);
    void LerValores();
    void LerCodigoBarras();
    // The title's message followed by the standard instruction lines of the boleto component.
    QString Instrucoes();
    bool Registro(int numero);

    TVzBoletoFCFortes& FBoletoFC;
    int FIndice = 0;
    QStringList FMensagemPadrao;
    QImage FLogo;
    TValores FValores;
    TRelatorio FLayoutBoleto;
};
