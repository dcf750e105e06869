/*
 * Maps an invoice to INI sections and back with one set of binders. GerarNFeIni runs TIniNFe in
 * writing mode over a copy, and LerArqIni runs it in reading mode over the caller's invoice. Both
 * call Cabecalho, Itens and Fechamento in that order. Each binder names the key it writes and the
 * keys it reads, so one routine serves both directions, and a null written name marks a key that
 * is only read. Optional groups are guarded by a field test when writing and by a key test when
 * reading.
 */
#include "nfe/transmission/NFeIni.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/IniNFe.h"
#include "nfe/transmission/VzNFeException.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

QString GerarNFeIni(const TNFe& nfe, const TConfiguracaoIniNFe& config) {
    // The access key is checked before any section is built, so a bad key raises with the model's
    // prefix and yields no text.
    if (!ValidarChaveAcesso(nfe.infNFe.ID))
        throw EVzNFeException(ModeloDFToPrefixo(config.ModeloDF) +
                              QStringLiteral(" Inconsistente para gerar INI. Chave Inválida."));
    TIniSecionado ini;
    TNFe copia(nfe); // the pass binds fields by reference; writing only reads them
    // true selects writing, so each binder turns a field of copia into a key of ini.
    TIniNFe passo(ini, true, config);
    passo.Cabecalho(copia);
    passo.Itens(copia);
    passo.Fechamento(copia);
    QString texto = ini.Texto();
    // Collapses each doubled CR LF into one, so a blank line left where one section's text joins
    // the next is dropped.
    texto.replace(QLatin1String("\r\n\r\n"), QLatin1String("\r\n"));
    return texto;
}

bool LerArqIni(TNFe& nfe, const QString& AIniString, const TConfiguracaoIniNFe& config) {
    TIniSecionado ini;
    // Raises before anything is bound when the text is neither INI content nor an existing file
    // name.
    IniNFe::CarregarIniOuArquivo(ini, AIniString);
    // Without a single section nothing would be read, and an empty invoice is no success.
    if (ini.Vazio()) throw EVzNFeException(QStringLiteral("O texto informado não é um INI de NF-e."));
    // false selects reading, so each binder fills a field of nfe from its keys or from its
    // default.
    TIniNFe passo(ini, false, config);
    passo.Cabecalho(nfe);
    passo.Itens(nfe);
    passo.Fechamento(nfe);
    return true;
}

