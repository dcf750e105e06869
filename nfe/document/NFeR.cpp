#include "nfe/document/NFeR.h"

#include "nfe/document/NFe.h"
#include "nfe/document/VzDFeException.h"
#include "platform/core/Excecoes.h"

#include <algorithm>
#include <cmath>

namespace {

// A number the document cannot do without: empty or anything but an integer is a conversion error.
int InteiroEstrito(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) throw EVeloraErro(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    return valor;
}

bool TemDigito(const QString& texto) {
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The text with the CR LF pairs inside the contents of the product lines removed, as those lines have
// always been read (an infAdProd written over several lines becomes one); empty when there are none.
QString SemQuebrasNasLinhas(const QString& texto) {
    const qsizetype inicio = texto.indexOf(u"<det ");
    if (inicio < 0) return {};
    const qsizetype fim = texto.indexOf(u"<total", inicio);
    const qsizetype primeira = texto.indexOf(u"\r\n", inicio);
    if (fim < 0 || primeira < 0 || primeira >= fim) return {};
    QString resultado;
    resultado.reserve(texto.size());
    resultado += QStringView(texto).left(inicio);
    // Only between tags: a line break that separates two attributes must stay.
    bool dentroDaTag = false;
    for (qsizetype i = inicio; i < fim; ++i) {
        const QChar c = texto[i];
        if (c == u'<')
            dentroDaTag = true;
        else if (c == u'>')
            dentroDaTag = false;
        else if (!dentroDaTag && c == u'\r' && i + 1 < fim && texto[i + 1] == u'\n') {
            ++i;
            continue;
        }
        resultado += c;
    }
    resultado += QStringView(texto).mid(fim);
    return resultado;
}

} // namespace

TNFeR::TNFeR(TNFe& AOwner) : FNFe(AOwner) {}

double TNFeR::Versao() const {
    return FNFe.infNFe.GetVersao();
}

bool TNFeR::Extrai(int Nivel, const char* Tag, int Item) {
    return !FLeitor.rExtrai(Nivel, QString::fromLatin1(Tag), {}, Item).isEmpty();
}

QString TNFeR::Texto(const char* Tag) {
    return FLeitor.rCampo(tcStr, QString::fromLatin1(Tag)).AsString();
}

QString TNFeR::Esp(const char* Tag) {
    return FLeitor.rCampo(tcEsp, QString::fromLatin1(Tag)).AsString();
}

int TNFeR::Inteiro(const char* Tag) {
    return FLeitor.rCampo(tcInt, QString::fromLatin1(Tag)).AsInteger();
}

Currency TNFeR::Valor(const char* Tag) {
    return FLeitor.rCampo(tcDe4, QString::fromLatin1(Tag)).AsCurrency();
}

double TNFeR::Real(const char* Tag) {
    return FLeitor.rCampo(tcDe10, QString::fromLatin1(Tag)).AsFloat();
}

QDateTime TNFeR::Data(const char* Tag) {
    return NFeRDataHora(FLeitor.rCampo(tcDat, QString::fromLatin1(Tag)));
}

QDateTime TNFeR::DataHora(const char* Tag) {
    return NFeRDataHora(FLeitor.rCampo(tcDatHor, QString::fromLatin1(Tag)));
}

QDateTime TNFeR::Hora(const char* Tag) {
    return NFeRDataHora(FLeitor.rCampo(tcHor, QString::fromLatin1(Tag)));
}

QString TNFeR::CNPJCPF() {
    return FLeitor.rCampoCNPJCPF();
}

// An enumeration from its code; a code outside the table gives the converter's answer, never an error.
template <typename E> E TNFeR::Codigo(E (*Conversor)(bool&, const QString&), const char* Tag) {
    bool ok = false;
    return Conversor(ok, Texto(Tag));
}

// An enumeration whose code is read as a number first, so that "01" and "1" are the same code.
template <typename E> E TNFeR::CodigoNumerico(E (*Conversor)(bool&, const QString&), const char* Tag) {
    bool ok = false;
    return Conversor(ok, FLeitor.rCampo(tcInt, QString::fromLatin1(Tag)).AsString());
}

bool TNFeR::LerXml() {
    FLeitor.SetGrupo(FLeitor.Arquivo());
    FNFe.infNFe.ID = FLeitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infNFe")).AsString();
    if (!TemDigito(FNFe.infNFe.ID)) throw EVzDFeException(QStringLiteral("Não encontrei o atributo: Id"));
    QString versao = FLeitor.rAtributo(QStringLiteral("versao="), QStringLiteral("infNFe")).AsString();
    bool ok = false;
    const double numero = versao.replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(numero))
        throw EVzDFeException(QStringLiteral("Não encontrei o atributo: versao"));
    FNFe.infNFe.SetVersao(numero);

    LerIde();
    LerEmit();
    LerAvulsa();
    LerDest();
    LerLocal(QStringLiteral("retirada"), FNFe.Retirada);
    LerLocal(QStringLiteral("entrega"), FNFe.Entrega);
    LerAutXML();
    LerDet();
    LerTotal();
    LerTransp();
    LerCobr();
    LerPag();
    LerInfAdic();
    LerExporta();
    LerCompra();
    LerCana();
    LerInfRespTec();
    LerInfNFeSupl();
    LerAssinaturaEProtocolo();
    return true;
}

