#pragma once

// Writes one NF-e document as the layout's XML text (layouts 2.00 to 4.00, models 55 and 65): the access
// key and Id, every group of infNFe in layout order, the NFC-e supplement, the Signature group and, when
// the document holds an authorisation protocol, the nfeProc envelope. Bad data never stops a run: each
// violation becomes a line of Gerador().ListaDeAlertas(), and GerarXml reports whether there was any.
// The group writers are spread over the NFeW*.cpp files, one file per family of groups.

#include "nfe/document/Gerador.h"
#include "nfe/document/NFe.h"
#include "nfe/document/NFeWOpcoes.h"
#include "nfe/document/ProcNFe.h"
#include "nfe/document/Signature.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

// How PIS/COFINS and their substitution forms are laid out (NFeWTributos.cpp).
struct TLeiauteContribuicao;
struct TLeiauteContribuicaoST;

class TNFeW {
public:
    // Bound to the document, which the writer does not own and which must outlive it.
    explicit TNFeW(TNFe& AOwner);

    TGerador& Gerador() { return FGerador; }
    const TGerador& Gerador() const { return FGerador; }
    TNFe& NFe() { return FNFe; }
    TNFeWOpcoes& Opcoes() { return FOpcoes; }
    const TNFeWOpcoes& Opcoes() const { return FOpcoes; }
    int IdCSRT() const { return FIdCSRT; }
    void SetIdCSRT(int id) { FIdCSRT = id; }
    const QString& CSRT() const { return FCSRT; }
    void SetCSRT(const QString& csrt) { FCSRT = csrt; }

    // The signature values and the authorisation protocol of the document; the signer and the engine
    // fill them. A protocol with nProt makes the text an nfeProc.
    TSignature Signature;
    TProcNFe procNFe;

    // Writes the whole document into Gerador().ArquivoFormatoXML(), storing the key, Id, cNF and cDV (and
    // the other write-backs of the groups) into the document; true when no alert was raised. The text is
    // produced in any case.
    bool GerarXml();
    // The digits of infNFe.ID followed by "-nfe.xml".
    QString ObterNomeArquivo() const;

private:
    // The alert of a code, key, number or registration that fails its check.
    static inline const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

    void GerarInfNFe();
    void GerarInfNFeSupl();
    void GerarAssinatura();
    QString TextoProtNFe() const;
    // "YYYY-MM-DDTHH:MM:SS" and the UTC offset of the issuer's state at that moment.
    QString DataHoraComFuso(const QDateTime& dataHora) const;
    static QString DataHoraSemFuso(const QDateTime& dataHora);
    // Neither null nor the zero date.
    static bool DataPreenchida(const QDateTime& dataHora);
    // One field or alert of the kit, with the layout's ids, tags and descriptions given as literals.
    void Campo(TdfTipoCampo tipo, const char* id, const char* tag, int min, int max, int ocorrencias,
               const QVariant& valor, const char* descricao = "");
    void Alerta(const char* id, const char* tag, const char* descricao, const QString& mensagem);
    static QVariant Moeda(const Currency& valor) { return QVariant::fromValue(valor); }
    // The alert of a repeated group written with more occurrences than the layout allows.
    void AlertarOcorrencias(int quantidade, int maximo, const QString& id, const QString& tag,
                            const QString& descricao);

    // Identification and referenced documents.
    void GerarIde();
    void GerarNFref();
    void GerarRefNFe(int i);
    void GerarRefNF(int i);
    void GerarRefNFP(int i);
    void GerarRefCTe(int i);
    void GerarRefECF(int i);
    void GerarChaveReferenciada(const QString& id, const QString& tag, const QString& chave,
                                const QString& descricao);
    void GerarUFAnoMes(const QString& idUF, const QString& idAAMM, int cUF, const QString& AAMM);

