#pragma once

#include "boleto/VzBoletoTipos.h"
#include "platform/report/Relatorio.h"

#include <QImage>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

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

    // The report of a layout, drawn the first time it is asked for.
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
        // The delivery receipts print the due date and the value also when unset or zero.
        QString VencimentoSempre, ValorSempre, EnderecoBeneficiarioEntrega, PagadorEntrega;
        // The booklet, receipt-on-top, detailed-invoice and thermal layouts.
        QString Parcela, TotalParcelas, EnderecoBeneficiarioCurto, RuaPagador, CidadePagador;
        QString BlocoAvalista, NomeAvalista, CarteiraTitulo, CarteiraModalidade, DataProcessamentoGravada;
    };
    using TCampo = QString TValores::*;

    void MontarLayoutBoleto();
    // Every report walks the titles and starts at the first.
    void PrepararRelatorio(TRelatorio& r);
    void MontarCarne(TRelatorio& r);
    void MontarReciboTopo(TRelatorio& r);
    void MontarFaturaDetal(TRelatorio& r);
    void MontarTermica(TRelatorio& r);
    // The usual start of a band: the title's values read, the barcode when the band shows it, the logos.
    std::function<bool(TBanda&)> PrepararBanda(bool barras);
    // A field showing one of the title's values.
    std::function<QString()> Valor(TCampo campo);
    void MontarCabeca(TBanda& banda);
    void MontarCorpo(TBanda& banda, bool ficha);
    void MontarComprovanteEntrega(TBanda& banda);
    void MontarComprovanteEntrega2(TBanda& banda);
    void MontarRecebimento(TBanda& banda, double y, const std::array<double, 4>& posicoes, double fim,
                           double altura);
    // The delivery receipt's nine tick boxes under their caption; the receipt-on-top layout writes the
    // caption with its accent.
    void MontarMotivosNaoEntrega(TBanda& banda, const QRectF& area, int colunas, bool comAcento = false);
    void LerValores();
    void LerValoresOutrosLayouts();
    void LerCodigoBarras();
    // The title's message followed by the standard instruction lines of the boleto component.
    QString Instrucoes();
    bool Registro(int numero);

    TVzBoletoFCFortes& FBoletoFC;
    int FIndice = 0;
    QStringList FMensagemPadrao;
    QImage FLogo;
    TValores FValores;
    QImage FLogoEmpresa;
    TRelatorio FLayoutBoleto;
    std::unique_ptr<TRelatorio> FBoletoCarne, FBoletoReciboTopo, FLayoutFaturaDetal, FLayoutTermica;
    TBanda* FComprovanteEntrega = nullptr;  // shown only with lPadraoEntrega
    TBanda* FComprovanteEntrega2 = nullptr; // shown only with lPadraoEntrega2
    TBanda* FVerso = nullptr;               // the detailed invoice's back page, shown when the title asks
};