void TNFeR::LerIde() {
    if (!Extrai(1, "ide")) return;
    TIde& ide = FNFe.Ide;
    ide.cUF = Inteiro("cUF");
    ide.cNF = Inteiro("cNF");
    // A key without its numeric code is told apart from a code of zero.
    if (ide.cNF == 0) ide.cNF = -2;
    ide.natOp = Texto("natOp");
    ide.indPag = Codigo(StrToIndicadorPagamento, "indPag");
    ide.modelo = Inteiro("mod");
    ide.serie = Inteiro("serie");
    ide.nNF = Inteiro("nNF");
    if (Versao() < 3) {
        ide.dEmi = Data("dEmi");
        ide.dSaiEnt = Data("dSaiEnt");
        ide.hSaiEnt = Hora("hSaiEnt");
    } else {
        ide.dEmi = DataHora("dhEmi");
        ide.dSaiEnt = DataHora("dhSaiEnt");
    }
    ide.tpNF = Codigo(StrTotpNF, "tpNF");
    if (Versao() >= 3) ide.idDest = Codigo(StrToDestinoOperacao, "idDest");
    ide.cMunFG = Inteiro("cMunFG");
    ide.tpImp = Codigo(StrToTipoImpressao, "tpImp");
    ide.tpEmis = Codigo(StrToTipoEmissao, "tpEmis");
    ide.cDV = Inteiro("cDV");
    ide.tpAmb = Codigo(StrToTipoAmbiente, "tpAmb");
    ide.finNFe = Codigo(StrToFinalidadeNFe, "finNFe");
    if (Versao() >= 3) {
        ide.indFinal = Codigo(StrToConsumidorFinal, "indFinal");
        ide.indPres = Codigo(StrToPresencaComprador, "indPres");
    }
    ide.procEmi = Codigo(StrToProcessoEmissao, "procEmi");
    ide.verProc = Texto("verProc");
    ide.dhCont = DataHora("dhCont");
    ide.xJust = Texto("xJust");
    LerNFref();
}

// The fields of refNF, refNFP and refECF are read from the whole NFref, so mod, cUF, serie and nNF come
// from the first such element of it.
void TNFeR::LerNFref() {
    TNFrefCollection& lista = FNFe.Ide.NFref;
    lista.Clear();
    for (int item = 1; Extrai(2, "NFref", item); ++item) {
        TNFrefCollectionItem& ref = lista.New();
        ref.refNFe = Esp("refNFe");
        if (!Esp("refNF").trimmed().isEmpty()) {
            ref.RefNF.cUF = Inteiro("cUF");
            ref.RefNF.AAMM = Esp("AAMM");
            ref.RefNF.CNPJ = Esp("CNPJ");
            ref.RefNF.modelo = Inteiro("mod");
            ref.RefNF.serie = Inteiro("serie");
            ref.RefNF.nNF = Inteiro("nNF");
        }
        if (!Esp("refNFP").trimmed().isEmpty()) {
            ref.RefNFP.cUF = Inteiro("cUF");
            ref.RefNFP.AAMM = Esp("AAMM");
            ref.RefNFP.CNPJCPF = CNPJCPF();
            ref.RefNFP.IE = Esp("IE");
            ref.RefNFP.modelo = QString::number(Inteiro("mod"));
            ref.RefNFP.serie = Inteiro("serie");
            ref.RefNFP.nNF = Inteiro("nNF");
        }
        ref.refCTe = Esp("refCTe");
        ref.RefECF.modelo = Codigo(StrToECFModRef, "mod");
        ref.RefECF.nECF = Texto("nECF");
        ref.RefECF.nCOO = Texto("nCOO");
    }
}

void TNFeR::LerEndereco(TEndereco& Endereco, bool PaisPadrao) {
    Endereco.xLgr = Texto("xLgr");
    Endereco.nro = Texto("nro");
    Endereco.xCpl = Texto("xCpl");
    Endereco.xBairro = Texto("xBairro");
    Endereco.cMun = Inteiro("cMun");
    Endereco.xMun = Texto("xMun");
    Endereco.UF = Texto("UF");
    Endereco.CEP = Inteiro("CEP");
    Endereco.cPais = Inteiro("cPais");
    Endereco.xPais = Texto("xPais");
    Endereco.fone = Texto("fone");
    // The parties' addresses are in Brazil unless they say otherwise.
    if (PaisPadrao && Endereco.cPais == 0) Endereco.cPais = 1058;
    if (PaisPadrao && Endereco.xPais.isEmpty()) Endereco.xPais = QStringLiteral("BRASIL");
}

void TNFeR::LerEmit() {
    if (!Extrai(1, "emit")) return;
    TEmit& emitente = FNFe.Emit;
    emitente.CNPJCPF = CNPJCPF();
    emitente.xNome = Texto("xNome");
    emitente.xFant = Texto("xFant");
    emitente.IE = Texto("IE");
    emitente.IEST = Texto("IEST");
    emitente.IM = Texto("IM");
    emitente.CNAE = Texto("CNAE");
    emitente.CRT = Codigo(StrToCRT, "CRT");
    if (Extrai(2, "enderEmit")) LerEndereco(emitente.EnderEmit, true);
}

