/*
 * Writes the identification group (ide) of an NF-e and the documents it references, field by
 * field, through the shared writer FGerador. It reads FNFe.Ide and the layout version from
 * FNFe.infNFe. GerarIde uses the version to decide which fields and tag names appear and where the
 * NFref groups fall. GerarNFref walks the references and hands each filled kind to its own writer.
 * A field whose value a validator rejects is still written, and the writer also gets an alert
 * naming the field's id, tag and description; GerarUFAnoMes and GerarChaveReferenciada hold the
 * steps that several reference kinds share.
 */
#include "nfe/document/NFeW.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"

namespace {
// Descriptions shared by ide and by the referenced-document groups, so the field text and alerts
// for the same tag read alike in both places.
const QString DescCodigoUF = QStringLiteral("Código do UF (Unidade da Federação)");
const QString DescModelo = QStringLiteral("Modelo");
const QString DescSerie = QStringLiteral("Série do Documento Fiscal");
const QString DescNumero = QStringLiteral("Número do Documento Fiscal");
const QString DescAnoMes = QStringLiteral("Ano e Mês");
} // namespace

void TNFeW::GerarIde() {
    const TIde& ide = FNFe.Ide;
    const double versao = FNFe.infNFe.GetVersao();
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, ide.cUF, DescCodigoUF);
    if (!ValidarCodigoUF(ide.cUF))
        g.wAlerta(QStringLiteral("B02"), QStringLiteral("cUF"), DescCodigoUF, ConteudoInvalido);
    // cNF is not read from Ide but taken back out of the access key in infNFe.ID and zero-padded
    // to eight digits, so it matches the key; a code 1234 becomes "00001234".
    g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1,
             Texto::IntToStrZero(ExtrairCodigoNumericoChave(FNFe.infNFe.ID), 8),
             QStringLiteral("Número da Nota Fiscal Eletrônica"));
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, ide.natOp,
             QStringLiteral("Descrição da Natureza da Operação"));
    if (versao < 4.00)
        g.wCampo(tcStr, QStringLiteral("B05"), QStringLiteral("indPag"), 1, 1, 1,
                 IndicadorPagamentoToStr(ide.indPag), QStringLiteral("Indicador da forma de pagamento"));
    g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, ide.modelo, DescModelo);
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, ide.serie, DescSerie);
    g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, ide.nNF, DescNumero);
    const QString descEmi = QStringLiteral("Data de emissão");
    const QString descSaiEnt = QStringLiteral("Data de saída ou entrada da mercadoria/produto");
    // Before 3.00 the emission and exit dates are plain dates, and the exit time is its own field,
    // written only when there is an exit date.
    if (versao < 3.00) {
        g.wCampo(tcDat, QStringLiteral("B09"), QStringLiteral("dEmi"), 10, 10, 1, ide.dEmi, descEmi);
        g.wCampo(tcDat, QStringLiteral("B10"), QStringLiteral("dSaiEnt"), 10, 10, 0, ide.dSaiEnt, descSaiEnt);
        if (DataPreenchida(ide.dSaiEnt))
            g.wCampo(tcHor, QStringLiteral("B10a"), QStringLiteral("hSaiEnt"), 8, 8, 0,
                     ide.hSaiEnt.time(),
                     QStringLiteral("Hora de saída ou entrada da mercadoria/produto"));
    } else {
        g.wCampo(tcStr, QStringLiteral("B09"), QStringLiteral("dhEmi"), 25, 25, 1, DataHoraComFuso(ide.dEmi),
                 descEmi);
        // From 3.00 dhSaiEnt is written only for model 55 and only when there is an exit date; for
        // model 65 it never appears here.
        if (ide.modelo == 55 && DataPreenchida(ide.dSaiEnt))
            g.wCampo(tcStr, QStringLiteral("B10"), QStringLiteral("dhSaiEnt"), 25, 25, 0,
                     DataHoraComFuso(ide.dSaiEnt), descSaiEnt);
    }
    g.wCampo(tcStr, QStringLiteral("B11"), QStringLiteral("tpNF"), 1, 1, 1, tpNFToStr(ide.tpNF),
             QStringLiteral("Tipo do Documento Fiscal"));
    if (versao >= 3.00)
        g.wCampo(tcStr, QStringLiteral("B11a"), QStringLiteral("idDest"), 1, 1, 1,
                 DestinoOperacaoToStr(ide.idDest), QStringLiteral("Destino da Operação"));
    const QString descMunFG = QStringLiteral("Código do Município FG");
    g.wCampo(tcInt, QStringLiteral("B12"), QStringLiteral("cMunFG"), 7, 7, 1, ide.cMunFG, descMunFG);
    if (!ValidarCodigoMunicipio(ide.cMunFG))
        g.wAlerta(QStringLiteral("B12"), QStringLiteral("cMunFG"), descMunFG, ConteudoInvalido);
    // In the old layouts the reference groups sit right after cMunFG, and from 3.00 they sit at
    // the end of ide. Hence there are two calls, each guarded by the version so that only one of
    // them runs.
    if (versao < 3.00) GerarNFref();
    g.wCampo(tcStr, QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1, TipoImpressaoToStr(ide.tpImp),
             QStringLiteral("Formato de Impressão do Documento Auxiliar"));
    g.wCampo(tcStr, QStringLiteral("B22"), QStringLiteral("tpEmis"), 1, 1, 1, TipoEmissaoToStr(ide.tpEmis),
             QStringLiteral("Forma de Emissão do DF-e"));
    g.wCampo(tcInt, QStringLiteral("B23"), QStringLiteral("cDV"), 1, 1, 1, ide.cDV,
             QStringLiteral("Digito Verificador"));
    g.wCampo(tcStr, QStringLiteral("B24"), QStringLiteral("tpAmb"), 1, 1, 1, TipoAmbienteToStr(ide.tpAmb),
             QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("B25"), QStringLiteral("finNFe"), 1, 1, 1, FinalidadeNFeToStr(ide.finNFe),
             QStringLiteral("Finalidade de emissão da NFe"));
    if (versao >= 3.00) {
        g.wCampo(tcStr, QStringLiteral("B25a"), QStringLiteral("indFinal"), 1, 1, 1,
                 ConsumidorFinalToStr(ide.indFinal),
                 QStringLiteral("Indicador de Operação com Consumidor Final"));
        g.wCampo(tcStr, QStringLiteral("B25b"), QStringLiteral("indPres"), 1, 1, 1,
                 PresencaCompradorToStr(ide.indPres),
                 QStringLiteral("Indicador de Presença do Consumidor Final"));
    }
    g.wCampo(tcStr, QStringLiteral("B26"), QStringLiteral("procEmi"), 1, 1, 1,
             ProcessoEmissaoToStr(ide.procEmi), QStringLiteral("Processo de emissão do DF-e"));
    g.wCampo(tcStr, QStringLiteral("B27"), QStringLiteral("verProc"), 1, 20, 1, ide.verProc,
             QStringLiteral("Versão do Processo de emissão do DF-e"));
    // The contingency pair goes out when either part is present, and both are then written with
    // the flag after the sizes at 1. Before 3.00 the date-time takes 19 characters without an
    // offset; afterwards it takes 25 with one.
    if (DataPreenchida(ide.dhCont) || !ide.xJust.isEmpty()) {
        const QString descCont = QStringLiteral("Data e Hora de entrada em contingencia");
        if (versao < 3.00)
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 19, 19, 1,
                     DataHoraSemFuso(ide.dhCont), descCont);
        else
            g.wCampo(tcStr, QStringLiteral("B28"), QStringLiteral("dhCont"), 25, 25, 1,
                     DataHoraComFuso(ide.dhCont), descCont);
        g.wCampo(tcStr, QStringLiteral("B29"), QStringLiteral("xJust"), 1, 256, 1, ide.xJust,
                 QStringLiteral("Justificativa de entrada em contingencia"));
    }
    if (versao >= 3.00) GerarNFref();
    g.wGrupo(QStringLiteral("/ide"));
}