namespace {

void Identificacao(TIniNFe& c, TIde& ide) {
    TSecaoIniNFe s = c.Secao(QStringLiteral("Identificacao"), {}, QStringLiteral("ide"));
    s.Inteiro("cUF", {}, ide.cUF);
    s.Inteiro("Codigo", {"cNF", "Codigo"}, ide.cNF);
    s.Texto("natOp", {"natOp", "NaturezaOperacao"}, ide.natOp);
    // indPag is written as its code text and read back through StrToIndicadorPagamento, with 0 as
    // its default.
    s.Codigo("indPag", {"indPag", "FormaPag"}, ide.indPag, IndicadorPagamentoToStr, StrToIndicadorPagamento,
             QStringLiteral("0"));
    s.Inteiro("Modelo", {"mod", "Modelo"}, ide.modelo, 65);
    s.Inteiro("Serie", {"Serie"}, ide.serie, 1);
    s.Inteiro("nNF", {"nNF", "Numero"}, ide.nNF);
    // Written under dEmi as a date and time, with the time dropped at midnight; read from dhEmi,
    // dEmi or Emissao.
    s.DataHora("dEmi", {"dhEmi", "dEmi", "Emissao"}, ide.dEmi);
    s.DataHora("dSaiEnt", {"dhSaiEnt", "dSaiEnt", "Saida"}, ide.dSaiEnt);
    // There is no written name, so hSaiEnt is accepted on reading but never emitted.
    s.DataHora(nullptr, {"hSaiEnt"}, ide.hSaiEnt);
    s.Codigo("tpNF", {"tpNF", "Tipo"}, ide.tpNF, tpNFToStr, StrTotpNF, QStringLiteral("1"));
    s.Codigo("idDest", {"idDest"}, ide.idDest, DestinoOperacaoToStr, StrToDestinoOperacao,
             QStringLiteral("1"));
    s.Inteiro("cMunFG", {}, ide.cMunFG);
    // A text without tpAmb takes the configured environment, and one without tpEmis takes the
    // configured issue-form code.
    s.Codigo("tpAmb", {"tpAmb"}, ide.tpAmb, TipoAmbienteToStr, StrToTipoAmbiente,
             TipoAmbienteToStr(c.Config().Ambiente));
    s.Codigo("tpImp", {"tpImp"}, ide.tpImp, TipoImpressaoToStr, StrToTipoImpressao, QStringLiteral("1"));
    s.Codigo("tpemis", {"tpEmis"}, ide.tpEmis, TipoEmissaoToStr, StrToTipoEmissao,
             QString::number(c.Config().FormaEmissaoCodigo));
    s.Codigo("finNFe", {"finNFe", "Finalidade"}, ide.finNFe, FinalidadeNFeToStr, StrToFinalidadeNFe,
             QStringLiteral("0"));
    s.Codigo("indFinal", {"indFinal"}, ide.indFinal, ConsumidorFinalToStr, StrToConsumidorFinal,
             QStringLiteral("0"));
    s.Codigo("indPres", {"indPres"}, ide.indPres, PresencaCompradorToStr, StrToPresencaComprador,
             QStringLiteral("0"));
    s.Codigo("procEmi", {"procEmi"}, ide.procEmi, ProcessoEmissaoToStr, StrToProcessoEmissao,
             QStringLiteral("0"));
    s.Texto("verProc", {"verProc"}, ide.verProc, QStringLiteral("VzNFe"));
    s.Data("dhCont", {"dhCont"}, ide.dhCont);
    s.Texto("xJust", {"xJust"}, ide.xJust);
}

// The shape of a reference: the written Tipo, or for a text without one the first key that holds a value.
QString TipoReferencia(const TSecaoIniNFe& s) {
    // The FIM default marks an absent key, but an empty Tipo and an absent one both fall through
    // to inference.
    const QString tipo = s.Valor({"Tipo"}, QStringLiteral("FIM"));
    if (!tipo.isEmpty() && tipo != QLatin1String("FIM")) return tipo.toUpper();
    // The keys are checked in order and the first filled key wins: a section holding IE and CNPJ
    // but no Tipo reads as NFP, not NF.
    static const std::pair<const char*, const char*> inferidos[] = {
        {"refNFe", "NFE"}, {"refCTe", "CTE"}, {"nECF", "ECF"}, {"IE", "NFP"}, {"CNPJ", "NF"}};
    for (const auto& [chave, forma] : inferidos)
        if (!s.Valor({chave}, {}).isEmpty()) return QLatin1String(forma);
    // No type and no telltale key yields empty, which Referencias takes as no reference in that
    // section.
    return {};
}

QString TipoReferencia(const TNFrefCollectionItem& r) {
    // The item's type comes from its first filled field in this order, and this mixed-case result
    // is what gets written under Tipo.
    if (!r.refNFe.trimmed().isEmpty()) return QStringLiteral("NFe");
    if (!r.RefNF.CNPJ.trimmed().isEmpty()) return QStringLiteral("NF");
    if (!r.RefNFP.CNPJCPF.trimmed().isEmpty()) return QStringLiteral("NFP");
    if (!r.refCTe.trimmed().isEmpty()) return QStringLiteral("CTe");
    if (!r.RefECF.nCOO.trimmed().isEmpty()) return QStringLiteral("ECF");
    return {};
}

void Referencias(TIniNFe& c, TNFrefCollection& refs) {
    c.Repetidas(
        refs, [&](int k) { return c.Secao(IniNFe::NomeNumerado(QStringLiteral("NFRef"), {k})); },
        [](const TNFrefCollectionItem& r) { return !TipoReferencia(r).isEmpty(); }, true,
        [](const TSecaoIniNFe& s) { return !TipoReferencia(s).isEmpty(); },
        [](TSecaoIniNFe& s, TNFrefCollectionItem& r) {
            // Writing derives the type from the item's fields, while reading derives it from the
            // section's Tipo or its keys.
            QString tipo = s.Escrevendo() ? TipoReferencia(r) : TipoReferencia(s);
            s.Escrever("Tipo", tipo);
            // Upper-casing lets the written NFe, CTe and ECF pass the same tests as the inferred
            // NFE, CTE and ECF.
            tipo = tipo.toUpper();
            if (tipo == QLatin1String("NFE")) {
                s.Texto("refNFe", {"refNFe"}, r.refNFe);
            } else if (tipo == QLatin1String("NF")) {
                s.Inteiro("cUF", {"cUF"}, r.RefNF.cUF);
                s.Texto("AAMM", {"AAMM"}, r.RefNF.AAMM);
                s.Texto("CNPJ", {"CNPJ"}, r.RefNF.CNPJ);
                s.Inteiro("Modelo", {"mod", "Modelo"}, r.RefNF.modelo);
                s.Inteiro("Serie", {"Serie"}, r.RefNF.serie);
                s.Inteiro("nNF", {"nNF"}, r.RefNF.nNF);
            } else if (tipo == QLatin1String("NFP")) {
                s.Inteiro("cUF", {"cUF"}, r.RefNFP.cUF);
                s.Texto("AAMM", {"AAMM"}, r.RefNFP.AAMM);
                // A producer reference reads its document from CNPJCPF, CPF or CNPJ but writes it
                // under CNPJ.
                s.Texto("CNPJ", {"CNPJCPF", "CPF", "CNPJ"}, r.RefNFP.CNPJCPF);
                s.Texto("IE", {"IE"}, r.RefNFP.IE);
                s.Texto("Modelo", {"mod", "Modelo"}, r.RefNFP.modelo);
                s.Inteiro("Serie", {"Serie"}, r.RefNFP.serie);
                s.Inteiro("nNF", {"nNF"}, r.RefNFP.nNF);
            } else if (tipo == QLatin1String("CTE")) {
                s.Texto("refCTe", {"refCTe"}, r.refCTe);
            } else if (tipo == QLatin1String("ECF")) {
                // Written under "modelo": reading takes that key too, so a coupon comes back with its model.
                s.Codigo("modelo", {"modelo", "mod", "ModECF"}, r.RefECF.modelo, ECFModRefToStr,
                         StrToECFModRef, {});
                s.Texto("nECF", {"nECF"}, r.RefECF.nECF);
                s.Texto("nCOO", {"nCOO"}, r.RefECF.nCOO);
            }
        });
}

// Address keys shared by the issuer and the recipient.
void Endereco(TSecaoIniNFe& s, TEndereco& e) {
    s.Texto("xLgr", {"xLgr", "Logradouro"}, e.xLgr);
    s.TextoSeInformado("nro", {"nro", "Numero"}, e.nro);
    s.TextoSeInformado("xCpl", {"xCpl", "Complemento"}, e.xCpl);
    s.Texto("xBairro", {"xBairro", "Bairro"}, e.xBairro);
    s.Inteiro("cMun", {"cMun", "CidadeCod"}, e.cMun);
    s.Texto("xMun", {"xMun", "Cidade"}, e.xMun);
    s.Texto("UF", {"UF"}, e.UF);
    s.Inteiro("CEP", {"CEP"}, e.CEP);
    // Without a country, the address defaults to code 1058 and name BRASIL.
    s.Inteiro("cPais", {"cPais", "PaisCod"}, e.cPais, 1058);
    s.Texto("xPais", {"xPais", "Pais"}, e.xPais, QStringLiteral("BRASIL"));
    s.Texto("Fone", {"Fone"}, e.fone);
}

void Emitente(TIniNFe& c, TNFe& nfe) {
    TSecaoIniNFe s = c.Secao(QStringLiteral("Emitente"), {}, QStringLiteral("emit"));
    TEmit& e = nfe.Emit;
    s.Texto("CNPJCPF", {"CNPJCPF", "CNPJ"}, e.CNPJCPF);
    s.Texto("xNome", {"xNome", "Razao"}, e.xNome);
    s.Texto("xFant", {"xFant", "Fantasia"}, e.xFant);
    s.Texto("IE", {"IE"}, e.IE);
    s.Texto("IEST", {"IEST"}, e.IEST);
    s.Texto("IM", {"IM"}, e.IM);
    s.Texto("CNAE", {"CNAE"}, e.CNAE);
    s.Codigo("CRT", {"CRT"}, e.CRT, CRTToStr, StrToCRT, QStringLiteral("3"));
    // The address is bound before the two lines below, so their defaults see the issuer's UF and
    // cMun as just read.
    Endereco(s, e.EnderEmit);
    // The state and place of the event come from the issuer when the text reads back.
    s.Inteiro(nullptr, {"cUF"}, nfe.Ide.cUF, UFParaCodigo(e.EnderEmit.UF));
    s.Inteiro(nullptr, {"cMunFG", "CidadeCod"}, nfe.Ide.cMunFG, e.EnderEmit.cMun);
}

void Avulsa(TIniNFe& c, TAvulsa& a) {
    TSecaoIniNFe s = c.Secao(QStringLiteral("Avulsa"));
    // The whole group is optional: writing skips it without a CNPJ, and reading skips it when the
    // section's CNPJ is empty or absent.
    if (s.Escrevendo() ? a.CNPJ.isEmpty() : s.Valor({"CNPJ"}, {}).isEmpty()) return;
    s.Texto("CNPJ", {"CNPJ"}, a.CNPJ);
    s.Texto("xOrgao", {"xOrgao"}, a.xOrgao);
    s.Texto("matr", {"matr"}, a.matr);
    s.Texto("xAgente", {"xAgente"}, a.xAgente);
    s.Texto("fone", {"fone"}, a.fone);
    s.Texto("UF", {"UF"}, a.UF);
    s.Texto("nDAR", {"nDAR"}, a.nDAR);
    s.Data("dEmi", {"dEmi"}, a.dEmi);
    s.Moeda("vDAR", {"vDAR"}, a.vDAR);
    s.Texto("repEmi", {"repEmi"}, a.repEmi);
    s.Data("dPag", {"dPag"}, a.dPag);
}

void Destinatario(TIniNFe& c, TDest& d) {
    TSecaoIniNFe s = c.Secao(QStringLiteral("Destinatario"), {}, QStringLiteral("dest"));
    // idEstrangeiro is written only when set but is always read.
    if (s.Lendo() || !d.idEstrangeiro.isEmpty()) s.Texto("idEstrangeiro", {"idEstrangeiro"}, d.idEstrangeiro);
    // Read from CPF, CNPJCPF or CNPJ; written under CNPJCPF.
    s.Texto("CNPJCPF", {"CPF", "CNPJCPF", "CNPJ"}, d.CNPJCPF);
    s.Texto("xNome", {"xNome", "NomeRazao"}, d.xNome);
    s.Codigo("indIEDest", {"indIEDest"}, d.indIEDest, indIEDestToStr, StrToindIEDest, QStringLiteral("1"));
    s.Texto("IE", {"IE"}, d.IE);
    s.Texto("ISUF", {"ISUF"}, d.ISUF);
    s.Texto("IM", {}, d.IM);
    s.Texto("Email", {"Email"}, d.Email);
    Endereco(s, d.EnderDest);
}

// Pick-up and delivery places share one layout.
void Local(TIniNFe& c, const QString& nome, TRetirada& l) {
    TSecaoIniNFe s = c.Secao(nome);
    // The same optional rule as Avulsa, keyed on the document number under any of its three names.
    if (s.Escrevendo() ? l.CNPJCPF.isEmpty() : s.Valor({"CNPJCPF", "CPF", "CNPJ"}, {}).isEmpty()) return;
    s.Texto("CNPJCPF", {"CNPJCPF", "CPF", "CNPJ"}, l.CNPJCPF);
    // xNome, CEP, the country, phone, e-mail and IE have no written name, so they are read into
    // the place but never emitted.
    s.Texto(nullptr, {"xNome"}, l.xNome);
    s.Texto("xLgr", {"xLgr"}, l.xLgr);
    s.Texto("nro", {"nro"}, l.nro);
    s.Texto("xCpl", {"xCpl"}, l.xCpl);
    s.Texto("xBairro", {"xBairro"}, l.xBairro);
    s.Inteiro("cMun", {"cMun"}, l.cMun);
    s.Texto("xMun", {"xMun"}, l.xMun);
    s.Texto("UF", {"UF"}, l.UF);
    s.Inteiro(nullptr, {"CEP"}, l.CEP);
    s.Inteiro(nullptr, {"cPais", "PaisCod"}, l.cPais, 1058);
    s.Texto(nullptr, {"xPais", "Pais"}, l.xPais, QStringLiteral("BRASIL"));
    s.Texto(nullptr, {"Fone"}, l.fone);
    s.Texto(nullptr, {"Email"}, l.Email);
    s.Texto(nullptr, {"IE"}, l.IE);
}

// Read only: the CNPJ (its letters kept) or CPF of each authorised reader.
void AutorizadosXML(TIniNFe& c, TautXMLCollection& aut) {
    // Writing emits no autXML sections.
    if (c.Escrevendo()) return;
    // Walks autXML001, autXML002 and so on, appending one reader per section.
    for (int k = 1;; ++k) {
        const TSecaoIniNFe s = c.Secao(IniNFe::NomeNumerado(QStringLiteral("autXML"), {k}));
        const QString digitos =
            Validador::DocumentoLimpo(s.Valor({"CNPJCPF", "CPF", "CNPJ"}, QStringLiteral("FIM")));
        // The first section whose cleaned document is empty ends the list, so a gap in the
        // numbering stops reading.
        if (digitos.isEmpty()) break;
        aut.New().CNPJCPF = digitos;
    }
}

} // namespace