void TNFeR::LerAvulsa() {
    if (!Extrai(1, "avulsa")) return;
    TAvulsa& avulsa = FNFe.Avulsa;
    avulsa.CNPJ = Texto("CNPJ");
    avulsa.xOrgao = Texto("xOrgao");
    avulsa.matr = Texto("matr");
    avulsa.xAgente = Texto("xAgente");
    avulsa.fone = Texto("fone");
    avulsa.UF = Texto("UF");
    avulsa.nDAR = Texto("nDAR");
    avulsa.dEmi = Data("dEmi");
    avulsa.vDAR = Valor("vDAR");
    avulsa.repEmi = Texto("repEmi");
    avulsa.dPag = Data("dPag");
}

void TNFeR::LerDest() {
    TDest& dest = FNFe.Dest;
    // A consumer invoice may have no addressee, who is then no taxpayer.
    if (!Extrai(1, "dest")) {
        dest.indIEDest = inNaoContribuinte;
        return;
    }
    dest.CNPJCPF = CNPJCPF();
    if (Versao() >= 3) dest.idEstrangeiro = Texto("idEstrangeiro");
    dest.xNome = Texto("xNome");
    if (Versao() >= 3) dest.indIEDest = Codigo(StrToindIEDest, "indIEDest");
    dest.IE = Texto("IE");
    dest.ISUF = Texto("ISUF");
    if (Versao() >= 3) dest.IM = Texto("IM");
    dest.Email = Texto("email");
    if (Extrai(2, "enderDest")) LerEndereco(dest.EnderDest, true);
}

void TNFeR::LerLocal(const QString& Tag, TRetirada& Local) {
    if (FLeitor.rExtrai(1, Tag).isEmpty()) return;
    Local.CNPJCPF = CNPJCPF();
    Local.xNome = Texto("xNome");
    LerEndereco(Local, false);
    Local.Email = Texto("email");
    Local.IE = Texto("IE");
}

void TNFeR::LerAutXML() {
    FNFe.autXML.Clear();
    for (int item = 1; Extrai(1, "autXML", item); ++item)
        FNFe.autXML.New().CNPJCPF = CNPJCPF();
}

// The lines are read only when the totals follow them; each keeps its place in the document as its number.
void TNFeR::LerDet() {
    FNFe.Det.Clear();
    if (!Extrai(1, "total")) return;
    const QString documento = FLeitor.Arquivo();
    const QString semQuebras = SemQuebrasNasLinhas(documento);
    if (!semQuebras.isEmpty()) FLeitor.SetArquivo(semQuebras);
    // The whole document again, also when a line fails.
    struct TRestaura {
        TLeitor& Leitor;
        const QString& Documento;
        bool Trocado;
        ~TRestaura() {
            if (Trocado) Leitor.SetArquivo(Documento);
        }
    } restaura{FLeitor, documento, !semQuebras.isEmpty()};

    for (int item = 1; Extrai(1, "det", item); ++item) {
        // nItem only finds the line in the document; it still has to be a number.
        InteiroEstrito(FLeitor.rAtributo(QStringLiteral("nItem")).AsString());
        TDetCollectionItem& linha = FNFe.Det.New();
        linha.Prod.nItem = item;
        LerLinha(linha);
    }
}

void TNFeR::LerLinha(TDetCollectionItem& Linha) {
    Linha.infAdProd = Texto("infAdProd");
    LerProd(Linha);
    LerImposto(Linha);
    if (Extrai(2, "impostoDevol")) {
        Linha.pDevol = Valor("pDevol");
        if (Extrai(3, "IPI")) Linha.vIPIDevol = Valor("vIPIDevol");
    }
}