    // Parties, places and authorised readers.
    void GerarEmit();
    void GerarEnderEmit();
    void GerarAvulsa();
    void GerarDest();
    // Gives back the state abbreviation it wrote, for the addressee's IE check.
    QString GerarEnderDest();
    void GerarRetirada();
    void GerarEntrega();
    void GerarAutXML();
    struct TMunicipio {
        int cMun = 0;
        QString xMun;
        QString UF;
    };
    TMunicipio ResolverMunicipioUF(int cMun, const QString& xMun, const QString& UF, int cPais) const;
    // The address fields of one layout group: 'C' issuer, 'E' addressee, 'F' pick-up, 'G' delivery.
    void GerarCamposEndereco(const TEndereco& e, const TMunicipio& m, char grupo);
    void GerarLocal(const TRetirada& local, const TMunicipio& m, char grupo);

    // Items and their product groups.
    void GerarDet();
    void GerarProd(int i);
    void GerarNVE(int i);
    void GerarDI(int i);
    // Every addition of the item's declaration j.
    void GerarAdi(int i, int j);
    void GerarDetExport(int i);
    void GerarRastro(int i);
    void GerarVeicProd(int i);
    void GerarMed(int i);
    void GerarArma(int i);
    void GerarComb(int i);
    void GerarCIDE(int i);
    void GerarEncerrante(int i);
    void GerarICMSComb(int i);
    void GerarICMSInter(int i);
    void GerarICMSCons(int i);
    // False only for a six-character code other than "ISENTO".
    static bool ValidarCodigoANVISA(const QString& codigo);
    void GerarGTIN(const char* id, const char* tag, const QString& codigo, const char* descricao);
    void GerarDrawback(const char* id, const QString& nDraw);
    void GerarPercentualGLP(const char* id, const char* tag, const Currency& valor, const char* descricao);
    void GerarUFCons(const QString& uf);

    // Item tax frame and ICMS groups.
    void GerarImposto(int i);
    void GerarICMS(int i);

    // Item taxes other than ICMS.
    void GerarIPI(int i);
    void GerarII(int i);
    void GerarPIS(int i);
    void GerarPISST(int i);
    void GerarCOFINS(int i);
    void GerarCOFINSST(int i);
    void GerarISSQN(int i);
    void GerarICMSUFDest(int i);
    void GerarImpostoDevol(int i);
    // A rate: four decimals from layout 3.10 on, two before.
    void CampoAliquota(const char* id, const char* tag, const Currency& valor, const char* descricao);
    // One PIS or COFINS line (the CST's code text, then the amounts), written by its family's layout.
    struct TValoresContribuicao {
        QString CST;
        Currency vBC;
        Currency Aliquota;
        Currency Valor;
        Currency qBCProd;
        Currency vAliqProd;
    };
    void GerarContribuicao(const TLeiauteContribuicao& leiaute, const TValoresContribuicao& valores);
    void GerarContribuicaoST(const TLeiauteContribuicaoST& leiaute, const TValoresContribuicao& valores);

    // Totals, transport, billing, payment and closing groups.
    void GerarTotal();
    void GerarICMSTot();
    void GerarISSQNtot();
    void GerarRetTrib();
    void GerarTransp();
    void GerarTransporta();
    void GerarRetTransp();
    void GerarVeicTransp();
    void GerarReboque();
    void GerarVol();
    void GerarLacres(int i);
    void GerarCobr();
    void GerarFat();
    void GerarDup();
    void GerarPag();
    void GerarInfAdic();
    void GerarObsCont();
    void GerarObsFisco();
    void GerarProcRef();
    void GerarExporta();
    void GerarCompra();
    void GerarCana();
    void GerarForDia();
    void GerarDeduc();
    void GerarInfRespTec();

    TGerador FGerador;
    TNFe& FNFe;
    TNFeWOpcoes FOpcoes;
    // Set by GerarXml: layout 3.10 or later writes rates with four decimals.
    bool FUsar_tcDe4 = false;
    // Set by GerarXml: the layout version text, such as "4.00".
    QString FVersao;
    // Set by GerarXml: the 44-digit access key.
    QString FChaveNFe;
    int FIdCSRT = 0;
    QString FCSRT;
};
