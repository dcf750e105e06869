#pragma once

#include "business/masterdata/RecordFornecedor.h"

#include "platform/db/Params.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>

class Dataset;

// How the purchase on the screen was entered: read from the supplier's XML or typed.
enum class TFormaEntrada { XMLFornecedor = 0, Manual = 1 };

// A supplier's invoice received by the session's company: its header (COMPRAS), items, payables to the
// supplier and the freight payable to the carrier, over four datasets that the purchase screen shows.
// Posting to stock and its reversal go through SPCOMPRA_ESTOQUE.
class TEntradaCompra : public QObject {
    Q_OBJECT
public:
    explicit TEntradaCompra(QObject* parent = nullptr);

    Dataset* QryEntrada;
    Dataset* QryEntradaItem;
    Dataset* QryCtaPagar;
    Dataset* QryFretePagar;

    TFornecedorRecord FornecedorRec;
    TFormaEntrada Forma = TFormaEntrada::XMLFornecedor;

    // Opens the four datasets on the current parameters; closing sets every parameter to 0.
    void Ativar();
    void Desativar();

    // A new typed purchase with its defaults; the items, payables and freight start empty.
    void NovaManual();
    // The purchase of that code, its datasets reopened on it; false when it is not the company's.
    bool Carregar(int codigo);
    bool TemCompra() const;
    int Codigo() const;
    QString NotaFiscal() const;
    // Header edits are open only for a typed purchase not yet posted to stock.
    bool CabecalhoEditavel() const;

    void Alterar();
    // Posts, in one transaction, the header, items, payables and freight that are being edited.
    void Gravar();
    void Cancelar();
    // Before another purchase takes the screen: what was typed is written; a new header nobody typed
    // in is dropped.
    void GravarDigitado();
    // The header being edited was refused at its last save because another purchase of the company holds its
    // invoice, and still names that invoice: the warning sent the clerk to that purchase.
    bool NotaRecusada() const;

    // Whether "Confirmar Compra" finds the invoice posted: this purchase as stored, or another purchase of
    // the same invoice (CondicaoMesmaNota: the import's rule too).
    bool Baixada() const;
    // "Confirmar Compra" and "Estornar": refused with a warning, or asked and run. True when run.
    bool ConfirmarCompra();
    bool Estornar();
    // A posted purchase's stock is what its items say: while it is posted (as stored now), an item is not
    // added, changed nor deleted, and the clerk is told to reverse it first (a silent abort after the
    // warning). The items dataset runs it before each of those; the screen, before it asks about a delete.
    void RecusarItemDeCompraBaixada();
    // Deletes the purchase with its own payables and items; a purchase posted to stock, or with a payable
    // paid, is refused.
    bool Excluir();
    // Deletes the payable or freight payable row of the dataset, after the question; a paid one is refused,
    // named with where its payment is reversed. True when deleted.
    bool ExcluirFatura(Dataset& ds);

    // The supplier, carrier and dataset parameters of the header's current row.
    void AtualizarParametros();

private:
    // Posts to stock (baixar) or reverses, through SPCOMPRA_ESTOQUE.
    bool MoverEstoque(bool baixar);
    void ItemAntesDeGravar(Dataset& ds);
    void PagarAntesDeGravar(Dataset& ds, bool frete);
    // A change of the keys that tell the purchase's payables is refused while one of them is paid.
    void CabecalhoAntesDeGravar();
    // A payable row paid as stored now is not changed: the screen shows it as stored and the clerk is told
    // where its payment is reversed before `antesDe` ("mudá-la").
    void RecusarFaturaPaga(Dataset& ds, const QString& antesDe);
    void GravarCabecalhoPendente();
    // Posts the header being edited. When it is new, or its supplier, number or series changed, it is
    // written in one transaction with the check that no other purchase of the company holds its invoice
    // (CondicaoMesmaNota), the issuer held meanwhile against another seat's import or save of it: one that
    // does is named, and nothing is written (a silent abort after the warning).
    void GravarCabecalho();
    // Whether a header being edited holds another value than was read in one of those fields.
    bool CabecalhoMudou(std::initializer_list<const char*> campos) const;
    // New, or its supplier, number or series changed: its invoice is judged again.
    bool NotaDoCabecalhoMudou() const;
    // The warning that names another purchase of the company holding the invoice of `nota`
    // (ParametrosNota); empty when none does.
    QString NotaDeOutraCompra(const Params& nota) const;
    // The supplier, number and series that tell the purchase's invoice, with its code and company.
    Params ParametrosNota() const;
    // The header's supplier, number and series as they are now.
    QVariantList ChavesDaNota() const;
    // Those of the header refused for another purchase's invoice; empty when the last save was not.
    QVariantList FNotaRecusada;
    // Baixada, with the purchase and its invoice's other purchases held until the transaction ends when
    // `travar`; a lock another seat keeps past the wait is raised, unless the invoice is posted.
    bool NotaBaixada(bool travar) const;
    // The items whose unit is not their product's, each named with both units, in the warning shown before
    // the posting's question; empty when every item is in its product's unit or states none.
    QString AvisoUnidades() const;
    // The purchase's ATUALIZADO as stored now ("S" or "N"; empty when it is gone), its row held until the
    // transaction ends when `travar`.
    QString AtualizadoGravado(bool travar) const;
    // The parameters of the purchase's own payables and freight payables, by its code.
    Params Faturas() const;
    // The parameters of the payable of the dataset's current row, by its code.
    static Params Fatura(const Dataset& ds);
    struct TFaturasJulgadas {
        QStringList Pagas;    // the documents of those paid as stored now
        bool Travadas = true; // false when another seat held one (or changed it while this waited)
    };
    // The payables those parameters tell (Faturas, or Fatura) as stored now; with `travar`, each is held
    // until the transaction ends, before it is judged.
    TFaturasJulgadas JulgarFaturas(const Params& faturas, bool travar) const;
    // The paid payables named, with where their payment is reversed before `antesDe`; empty when none.
    static QString AvisoFaturasPagas(const QStringList& pagas, const QString& antesDe);
    // A payable held by another seat: `acao` says what was not done.
    static QString AvisoFaturasEmUso(const QString& acao);
    // A posted purchase is not deleted: the warning is shown (true).
    bool RecusarBaixada(const QString& atualizado);
};