void TNFeR::LerProd(TDetCollectionItem& Linha) {
    if (!Extrai(2, "prod")) return;
    TProd& prod = Linha.Prod;
    prod.cProd = Texto("cProd");
    prod.cEAN = Texto("cEAN");
    prod.xProd = Texto("xProd");
    prod.NCM = Texto("NCM");
    prod.CEST = Texto("CEST");
    if (Versao() >= 4) {
        prod.indEscala = Codigo(StrToIndEscala, "indEscala");
        prod.CNPJFab = Texto("CNPJFab");
        prod.cBenef = Texto("cBenef");
    }
    prod.EXTIPI = Texto("EXTIPI");
    prod.CFOP = Esp("CFOP");
    prod.uCom = Texto("uCom");
    prod.qCom = Valor("qCom");
    prod.vUnCom = Real("vUnCom");
    prod.vProd = Valor("vProd");
    prod.cEANTrib = Texto("cEANTrib");
    prod.uTrib = Texto("uTrib");
    prod.qTrib = Valor("qTrib");
    prod.vUnTrib = Real("vUnTrib");
    prod.vFrete = Valor("vFrete");
    prod.vSeg = Valor("vSeg");
    prod.vDesc = Valor("vDesc");
    prod.vOutro = Valor("vOutro");
    bool ok = false;
    prod.IndTot = StrToIndicadorTotal(ok, FLeitor.rCampo(tcDe2, QStringLiteral("indTot")).AsString());
    prod.xPed = Texto("xPed");
    prod.nItemPed = Texto("nItemPed");
    prod.nRECOPI = Texto("nRECOPI");
    prod.nFCI = Texto("nFCI");

    prod.NVE.Clear();
    for (int item = 1; Extrai(3, "NVE", item); ++item)
        prod.NVE.New().NVE = Texto("NVE");

    prod.DI.Clear();
    for (int item = 1; Extrai(3, "DI", item); ++item) {
        TDICollectionItem& di = prod.DI.New();
        di.nDi = Texto("nDI");
        di.dDi = Data("dDI");
        di.xLocDesemb = Texto("xLocDesemb");
        di.UFDesemb = Texto("UFDesemb");
        di.dDesemb = Data("dDesemb");
        di.tpViaTransp = CodigoNumerico(StrToTipoViaTransp, "tpViaTransp");
        di.vAFRMM = Valor("vAFRMM");
        di.tpIntermedio = CodigoNumerico(StrToTipoIntermedio, "tpIntermedio");
        di.CNPJ = CNPJCPF();
        di.UFTerceiro = Texto("UFTerceiro");
        di.cExportador = Texto("cExportador");
        di.adi.Clear();
        for (int adicao = 1; Extrai(4, "adi", adicao); ++adicao) {
            TAdiCollectionItem& adi = di.adi.New();
            adi.nAdicao = Inteiro("nAdicao");
            adi.nSeqAdi = Inteiro("nSeqAdic");
            adi.cFabricante = Texto("cFabricante");
            adi.vDescDI = Valor("vDescDI");
            adi.nDraw = Texto("nDraw");
        }
    }

    prod.detExport.Clear();
    for (int item = 1; Extrai(3, "detExport", item); ++item) {
        TdetExportCollectionItem& exportacao = prod.detExport.New();
        exportacao.nDraw = Texto("nDraw");
        // Without exportInd the group is empty and so are these.
        Extrai(4, "exportInd");
        exportacao.nRE = Texto("nRE");
        exportacao.chNFe = Texto("chNFe");
        exportacao.qExport = Valor("qExport");
    }

    prod.rastro.Clear();
    for (int item = 1; Extrai(3, "rastro", item); ++item) {
        TRastroCollectionItem& rastro = prod.rastro.New();
        rastro.nLote = Texto("nLote");
        rastro.qLote = Valor("qLote");
        rastro.dFab = Data("dFab");
        rastro.dVal = Data("dVal");
        rastro.cAgreg = Texto("cAgreg");
    }

    if (Extrai(3, "veicProd")) {
        TveicProd& veiculo = prod.veicProd;
        veiculo.tpOP = Codigo(StrToTipoOperacao, "tpOp");
        veiculo.chassi = Texto("chassi");
        veiculo.cCor = Texto("cCor");
        veiculo.xCor = Texto("xCor");
        veiculo.pot = Texto("pot");
        veiculo.Cilin = Texto("cilin");
        veiculo.pesoL = Texto("pesoL");
        veiculo.pesoB = Texto("pesoB");
        veiculo.nSerie = Texto("nSerie");
        veiculo.tpComb = Texto("tpComb");
        veiculo.nMotor = Texto("nMotor");
        veiculo.CMT = Texto("CMT");
        veiculo.dist = Texto("dist");
        veiculo.anoMod = Inteiro("anoMod");
        veiculo.anoFab = Inteiro("anoFab");
        veiculo.tpPint = Texto("tpPint");
        veiculo.tpVeic = Inteiro("tpVeic");
        veiculo.espVeic = Inteiro("espVeic");
        veiculo.VIN = Texto("VIN");
        veiculo.condVeic = Codigo(StrToCondicaoVeiculo, "condVeic");
        veiculo.cMod = Texto("cMod");
        veiculo.cCorDENATRAN = Texto("cCorDENATRAN");
        veiculo.lota = Inteiro("lota");
        veiculo.tpRest = Inteiro("tpRest");
    }

    prod.med.Clear();
    for (int item = 1; Extrai(3, "med", item); ++item) {
        TmedCollectionItem& med = prod.med.New();
        med.cProdANVISA = Texto("cProdANVISA");
        med.xMotivoIsencao = Texto("xMotivoIsencao");
        med.nLote = Texto("nLote");
        med.qLote = Valor("qLote");
        med.dFab = Data("dFab");
        med.dVal = Data("dVal");
        med.vPMC = Valor("vPMC");
    }

    prod.arma.Clear();
    for (int item = 1; Extrai(3, "arma", item); ++item) {
        TarmaCollectionItem& arma = prod.arma.New();
        arma.tpArma = Codigo(StrToTipoArma, "tpArma");
        arma.nSerie = Texto("nSerie");
        arma.nCano = Texto("nCano");
        arma.descr = Texto("descr");
    }

    LerCombustivel(Linha);
}