// Writes one NFref group per reference. Inside it, each kind whose key data is present is written:
// a key, a positive nNF or a COO number. An item with nothing filled yields an empty group, and an
// item with several kinds filled carries all of them. The count is then handed to
// AlertarOcorrencias with a limit of 500.
void TNFeW::GerarNFref() {
    const TNFrefCollection& refs = FNFe.Ide.NFref;
    for (int i = 0; i < refs.Count(); ++i) {
        const TNFrefCollectionItem& ref = refs[i];
        FGerador.wGrupo(QStringLiteral("NFref"), QStringLiteral("B12a"));
        if (!ref.refNFe.isEmpty()) GerarRefNFe(i);
        if (ref.RefNF.nNF > 0) GerarRefNF(i);
        if (ref.RefNFP.nNF > 0) GerarRefNFP(i);
        if (!ref.refCTe.isEmpty()) GerarRefCTe(i);
        if (!ref.RefECF.nCOO.isEmpty()) GerarRefECF(i);
        FGerador.wGrupo(QStringLiteral("/NFref"));
    }
    AlertarOcorrencias(refs.Count(), 500, QStringLiteral("B12a"), QStringLiteral("NFref"),
                       QStringLiteral("Quantidade de Documento Fiscal"));
}

// An access key of another document: its characters, checked as a key.
void TNFeW::GerarChaveReferenciada(const QString& id, const QString& tag, const QString& chave,
                                   const QString& descricao) {
    // The key is written through wCampoChave and then checked by ValidarChaveAcesso; a rejected
    // key stays in the output and only adds the alert.
    FGerador.wCampoChave(id, tag, chave, descricao);
    if (!ValidarChaveAcesso(chave)) FGerador.wAlerta(id, tag, descricao, ConteudoInvalido);
}

void TNFeW::GerarRefNFe(int i) {
    GerarChaveReferenciada(QStringLiteral("B13"), QStringLiteral("refNFe"), FNFe.Ide.NFref[i].refNFe,
                           QStringLiteral("Chave de acesso das NF-e referenciadas"));
}

