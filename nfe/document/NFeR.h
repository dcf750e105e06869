#pragma once

// Fills a TNFe from the XML of an NF-e, layouts 2.00 to 4.00, a plain NFe or its nfeProc envelope: the
// invoice from its (first) infNFe, the supplement beside it, the signature values, and the protocol from
// its infProt; nothing found elsewhere is taken for them. It validates nothing (the schemas do that):
// groups the text lacks leave the document's fields as they were, while the lists it reads are cleared
// first. The product lines are numbered 1, 2, 3... in their order, whatever their nItem attributes say.

#include "nfe/document/Leitor.h"
#include "nfe/document/NFeRAssinaturaProtocolo.h"

#include "platform/core/Currency.h"

#include <QDateTime>
#include <QString>

#include <cstddef>

class TNFe;
struct TDetCollectionItem;
struct TEndereco;
struct TRetirada;

// A money field of a group and the tag it is read from.
template <typename G> struct TNFeRValor {
    Currency G::*Membro;
    TLeitor::TTag Tag;
};

class TNFeR {
public:
    // The reader fills AOwner, which stays the caller's.
    explicit TNFeR(TNFe& AOwner);

    TLeitor& Leitor() { return FLeitor; }
    const TLeitor& Leitor() const { return FLeitor; }
    TNFe& NFe() { return FNFe; }

    // Reads Leitor().Arquivo() into the document and returns true. Raises EVzDFeException when the
    // identifier or the version is missing, and EVeloraErro for a text that is not XML and for a date,
    // time, nItem, cMunFG of retTransp or forDia's dia that does not read, or a value or quantity that is
    // no number or does not fit (naming its tag); the document then keeps what was read before.
    bool LerXml();

private:
    void LerIde();
    void LerNFref();
    void LerEmit();
    void LerAvulsa();
    void LerDest();
    void LerEndereco(TEndereco& Endereco, bool PaisPadrao);
    void LerLocal(const TLeitor::TTag& Tag, TRetirada& Local);
    void LerAutXML();
    void LerDet();
    void LerLinha(TDetCollectionItem& Linha);
    void LerProd(TDetCollectionItem& Linha);
    void LerCombustivel(TDetCollectionItem& Linha);
    void LerImposto(TDetCollectionItem& Linha);
    void LerICMS(TDetCollectionItem& Linha);
    void LerTotal();
    void LerTransp();
    void LerCobr();
    void LerPag();
    void LerInfAdic();
    void LerExporta();
    void LerCompra();
    void LerCana();
    void LerInfRespTec();
    void LerInfNFeSupl();
    void LerAssinaturaEProtocolo();

    // Fields of the current group, by the kind of the model's field.
    QString Texto(const TLeitor::TTag& Tag);
    QString Esp(const TLeitor::TTag& Tag);
    int Inteiro(const TLeitor::TTag& Tag);
    Currency Valor(const TLeitor::TTag& Tag);
    double Real(const TLeitor::TTag& Tag);
    QDateTime Data(const TLeitor::TTag& Tag);
    QDateTime DataHora(const TLeitor::TTag& Tag);
    QDateTime Hora(const TLeitor::TTag& Tag);
    QString CNPJCPF();
    template <typename E> E Codigo(E (*Conversor)(bool&, const QString&), const TLeitor::TTag& Tag);
    template <typename E> E CodigoNumerico(E (*Conversor)(bool&, const QString&), const TLeitor::TTag& Tag);
    template <typename G, std::size_t N> void LerValores(G& Grupo, const TNFeRValor<G> (&Campos)[N]);
    template <typename L, typename F>
    void LerLista(L& Lista, int Nivel, const TLeitor::TTag& Tag, F Preencher);
    // The group at the layout's level `Nivel` inside the infNFe that AbrirInfNFe found.
    bool Extrai(int Nivel, const TLeitor::TTag& Tag, int Item = 1);
    void AbrirInfNFe();

    double Versao() const;

    TLeitor FLeitor;
    TNFe& FNFe;
};