void TNFeR::LerCombustivel(TDetCollectionItem& Linha) {
    if (!Extrai(3, "comb")) return;
    TComb& comb = Linha.Prod.comb;
    comb.cProdANP = Inteiro("cProdANP");
    comb.pMixGN = Valor("pMixGN");
    comb.descANP = Texto("descANP");
    comb.pGLP = Valor("pGLP");
    comb.pGNn = Valor("pGNn");
    comb.pGNi = Valor("pGNi");
    comb.vPart = Valor("vPart");
    comb.CODIF = Esp("CODIF");
    comb.qTemp = Valor("qTemp");
    comb.UFcons = Texto("UFCons");
    comb.ICMSCons.UFcons = comb.UFcons;
    if (Extrai(4, "CIDE")) {
        comb.CIDE.qBCProd = Valor("qBCProd");
        comb.CIDE.vAliqProd = Valor("vAliqProd");
        comb.CIDE.vCIDE = Valor("vCIDE");
    }
    if (Extrai(4, "encerrante")) {
        comb.encerrante.nBico = Inteiro("nBico");
        comb.encerrante.nBomba = Inteiro("nBomba");
        comb.encerrante.nTanque = Inteiro("nTanque");
        comb.encerrante.vEncIni = Valor("vEncIni");
        comb.encerrante.vEncFin = Valor("vEncFin");
    }
    if (Extrai(4, "ICMSComb")) {
        comb.ICMS.vBCICMS = Valor("vBCICMS");
        comb.ICMS.vICMS = Valor("vICMS");
        comb.ICMS.vBCICMSST = Valor("vBCICMSST");
        comb.ICMS.vICMSST = Valor("vICMSST");
    }
    if (Extrai(4, "ICMSInter")) {
        comb.ICMSInter.vBCICMSSTDest = Valor("vBCICMSSTDest");
        comb.ICMSInter.vICMSSTDest = Valor("vICMSSTDest");
    }
    if (Extrai(4, "ICMSCons")) {
        comb.ICMSCons.vBCICMSSTCons = Valor("vBCICMSSTCons");
        comb.ICMSCons.vICMSSTCons = Valor("vICMSSTCons");
        comb.ICMSCons.UFcons = Texto("UFCons");
    }
}

void TNFeR::LerImposto(TDetCollectionItem& Linha) {
    TImposto& imposto = Linha.Imposto;
    const bool achado = Extrai(2, "imposto");
    imposto.vTotTrib = Valor("vTotTrib");
    if (!achado) return;

    LerICMS(Linha);

    if (Extrai(3, "ICMSUFDest")) {
        TICMSUFDest& uf = imposto.ICMSUFDest;
        uf.vBCUFDest = Valor("vBCUFDest");
        uf.vBCFCPUFDest = Valor("vBCFCPUFDest");
        uf.pFCPUFDest = Valor("pFCPUFDest");
        uf.pICMSUFDest = Valor("pICMSUFDest");
        uf.pICMSInter = Valor("pICMSInter");
        uf.pICMSInterPart = Valor("pICMSInterPart");
        uf.vFCPUFDest = Valor("vFCPUFDest");
        uf.vICMSUFDest = Valor("vICMSUFDest");
        uf.vICMSUFRemet = Valor("vICMSUFRemet");
    }

    if (Extrai(3, "IPI")) {
        TIPI& ipi = imposto.IPI;
        ipi.clEnq = Texto("clEnq");
        ipi.CNPJProd = Texto("CNPJProd");
        ipi.cSelo = Texto("cSelo");
        ipi.qSelo = Inteiro("qSelo");
        ipi.cEnq = Texto("cEnq");
        // An IPI group without its situation group is taken as not taxed, by the direction of the invoice.
        ipi.CST = FNFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        if (Extrai(3, "IPITrib")) {
            ipi.CST = Codigo(StrToCSTIPI, "CST");
            ipi.vBC = Valor("vBC");
            ipi.qUnid = Valor("qUnid");
            ipi.vUnid = Valor("vUnid");
            ipi.pIPI = Valor("pIPI");
            ipi.vIPI = Valor("vIPI");
        }
        if (Extrai(3, "IPINT")) ipi.CST = Codigo(StrToCSTIPI, "CST");
    }

    if (Extrai(3, "II")) {
        imposto.II.vBc = Valor("vBC");
        imposto.II.vDespAdu = Valor("vDespAdu");
        imposto.II.vII = Valor("vII");
        imposto.II.vIOF = Valor("vIOF");
    }

    if (Extrai(3, "PIS")) {
        TPIS& pis = imposto.PIS;
        pis.CST = Codigo(StrToCSTPIS, "CST");
        pis.vBC = Valor("vBC");
        pis.pPIS = Valor("pPIS");
        pis.vPIS = Valor("vPIS");
        pis.qBCProd = Valor("qBCProd");
        pis.vAliqProd = Valor("vAliqProd");
    }

    if (Extrai(3, "PISST")) {
        TPISST& pisST = imposto.PISST;
        pisST.vBc = Valor("vBC");
        pisST.pPis = Valor("pPIS");
        pisST.qBCProd = Valor("qBCProd");
        pisST.vAliqProd = Valor("vAliqProd");
        pisST.vPIS = Valor("vPIS");
    }

    if (Extrai(3, "COFINS")) {
        TCOFINS& cofins = imposto.COFINS;
        cofins.CST = Codigo(StrToCSTCOFINS, "CST");
        cofins.vBC = Valor("vBC");
        cofins.pCOFINS = Valor("pCOFINS");
        cofins.qBCProd = Valor("qBCProd");
        cofins.vAliqProd = Valor("vAliqProd");
        cofins.vCOFINS = Valor("vCOFINS");
    }

    if (Extrai(3, "COFINSST")) {
        TCOFINSST& cofinsST = imposto.COFINSST;
        cofinsST.vBC = Valor("vBC");
        cofinsST.pCOFINS = Valor("pCOFINS");
        cofinsST.qBCProd = Valor("qBCProd");
        cofinsST.vAliqProd = Valor("vAliqProd");
        cofinsST.vCOFINS = Valor("vCOFINS");
    }

    if (Extrai(3, "ISSQN")) {
        TISSQN& issqn = imposto.ISSQN;
        issqn.vBC = Valor("vBC");
        issqn.vAliq = Valor("vAliq");
        issqn.vISSQN = Valor("vISSQN");
        issqn.cMunFG = Inteiro("cMunFG");
        issqn.cListServ = Texto("cListServ");
        issqn.cSitTrib = Codigo(StrToISSQNcSitTrib, "cSitTrib");
        issqn.vDeducao = Valor("vDeducao");
        issqn.vOutro = Valor("vOutro");
        issqn.vDescIncond = Valor("vDescIncond");
        issqn.vDescCond = Valor("vDescCond");
        issqn.vISSRet = Valor("vISSRet");
        issqn.indISS = Codigo(StrToindISS, "indISS");
        issqn.cServico = Texto("cServico");
        issqn.cMun = Inteiro("cMun");
        issqn.cPais = Inteiro("cPais");
        issqn.nProcesso = Texto("nProcesso");
        issqn.indIncentivo = Codigo(StrToindIncentivo, "indIncentivo");
    }
}

