#pragma once

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EventosDFe.h"
#include "nfe/document/Leitor.h"
#include "nfe/document/NFeLista.h"
#include "platform/core/Currency.h"

#include <QDateTime>

// Summary of an invoice (resNFe), also filled from a whole processed invoice.
struct TresDFe {
    QString chDFe, CNPJCPF, xNome, IE;
    QDateTime dhEmi;
    TdfTipoNFe tpNF = tnEntrada;
    Currency vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitDFe = snAutorizado;
};

// Summary of an event (resEvento).
struct TresEvento {
    int cOrgao = 0;
    QString CNPJCPF, chDFe;
    QDateTime dhEvento;
    TdfTpEvento tpEvento = teNaoMapeado;
    qint8 nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

struct TDetEventoCTe {
    QString chCTe;
    TcteModal modal = mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

struct TDetEventoEmit {
    QString CNPJ, IE, xNome;
};

struct TitensAverbadosCollectionItem {
    QDateTime dhEmbarque, dhAverbacao;
    QString nDue;
    int nItem = 0, nItemDue = 0, qItem = 0, motAlteracao = 0;
};

struct TprocEvento_DetEvento {
    QString versao, descEvento, nProt, xJust, xCorrecao;
    int tpAutor = 0;
    QString verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit;
    TNFeLista<TitensAverbadosCollectionItem> itensAverbados;
};

struct TprocEvento_RetInfEvento {
    QString Id;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cOrgao = 0, cStat = 0;
    QString xMotivo, chDFe;
    TdfTpEvento tpEvento = teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest, emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
};

// A whole processed event (procEventoNFe).
struct TprocEvento {
    QString Id;
    int cOrgao = 0;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString CNPJ, chDFe;
    QDateTime dhEvento;
    TdfTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

// One distributed document: its NSU and kind, the packed text, what was read from it, and the document
// itself with its XML declaration.
struct TdocZipCollectionItem {
    QString NSU;
    TSchemaDFe schema = schresNFe;
    QString InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QString XML;
    QString NomeArq;
};

using TdocZipCollection = TNFeLista<TdocZipCollectionItem>;

// Answer of the DFe distribution (retDistDFeInt) for one document family ("NFe"): each docZip is
// unpacked (at most Compactacao::LimitePadrao bytes) and read.
class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(const QString& tpDFe = QStringLiteral("NFe"));

    TLeitor Leitor;
    QString versao;
    TdfTipoAmbiente tpAmb = taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    QString ultNSU, maxNSU;
    TdocZipCollection docZip;
    QByteArray XML;

    // False when the answer has no retDistDFeInt; a document that cannot be read raises.
    bool LerXml();
    bool LerXMLFromFile(const QString& caminhoArquivo);

private:
    void LerDocumento(TdocZipCollectionItem& item, const QString& documento) const;
    void LerResumoNFe(TLeitor& leitor, TdocZipCollectionItem& item) const;
    void LerResumoEvento(TLeitor& leitor, TdocZipCollectionItem& item) const;
    void LerDocumentoProcessado(TLeitor& leitor, TdocZipCollectionItem& item) const;
    void LerEventoProcessado(TLeitor& leitor, TdocZipCollectionItem& item) const;

    QString FtpDFe;
};