// infNFe is bound first, so the version it sets is in place when Itens later chooses the medicine
// fields by it.
void TIniNFe::Cabecalho(TNFe& nfe) {
    TSecaoIniNFe inf = Secao(QStringLiteral("infNFe"));
    inf.Texto("ID", {}, nfe.infNFe.ID);
    if (FEscrita) {
        // The version goes out in the fixed number form, so 4 stays 4 and 3.1 becomes 3,1.
        inf.Escrever("Versao", IniNFe::NumeroParaTexto(nfe.infNFe.GetVersao()));
    } else {
        // An empty version reads as 0, which the document takes as its oldest layout.
        const QString texto = inf.Valor({"versao"}, VersaoDFToStr(FConfig.VersaoDF));
        bool valido = false;
        // Both "." and "," are accepted as the decimal separator here, so 4.00 and 4,00 read
        // alike.
        const std::optional<double> versao = IniNFe::TextoParaDecimal(texto, valido);
        // A non-number such as 1.234,56 is reported against the versao key of this section.
        if (!valido) inf.Invalido(QStringLiteral("versao"), texto);
        nfe.infNFe.SetVersao(versao.value_or(0));
    }
    Identificacao(*this, nfe.Ide);
    Referencias(*this, nfe.Ide.NFref);
    Emitente(*this, nfe);
    Avulsa(*this, nfe.Avulsa);
    Destinatario(*this, nfe.Dest);
    Local(*this, QStringLiteral("Retirada"), nfe.Retirada);
    Local(*this, QStringLiteral("Entrega"), nfe.Entrega);
    AutorizadosXML(*this, nfe.autXML);
}