// One model group for every ICMS situation: each field comes from the first element of its name,
// whichever situation group holds it.
void TNFeR::LerICMS(TDetCollectionItem& Linha) {
    if (!Extrai(3, "ICMS")) return;
    TICMS& icms = Linha.Imposto.ICMS;
    icms.orig = Codigo(StrToOrigemMercadoria, "orig");
    icms.CST = Codigo(StrToCSTICMS, "CST");
    icms.CSOSN = CodigoNumerico(StrToCSOSNIcms, "CSOSN");
    icms.modBC = Codigo(StrToDeterminacaoBaseIcms, "modBC");
    icms.pRedBC = Valor("pRedBC");
    icms.vBC = Valor("vBC");
    icms.pICMS = Valor("pICMS");
    icms.vICMSOp = Valor("vICMSOp");
    icms.pDif = Valor("pDif");
    icms.vICMSDif = Valor("vICMSDif");
    icms.vICMS = Valor("vICMS");
    icms.vBCFCP = Valor("vBCFCP");
    icms.pFCP = Valor("pFCP");
    icms.vFCP = Valor("vFCP");
    icms.modBCST = Codigo(StrToDeterminacaoBaseIcmsST, "modBCST");
    icms.pMVAST = Valor("pMVAST");
    icms.pRedBCST = Valor("pRedBCST");
    icms.vBCST = Valor("vBCST");
    icms.pICMSST = Valor("pICMSST");
    icms.vICMSST = Valor("vICMSST");
    icms.vBCFCPST = Valor("vBCFCPST");
    icms.pFCPST = Valor("pFCPST");
    icms.vFCPST = Valor("vFCPST");
    icms.UFST = Texto("UFST");
    icms.pBCOp = Valor("pBCOp");
    icms.vBCSTRet = Valor("vBCSTRet");
    icms.vICMSSTRet = Valor("vICMSSTRet");
    icms.vICMSDeson = Valor("vICMSDeson");
    icms.vBCFCPSTRet = Valor("vBCFCPSTRet");
    icms.pFCPSTRet = Valor("pFCPSTRet");
    icms.vFCPSTRet = Valor("vFCPSTRet");
    icms.pST = Valor("pST");
    icms.motDesICMS = Codigo(StrToMotivoDesoneracaoICMS, "motDesICMS");
    icms.pCredSN = Valor("pCredSN");
    icms.vCredICMSSN = Valor("vCredICMSSN");
    icms.vBCSTDest = Valor("vBCSTDest");
    icms.vICMSSTDest = Valor("vICMSSTDest");
    icms.pRedBCEfet = Valor("pRedBCEfet");
    icms.vBCEfet = Valor("vBCEfet");
    icms.pICMSEfet = Valor("pICMSEfet");
    icms.vICMSEfet = Valor("vICMSEfet");
    icms.vICMSSubstituto = Valor("vICMSSubstituto");
    // The partition and repass groups share their CST codes with the plain ones.
    if (Extrai(4, "ICMSPart")) {
        if (icms.CST == cst10)
            icms.CST = cstPart10;
        else if (icms.CST == cst90)
            icms.CST = cstPart90;
    } else if (Extrai(4, "ICMSST")) {
        if (icms.CST == cst41)
            icms.CST = cstRep41;
        else if (icms.CST == cst60)
            icms.CST = cstRep60;
    }
}

