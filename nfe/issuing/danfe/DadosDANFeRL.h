#pragma once

#include "nfe/document/NFe.h"

#include <QString>

#include <array>
#include <utility>
#include <vector>

class TVzNFeDANFeRL;

// What the status marks, the protocol cell and the contingency notice of a DANFE show.
struct TSituacaoDANFe {
    QString Status; // red text in the key box; empty: none
    QString Barra;  // grey bar over the items ("NF-e CANCELADA", "NF-e DENEGADA"); empty: none
    bool ProtocoloVisivel = true;
    QString Legenda = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    QString Protocolo;
    bool Consulta = false;      // "Consulta de autenticidade..." and the portal's address
    bool ConsultaSefaz = false; // "ou no site da Sefaz Autorizadora"
    QString ChaveContingencia;  // the 36 digits of the paper-contingency barcode; empty: none
    QString Aviso;              // the contingency notice; empty: no notice band
    QString MotivoContingencia; // its second line
};

// The texts of one item line.
struct TValoresItem {
    QString CST, Unidade, Quantidade, Unitario, Total, Desconto;
};

// The quantity, unit value and total columns (report pixels), as the discount column leaves them.
struct TColunasValores {
    bool Desconto = true;
    double Quantidade = 0, XUnitario = 0, Unitario = 0, XTotal = 0, Total = 0;
};

// Captions of the quantity, unit value, total and discount columns ("\n" between stacked lines).
struct TTitulosValores {
    QString Quantidade, Unitario, Total, Desconto;
};

// The bill row: whether it shows, the payment cell's caption and text.
struct TFaturaDANFe {
    bool Visivel = false;
    QString Legenda, Pagamento;
};

// The texts the DANFE layouts print, computed from the invoice and the printer's settings, so that every
// layout shows the same values and marks.
class TDadosDANFeRL {
public:
    TDadosDANFeRL(TVzNFeDANFeRL& danfe, const TNFe& nfe) : FDanfe(danfe), FNFe(nfe) {}

    TSituacaoDANFe Situacao() const;
    // Street, number, complement, district, CEP, town and state, then phone and fax, site and e-mail.
    QString EnderecoEmitente() const;
    QString EnderecoDestinatario() const;
    QString HoraSaida() const;
    QString FraseCanhoto() const;
    QString ResumoCanhoto() const;
    // `aVista` is the payment text of a cash sale, which the layouts write differently.
    TFaturaDANFe Fatura(const QString& aVista) const;
    // The tax block's rows as (caption, value): the first with the approximate taxes (under the caption
    // given) only when there are any, the second always six cells.
    std::vector<std::pair<QString, QString>> ImpostosPrimeiraLinha(const QString& legendaTributos) const;
    std::vector<std::pair<QString, QString>> ImpostosSegundaLinha() const;
    // The ISSQN block: asked for, or with service values and the issuer's municipal registration.
    bool ISSQNVisivel() const;
    TValoresItem ValoresItem(int item, bool colunaDesconto) const;
    // The item's information for the line of its own; empty when that line does not print.
    QString InfAdProdSeparado(int item) const;
    // Quantity, species, brand, numbering, gross and net weight of a volume; empty past the last.
    std::array<QString, 6> ValoresVolume(int volume) const;
    // The value columns between the quantity's left edge and the discount column's right edge; with
    // the discount column, the widths of the layout's design.
    TColunasValores ColunasValores(double xQuantidade, double fimDesconto,
                                   const TColunasValores& comDesconto) const;
    // The value columns' captions for their widths. Printing the discount as a percentage clears the
    // component's ImprimeTotalLiquido, and the change stays in the component.
    TTitulosValores AjustarCabecalhoItens(const TColunasValores& colunas) const;

private:
    TVzNFeDANFeRL& FDanfe;
    const TNFe& FNFe;
};

QString DinheiroDANFe(const Currency& valor);
// "000.001.234": nine digits in groups of three.
QString NumeroNotaDANFe(int nNF);
QString DataDANFe(const QDateTime& d);
QString DataHoraDANFe(const QDateTime& d);
// 99999-999: up to five digits are left-filled to five and then right-filled to eight.
QString CepDANFe(int cep);
// Street, then ", " and the number unless it is "0".
QString LogradouroDANFe(const QString& xLgr, const QString& nro);
// Street and number, then " - " and the complement.
QString EnderecoLocalDANFe(const TRetirada& local);
TdfVersaoDF VersaoDFDANFe(double versao);