void TNFeW::GerarRefCTe(int i) {
    GerarChaveReferenciada(QStringLiteral("B20i"), QStringLiteral("refCTe"), FNFe.Ide.NFref[i].refCTe,
                           QStringLiteral("Chave de acesso do CT-e referenciado"));
}

// Shared by refNF and refNFP, which differ only in the ids (B15/B16 against B20b/B20c). Both cUF
// and AAMM are validated after they are written.
void TNFeW::GerarUFAnoMes(const QString& idUF, const QString& idAAMM, int cUF, const QString& AAMM) {
    FGerador.wCampo(tcInt, idUF, QStringLiteral("cUF"), 2, 2, 1, cUF, DescCodigoUF);
    if (!ValidarCodigoUF(cUF)) FGerador.wAlerta(idUF, QStringLiteral("cUF"), DescCodigoUF, ConteudoInvalido);
    FGerador.wCampo(tcEsp, idAAMM, QStringLiteral("AAMM"), 4, 4, 1, AAMM, DescAnoMes);
    if (!ValidarAAMM(AAMM))
        FGerador.wAlerta(idAAMM, QStringLiteral("AAMM"), DescAnoMes, QStringLiteral("Periodo inválido"));
}

// GerarNFref calls this only when RefNF.nNF is positive. The referenced model is checked by
// ValidarModeloRefNF, with the document's own version passed along, and an invalid model is
// written but raises an alert.
void TNFeW::GerarRefNF(int i) {
    const TRefNF& ref = FNFe.Ide.NFref[i].RefNF;
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("refNF"), QStringLiteral("B14"));
    GerarUFAnoMes(QStringLiteral("B15"), QStringLiteral("B16"), ref.cUF, ref.AAMM);
    g.wCampoCNPJCPF(QStringLiteral("B17"), QStringLiteral("B17"), ref.CNPJ);
    g.wCampo(tcInt, QStringLiteral("B18"), QStringLiteral("mod"), 2, 2, 1, ref.modelo, DescModelo);
    if (!ValidarModeloRefNF(ref.modelo, FNFe.infNFe.GetVersao()))
        g.wAlerta(QStringLiteral("B18"), QStringLiteral("mod"), DescModelo,
                  QStringLiteral("Modelo de documento inválido"));
    g.wCampo(tcInt, QStringLiteral("B19"), QStringLiteral("serie"), 1, 3, 1, ref.serie, DescSerie);
    g.wCampo(tcInt, QStringLiteral("B20"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF, DescNumero);
    g.wGrupo(QStringLiteral("/refNF"));
}

// GerarNFref calls this when RefNFP.nNF is positive. The model is held as text and converted to an
// integer before it is written.
void TNFeW::GerarRefNFP(int i) {
    const TRefNFP& ref = FNFe.Ide.NFref[i].RefNFP;
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("refNFP"), QStringLiteral("B20a"));
    GerarUFAnoMes(QStringLiteral("B20b"), QStringLiteral("B20c"), ref.cUF, ref.AAMM);
    g.wCampoCNPJCPF(QStringLiteral("B20d"), QStringLiteral("B20e"), ref.CNPJCPF);
    g.wCampo(tcStr, QStringLiteral("B20f"), QStringLiteral("IE"), 1, 14, 1, ref.IE,
             QStringLiteral("Inscrição Estadual"));
    g.wCampo(tcInt, QStringLiteral("B20f"), QStringLiteral("mod"), 2, 2, 1,
             Texto::TextoParaInteiro(ref.modelo), DescModelo);
    g.wCampo(tcInt, QStringLiteral("B20g"), QStringLiteral("serie"), 1, 3, 1, ref.serie, DescSerie);
    g.wCampo(tcInt, QStringLiteral("B20h"), QStringLiteral("nNF"), 1, 9, 1, ref.nNF, DescNumero);
    g.wGrupo(QStringLiteral("/refNFP"));
}

// GerarNFref calls this when RefECF.nCOO is not empty. nECF and nCOO are held as text and
// converted to integers, written as fields of three and six digits.
void TNFeW::GerarRefECF(int i) {
    const TRefECF& ref = FNFe.Ide.NFref[i].RefECF;
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("refECF"), QStringLiteral("B20j"));
    g.wCampo(tcStr, QStringLiteral("B20k"), QStringLiteral("mod"), 2, 2, 1, ECFModRefToStr(ref.modelo),
             DescModelo);
    g.wCampo(tcInt, QStringLiteral("B20l"), QStringLiteral("nECF"), 3, 3, 1,
             Texto::TextoParaInteiro(ref.nECF), QStringLiteral("Número de ordem seqüencial do ECF"));
    g.wCampo(tcInt, QStringLiteral("B20m"), QStringLiteral("nCOO"), 6, 6, 1,
             Texto::TextoParaInteiro(ref.nCOO),
             QStringLiteral("Número do Contador de Ordem de Operação - COO"));
    g.wGrupo(QStringLiteral("/refECF"));
}