void TNFeR::LerTotal() {
    if (!Extrai(1, "total")) return;
    TTotal& total = FNFe.Total;
    if (Extrai(2, "ICMSTot")) {
        TICMSTot& icms = total.ICMSTot;
        icms.vBC = Valor("vBC");
        icms.vICMS = Valor("vICMS");
        icms.vICMSDeson = Valor("vICMSDeson");
        icms.vFCPUFDest = Valor("vFCPUFDest");
        icms.vICMSUFDest = Valor("vICMSUFDest");
        icms.vICMSUFRemet = Valor("vICMSUFRemet");
        icms.vFCP = Valor("vFCP");
        icms.vBCST = Valor("vBCST");
        icms.vST = Valor("vST");
        icms.vFCPST = Valor("vFCPST");
        icms.vFCPSTRet = Valor("vFCPSTRet");
        icms.vProd = Valor("vProd");
        icms.vFrete = Valor("vFrete");
        icms.vSeg = Valor("vSeg");
        icms.vDesc = Valor("vDesc");
        icms.vII = Valor("vII");
        icms.vIPI = Valor("vIPI");
        icms.vIPIDevol = Valor("vIPIDevol");
        icms.vPIS = Valor("vPIS");
        icms.vCOFINS = Valor("vCOFINS");
        icms.vOutro = Valor("vOutro");
        icms.vNF = Valor("vNF");
        icms.vTotTrib = Valor("vTotTrib");
    }
    if (Extrai(2, "ISSQNtot")) {
        TISSQNtot& issqn = total.ISSQNtot;
        issqn.vServ = Valor("vServ");
        issqn.vBC = Valor("vBC");
        issqn.vISS = Valor("vISS");
        issqn.vPIS = Valor("vPIS");
        issqn.vCOFINS = Valor("vCOFINS");
        if (Versao() >= 3) {
            issqn.dCompet = Data("dCompet");
            issqn.vDeducao = Valor("vDeducao");
            issqn.vOutro = Valor("vOutro");
            issqn.vDescIncond = Valor("vDescIncond");
            issqn.vDescCond = Valor("vDescCond");
            issqn.vISSRet = Valor("vISSRet");
            issqn.cRegTrib = Codigo(StrToRegTribISSQN, "cRegTrib");
        }
    }
    if (Extrai(2, "retTrib")) {
        TretTrib& ret = total.retTrib;
        ret.vRetPIS = Valor("vRetPIS");
        ret.vRetCOFINS = Valor("vRetCOFINS");
        ret.vRetCSLL = Valor("vRetCSLL");
        ret.vBCIRRF = Valor("vBCIRRF");
        ret.vIRRF = Valor("vIRRF");
        ret.vBCRetPrev = Valor("vBCRetPrev");
        ret.vRetPrev = Valor("vRetPrev");
    }
}

void TNFeR::LerTransp() {
    if (!Extrai(1, "transp")) return;
    TTransp& transp = FNFe.Transp;
    transp.modFrete = Codigo(StrToModalidadeFrete, "modFrete");
    transp.vagao = Texto("vagao");
    transp.balsa = Texto("balsa");
    if (Extrai(2, "transporta")) {
        transp.Transporta.CNPJCPF = CNPJCPF();
        transp.Transporta.xNome = Texto("xNome");
        transp.Transporta.IE = Texto("IE");
        transp.Transporta.xEnder = Texto("xEnder");
        transp.Transporta.xMun = Texto("xMun");
        transp.Transporta.UF = Texto("UF");
    }
    if (Extrai(2, "retTransp")) {
        TretTransp& ret = transp.retTransp;
        ret.vServ = Valor("vServ");
        ret.vBCRet = Valor("vBCRet");
        ret.pICMSRet = Valor("pICMSRet");
        ret.vICMSRet = Valor("vICMSRet");
        ret.CFOP = Esp("CFOP");
        ret.cMunFG = InteiroEstrito(Texto("cMunFG"));
    }
    if (Extrai(2, "veicTransp")) {
        transp.veicTransp.placa = Texto("placa");
        transp.veicTransp.UF = Texto("UF");
        transp.veicTransp.RNTC = Texto("RNTC");
    }
    transp.Reboque.Clear();
    for (int item = 1; Extrai(2, "reboque", item); ++item) {
        TreboqueCollectionItem& reboque = transp.Reboque.New();
        reboque.placa = Texto("placa");
        reboque.UF = Texto("UF");
        reboque.RNTC = Texto("RNTC");
    }
    transp.Vol.Clear();
    for (int item = 1; Extrai(2, "vol", item); ++item) {
        TVolCollectionItem& vol = transp.Vol.New();
        vol.qVol = Inteiro("qVol");
        vol.esp = Texto("esp");
        vol.marca = Texto("marca");
        vol.nVol = Texto("nVol");
        vol.pesoL = Valor("pesoL");
        vol.pesoB = Valor("pesoB");
        vol.Lacres.Clear();
        for (int lacre = 1; Extrai(3, "lacres", lacre); ++lacre)
            vol.Lacres.New().nLacre = Texto("nLacre");
    }
}

void TNFeR::LerCobr() {
    if (!Extrai(1, "cobr")) return;
    TCobr& cobr = FNFe.Cobr;
    if (Extrai(1, "fat")) {
        cobr.Fat.nFat = Texto("nFat");
        cobr.Fat.vOrig = Valor("vOrig");
        cobr.Fat.vDesc = Valor("vDesc");
        cobr.Fat.vLiq = Valor("vLiq");
    }
    cobr.Dup.Clear();
    for (int item = 1; Extrai(1, "dup", item); ++item) {
        TDupCollectionItem& dup = cobr.Dup.New();
        dup.nDup = Texto("nDup");
        dup.dVenc = Data("dVenc");
        dup.vDup = Valor("vDup");
    }
}

// Layout 2.00 has no payment group; 3.10 repeats pag; 4.00 has one pag with the change and its detPag.
void TNFeR::LerPag() {
    if (Versao() < 3) return;
    TpagCollection& pag = FNFe.pag;
    pag.Clear();
    const char* elemento = "pag";
    if (Versao() >= 4) {
        if (Extrai(1, "pag")) pag.vTroco = Valor("vTroco");
        elemento = "detPag";
    }
    for (int item = 1; Extrai(1, elemento, item); ++item) {
        TpagCollectionItem& pagamento = pag.New();
        pagamento.indPag = Codigo(StrToIndicadorPagamento, "indPag");
        pagamento.tPag = Codigo(StrToFormaPagamento, "tPag");
        pagamento.vPag = Valor("vPag");
        if (Extrai(2, "card")) {
            pagamento.tpIntegra = Codigo(StrTotpIntegra, "tpIntegra");
            pagamento.CNPJ = Texto("CNPJ");
            pagamento.tBand = Codigo(StrToBandeiraCartao, "tBand");
            pagamento.cAut = Texto("cAut");
        }
    }
}

void TNFeR::LerInfAdic() {
    if (!Extrai(1, "infAdic")) return;
    TInfAdic& inf = FNFe.InfAdic;
    inf.infAdFisco = Texto("infAdFisco");
    inf.infCpl = Texto("infCpl");
    const auto lerObservacoes = [this](const char* tag, TNFeLista<TobsContCollectionItem>& lista) {
        lista.Clear();
        for (int item = 1; Extrai(2, tag, item); ++item) {
            TobsContCollectionItem& obs = lista.New();
            obs.xCampo = FLeitor.rAtributo(QStringLiteral("xCampo")).AsString();
            obs.xTexto = Texto("xTexto");
        }
    };
    lerObservacoes("obsCont", inf.obsCont);
    lerObservacoes("obsFisco", inf.obsFisco);
    inf.procRef.Clear();
    for (int item = 1; Extrai(2, "procRef", item); ++item) {
        TprocRefCollectionItem& proc = inf.procRef.New();
        proc.nProc = Texto("nProc");
        proc.indProc = Codigo(StrToIndicadorProcesso, "indProc");
    }
}

void TNFeR::LerExporta() {
    if (!Extrai(1, "exporta")) return;
    TExporta& exporta = FNFe.exporta;
    exporta.UFembarq = Texto("UFEmbarq");
    exporta.xLocEmbarq = Texto("xLocEmbarq");
    exporta.UFSaidaPais = Texto("UFSaidaPais");
    exporta.xLocExporta = Texto("xLocExporta");
    exporta.xLocDespacho = Texto("xLocDespacho");
}

void TNFeR::LerCompra() {
    if (!Extrai(1, "compra")) return;
    FNFe.compra.xNEmp = Texto("xNEmp");
    FNFe.compra.xPed = Texto("xPed");
    FNFe.compra.xCont = Texto("xCont");
}

void TNFeR::LerCana() {
    if (!Extrai(1, "cana")) return;
    TCana& cana = FNFe.cana;
    cana.safra = Texto("safra");
    cana.ref = Texto("ref");
    cana.qTotMes = Real("qTotMes");
    cana.qTotAnt = Real("qTotAnt");
    cana.qTotGer = Real("qTotGer");
    cana.vFor = Valor("vFor");
    cana.vTotDed = Valor("vTotDed");
    cana.vLiqFor = Valor("vLiqFor");
    cana.fordia.Clear();
    for (int item = 1; Extrai(2, "forDia", item); ++item) {
        TForDiaCollectionItem& dia = cana.fordia.New();
        dia.dia = InteiroEstrito(FLeitor.rAtributo(QStringLiteral("dia")).AsString());
        dia.qtde = Real("qtde");
    }
    cana.deduc.Clear();
    for (int item = 1; Extrai(2, "deduc", item); ++item) {
        TDeducCollectionItem& deducao = cana.deduc.New();
        deducao.xDed = Texto("xDed");
        deducao.vDed = Valor("vDed");
    }
}

void TNFeR::LerInfRespTec() {
    if (!Extrai(1, "infRespTec")) return;
    TinfRespTec& resp = FNFe.infRespTec;
    resp.CNPJ = Texto("CNPJ");
    resp.xContato = Texto("xContato");
    resp.email = Texto("email");
    resp.fone = Texto("fone");
    resp.idCSRT = Inteiro("idCSRT");
    resp.hashCSRT = Texto("hashCSRT");
}

void TNFeR::LerInfNFeSupl() {
    if (!Extrai(1, "infNFeSupl")) return;
    QString qrCode = Texto("qrCode");
    const qsizetype inicio = qrCode.indexOf(u"<![CDATA[");
    if (inicio >= 0) qrCode.remove(inicio, 9);
    const qsizetype fim = qrCode.indexOf(u"]]>");
    if (fim >= 0) qrCode.remove(fim, 3);
    FNFe.infNFeSupl.qrCode = qrCode;
    FNFe.infNFeSupl.urlChave = Texto("urlChave");
}

// Where the document's own groups will be filled: once TNFe carries `signature` and `procNFe`, these two
// calls take FNFe.signature and FNFe.procNFe and the reader's holders go.
void TNFeR::LerAssinaturaEProtocolo() {
    LerSignature(FLeitor, signature);
    LerProtNFe(FLeitor, procNFe);
}
