/*
 * Writes the participant groups of an NF-e: the issuer, the tax-office block, the addressee, the
 * pick-up and delivery places and the authorised XML readers. Each Gerar method opens its group on
 * FGerador, writes the fields with their layout id, tag, sizes and description, raises a wAlerta
 * when a validator rejects a value, and closes the group. Addresses first go through
 * ResolverMunicipioUF and then through GerarCamposEndereco, which picks the ids by group letter.
 * FOpcoes decides whether municipalities are completed from the table and whether registrations
 * are checked. GerarDest can also rewrite indIEDest in FNFe.
 */
#include "nfe/document/NFeW.h"
#include "nfe/document/VzIBGE.h"

#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Texto.h"

namespace {
// The match is exact and case-sensitive, so a lowercase "isento" is not treated as exempt.
const QString Isento = QStringLiteral("ISENTO");
// These descriptions are shared by a field and its alert, so both carry the same text.
const QString DescNome = QStringLiteral("Razão Social ou Nome");
const QString DescIE = QStringLiteral("Inscrição Estadual");
const QString DescMun = QStringLiteral("Código do Município");
const QString DescSiglaUF = QStringLiteral("Sigla da UF");
const QString DescPais = QStringLiteral("Código do País");
const QString DescEmail = QStringLiteral("Endereço de Email");

// "ISENTO" as typed; any other registration by its digits.
QString TextoIE(const QString& ie) {
    // "ISENTO" passes through unchanged, so the exempt marker is not reduced to an empty digit
    // string; "12.345-6" becomes "123456".
    return ie == Isento ? ie : Texto::SomenteNumeros(ie);
}

// Ids of one address layout: the group letter and the numbers of xLgr to fone.
struct TIdsEndereco {
    const char* xLgr;
    const char* nro;
    const char* xCpl;
    const char* xBairro;
    const char* cMun;
    const char* xMun;
    const char* UF;
    const char* CEP;
    const char* cPais;
    const char* xPais;
    const char* fone;
};

// Every id is an ASCII literal, so a Latin-1 conversion keeps it intact.
QString Id(const char* id) {
    return QString::fromLatin1(id);
}
} // namespace

// With NormatizarMunicipios off, the result is either the typed values or the fixed foreign
// triple. Example: (0, "Campinas", "SP", 1058) with the option on gets its code from the table.
// (3550308, "", "SP", 1058) gets its name from the table.
TNFeW::TMunicipio TNFeW::ResolverMunicipioUF(int cMun, const QString& xMun, const QString& UF,
                                             int cPais) const {
    // A foreign address is the same fixed municipality whatever was typed.
    TMunicipio m = cPais != 1058 ? TMunicipio{9999999, QStringLiteral("EXTERIOR"), QStringLiteral("EX")}
                                 : TMunicipio{cMun, xMun, UF};
    // Without the table option, a zero code or an empty name is written exactly as given.
    if (!FOpcoes.NormatizarMunicipios) return m;
    // The table completes a missing code from the name, or a missing name from the code.
    if (m.cMun == 0 && m.xMun != QLatin1String("EXTERIOR"))
        m.cMun = ObterCodigoMunicipio(m.xMun, m.UF, FOpcoes.PathArquivoMunicipios);
    else if (m.xMun.isEmpty() && m.cMun != 9999999)
        m.xMun = ObterNomeMunicipio(m.UF, m.cMun, FOpcoes.PathArquivoMunicipios);
    // The foreign triple skips both lookups, because its code is not 0 and its name is "EXTERIOR".
    return m;
}

// The address fields common to the issuer, the addressee and the two places, after the municipality step.
// xBairro's minimum, CEP's occurrence and cPais's size differ between the layouts' groups.
void TNFeW::GerarCamposEndereco(const TEndereco& e, const TMunicipio& m, char grupo) {
    // Any letter other than 'C', 'E' or 'F' falls through to the G ids. The C and E groups number
    // xLgr from 06, while F and G start at 03.
    const TIdsEndereco ids =
        grupo == 'C'
            ? TIdsEndereco{"C06", "C07", "C08", "C09", "C10", "C11", "C12", "C13", "C14", "C15", "C16"}
        : grupo == 'E'
            ? TIdsEndereco{"E06", "E07", "E08", "E09", "E10", "E11", "E12", "E13", "E14", "E15", "E16"}
        : grupo == 'F'
            ? TIdsEndereco{"F03", "F04", "F05", "F06", "F07", "F08", "F09", "F10", "F11", "F12", "F13"}
            : TIdsEndereco{"G03", "G04", "G05", "G06", "G07", "G08", "G09", "G10", "G11", "G12", "G13"};
    TGerador& g = FGerador;
    g.wCampo(tcStr, Id(ids.xLgr), QStringLiteral("xLgr"), 2, 60, 1, e.xLgr, QStringLiteral("Logradouro"));
    g.wCampo(tcStr, Id(ids.nro), QStringLiteral("nro"), 1, 60, 1, e.nro, QStringLiteral("Número"));
    g.wCampo(tcStr, Id(ids.xCpl), QStringLiteral("xCpl"), 1, 60, 0, e.xCpl,
             QStringLiteral("Complemento (Endereço)"));
    // The issuer's bairro needs at least 2 characters; the other groups need 1.
    g.wCampo(tcStr, Id(ids.xBairro), QStringLiteral("xBairro"), grupo == 'C' ? 2 : 1, 60, 1, e.xBairro,
             QStringLiteral("Bairro"));
    // The alert comes after the field, so an invalid code is still written and only flagged.
    g.wCampo(tcInt, Id(ids.cMun), QStringLiteral("cMun"), 1, 7, 1, m.cMun, DescMun);
    if (!ValidarCodigoMunicipio(m.cMun))
        g.wAlerta(Id(ids.cMun), QStringLiteral("cMun"), DescMun, ConteudoInvalido);
    g.wCampo(tcStr, Id(ids.xMun), QStringLiteral("xMun"), 2, 60, 1, m.xMun,
             QStringLiteral("Nome do Município"));
    g.wCampo(tcStr, Id(ids.UF), QStringLiteral("UF"), 2, 2, 1, m.UF, DescSiglaUF);
    if (!ValidarSiglaUF(m.UF)) g.wAlerta(Id(ids.UF), QStringLiteral("UF"), DescSiglaUF, ConteudoInvalido);
    // CEP has exactly 8 digits, and its occurrence argument is 1 only for the issuer.
    g.wCampo(tcInt, Id(ids.CEP), QStringLiteral("CEP"), 8, 8, grupo == 'C' ? 1 : 0, e.CEP,
             QStringLiteral("CEP"));
    if (grupo == 'C') {
        // The issuer's country is always written as 1058, whatever the address holds.
        g.wCampo(tcInt, Id(ids.cPais), QStringLiteral("cPais"), 4, 4, 0, 1058, DescPais);
    } else {
        g.wCampo(tcInt, Id(ids.cPais), QStringLiteral("cPais"), 2, 4, 0, e.cPais, DescPais);
        // A zero or negative cPais skips the country check. Otherwise the alert fires unless
        // ValidarCodigoPais returns exactly 1.
        if (e.cPais > 0 && ValidarCodigoPais(e.cPais) != 1)
            g.wAlerta(Id(ids.cPais), QStringLiteral("cPais"), DescPais, ConteudoInvalido);
    }
    // xPais has a minimum of 1 for the issuer and 2 for the other groups.
    g.wCampo(tcStr, Id(ids.xPais), QStringLiteral("xPais"), grupo == 'C' ? 1 : 2, 60, 0, e.xPais,
             QStringLiteral("Nome do País"));
    // The phone is reduced to digits before the 6 to 14 size check.
    g.wCampo(tcStr, Id(ids.fone), QStringLiteral("fone"), 6, 14, 0, Texto::SomenteNumeros(e.fone),
             QStringLiteral("Telefone"));
}

void TNFeW::GerarEmit() {
    const TEmit& emitente = FNFe.Emit;
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), emitente.CNPJCPF);
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, emitente.xNome, DescNome);
    g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0, emitente.xFant,
             QStringLiteral("Nome de Fantasia"));
    GerarEnderEmit();
    g.wCampo(tcStr, QStringLiteral("C17"), QStringLiteral("IE"), 0, 14, 1, TextoIE(emitente.IE), DescIE);
    // The registration is not checked when the tax office itself issues the note (peAvulsaFisco).
    // The issuer's state comes from the note's cUF code.
    if (FOpcoes.ValidarInscricoes && FNFe.Ide.procEmi != peAvulsaFisco) {
        // An empty registration gets its own message rather than the invalid-content one.
        if (emitente.IE.isEmpty())
            g.wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), DescIE,
                      QStringLiteral("Nenhum valor informado"));
        else if (!ValidarIE(emitente.IE, CodigoParaUF(FNFe.Ide.cUF)))
            g.wAlerta(QStringLiteral("C17"), QStringLiteral("IE"), DescIE, ConteudoInvalido);
    }
    g.wCampo(tcStr, QStringLiteral("C18"), QStringLiteral("IEST"), 2, 14, 0, emitente.IEST,
             QStringLiteral("Inscrição Estadual do Substituto tributário"));
    g.wCampo(tcStr, QStringLiteral("C19"), QStringLiteral("IM"), 1, 15, 0, emitente.IM,
             QStringLiteral("Inscrição Municipal"));
    // CNAE is written only alongside a municipal registration.
    if (!emitente.IM.isEmpty())
        g.wCampo(tcStr, QStringLiteral("C20"), QStringLiteral("CNAE"), 7, 7, 0, emitente.CNAE,
                 QStringLiteral("Classificação Nacional de Atividades Econômicas"));
    // Layouts older than 2.00 have no CRT field.
    if (FNFe.infNFe.GetVersao() >= 2.00)
        g.wCampo(tcStr, QStringLiteral("C21"), QStringLiteral("CRT"), 1, 1, 1, CRTToStr(emitente.CRT),
                 QStringLiteral("Código de Regime Tributário"));
    g.wGrupo(QStringLiteral("/emit"));
}

void TNFeW::GerarEnderEmit() {
    const TenderEmit& e = FNFe.Emit.EnderEmit;
    FGerador.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    // The issuer is always treated as domestic, so the foreign substitution never applies to it.
    GerarCamposEndereco(e, ResolverMunicipioUF(e.cMun, e.xMun, e.UF, 1058), 'C');
    FGerador.wGrupo(QStringLiteral("/enderEmit"));
}

void TNFeW::GerarAvulsa() {
    const TAvulsa& a = FNFe.Avulsa;
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("avulsa"), QStringLiteral("D01"));
    g.wCampo(tcStr, QStringLiteral("D02"), QStringLiteral("CNPJ"), 14, 14, 1, a.CNPJ,
             QStringLiteral("CNPJ(MF)"));
    g.wCampo(tcStr, QStringLiteral("D03"), QStringLiteral("xOrgao"), 1, 60, 1, a.xOrgao,
             QStringLiteral("Orgão emitente"));
    g.wCampo(tcStr, QStringLiteral("D04"), QStringLiteral("matr"), 1, 60, 1, a.matr,
             QStringLiteral("Matrícula do agente"));
    g.wCampo(tcStr, QStringLiteral("D05"), QStringLiteral("xAgente"), 1, 60, 1, a.xAgente,
             QStringLiteral("Nome do agente"));
    g.wCampo(tcStr, QStringLiteral("D06"), QStringLiteral("fone"), 6, 14, 0, Texto::SomenteNumeros(a.fone),
             QStringLiteral("Telefone"));
    // The UF is written even when invalid; the alert only flags it.
    g.wCampo(tcStr, QStringLiteral("D07"), QStringLiteral("UF"), 2, 2, 1, a.UF, DescSiglaUF);
    if (!ValidarSiglaUF(a.UF))
        g.wAlerta(QStringLiteral("D07"), QStringLiteral("UF"), DescSiglaUF, ConteudoInvalido);
    g.wCampo(tcStr, QStringLiteral("D08"), QStringLiteral("nDAR"), 1, 60, 0, a.nDAR,
             QStringLiteral("Número do Documento Arrecadação de Receita"));
    g.wCampo(tcDat, QStringLiteral("D09"), QStringLiteral("dEmi"), 10, 10, 0, a.dEmi,
             QStringLiteral("Data de emissão"));
    g.wCampo(tcDe2, QStringLiteral("D10"), QStringLiteral("vDAR"), 1, 15, 0, QVariant::fromValue(a.vDAR),
             QStringLiteral("Valor total constante no Documento de arrecadação de Receita"));
    g.wCampo(tcStr, QStringLiteral("D11"), QStringLiteral("repEmi"), 1, 60, 1, a.repEmi,
             QStringLiteral("Repartição Fiscal emitente"));
    g.wCampo(tcDat, QStringLiteral("D12"), QStringLiteral("dPag"), 10, 10, 0, a.dPag,
             QStringLiteral("Data de pagamento do Documento de Arrecadação"));
    g.wGrupo(QStringLiteral("/avulsa"));
}

void TNFeW::GerarDest() {
    TDest& dest = FNFe.Dest;
    // The version decides three branches: the foreign id from 3.00, the indIEDest field from 3.10,
    // and whether an empty IE is still written below 3.00.
    const double versao = FNFe.infNFe.GetVersao();
    const bool modelo55 = FNFe.Ide.modelo == 55;
    const int exigido = modelo55 ? 1 : 0;
    const int cPais = dest.EnderDest.cPais;
    // Here a cPais of 0 does not make the addressee foreign; only a non-empty idEstrangeiro or a
    // country other than 0 and 1058 does.
    const bool estrangeiro = !dest.idEstrangeiro.isEmpty() || (cPais != 0 && cPais != 1058);
    TGerador& g = FGerador;
    g.wGrupo(QStringLiteral("dest"), QStringLiteral("E01"));
    // Before 3.00 a foreign addressee still takes the CNPJ/CPF path. The modelo55 flag is passed
    // on to wCampoCNPJCPF.
    if (versao < 3.00 || !estrangeiro)
        g.wCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), dest.CNPJCPF, modelo55);
    else
        g.wCampo(tcStr, QStringLiteral("E03a"), QStringLiteral("idEstrangeiro"), 0, 20, 1, dest.idEstrangeiro,
                 QStringLiteral("Documento de Identificação do Estrangeiro"));
    // Outside production, the fixed homologation text replaces the real name.
    g.wCampo(tcStr, QStringLiteral("E04"), QStringLiteral("xNome"), 2, 60, exigido,
             FNFe.Ide.tpAmb == taProducao
                 ? dest.xNome
                 : QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"),
             DescNome);
    QString ufDest;
    // For model 65 without a street, no address is written and ufDest stays empty. That empty UF
    // then reaches ValidarIE below.
    if (modelo55 || !dest.EnderDest.xLgr.isEmpty()) ufDest = GerarEnderDest();
    // Below 3.10 the field is not written, and the document's indicator is overwritten to
    // inContribuinte, which the IE test below then reads.
    if (versao < 3.10)
        dest.indIEDest = inContribuinte;
    else
        g.wCampo(tcStr, QStringLiteral("E16a"), QStringLiteral("indIEDest"), 1, 1, 1,
                 indIEDestToStr(dest.indIEDest), QStringLiteral("Indicador da IE do Destinatário"));
    // Example: at version 4.00 with IE empty, no E17 is written. At 2.00 with IE empty, E17 is
    // written empty, except for model 65.
    if (dest.indIEDest != inIsento && (!dest.IE.isEmpty() || versao < 3.00)) {
        // A model 65 note with a blank or whitespace-only IE writes no E17.
        const bool brancoNFCe = FNFe.Ide.modelo == 65 && dest.IE.trimmed().isEmpty();
        if (!brancoNFCe)
            g.wCampo(tcStr, QStringLiteral("E17"), QStringLiteral("IE"), 0, 14, 1, TextoIE(dest.IE), DescIE);
        // "ISENTO" and empty values are not checked. The UF used for the check is the addressee's
        // resolved one.
        if (FOpcoes.ValidarInscricoes && !dest.IE.isEmpty() && dest.IE != Isento &&
            !ValidarIE(dest.IE, ufDest))
            g.wAlerta(QStringLiteral("E17"), QStringLiteral("IE"), DescIE, ConteudoInvalido);
    }
    const QString descISUF = QStringLiteral("Inscrição na SUFRAMA");
    g.wCampo(tcStr, QStringLiteral("E18"), QStringLiteral("ISUF"), 8, 9, 0, dest.ISUF, descISUF);
    if (FOpcoes.ValidarInscricoes && !dest.ISUF.isEmpty() && !ValidarISUF(dest.ISUF))
        g.wAlerta(QStringLiteral("E18"), QStringLiteral("ISUF"), descISUF, ConteudoInvalido);
    g.wCampo(tcStr, QStringLiteral("E18a"), QStringLiteral("IM"), 1, 15, 0, dest.IM,
             QStringLiteral("Inscrição Municipal"));
    g.wCampo(tcStr, QStringLiteral("E19"), QStringLiteral("email"), 1, 60, 0, dest.Email, DescEmail);
    g.wGrupo(QStringLiteral("/dest"));
}

QString TNFeW::GerarEnderDest() {
    const TenderDest& e = FNFe.Dest.EnderDest;
    // The addressee's own cPais decides the foreign substitution, and the resolved UF is returned
    // to GerarDest for the IE check.
    const TMunicipio m = ResolverMunicipioUF(e.cMun, e.xMun, e.UF, e.cPais);
    FGerador.wGrupo(QStringLiteral("enderDest"), QStringLiteral("E05"));
    GerarCamposEndereco(e, m, 'E');
    FGerador.wGrupo(QStringLiteral("/enderDest"));
    return m.UF;
}

// The pick-up and delivery places share their layout; only the letter of the ids differs.
void TNFeW::GerarLocal(const TRetirada& local, const TMunicipio& m, char grupo) {
    // The letter becomes the id prefix, so id("02b") yields "F02b" for pick-up and "G02b" for
    // delivery.
    const QString letra{QLatin1Char(grupo)};
    auto id = [&letra](const char* numero) { return letra + QString::fromLatin1(numero); };
    TGerador& g = FGerador;
    g.wCampoCNPJCPF(id("02"), id("02a"), local.CNPJCPF, true, false);
    g.wCampo(tcStr, id("02b"), QStringLiteral("xNome"), 2, 60, 0, local.xNome, DescNome);
    // The address ids come from GerarCamposEndereco's table for the same letter, so they line up
    // with the prefix used here.
    GerarCamposEndereco(local, m, grupo);
    g.wCampo(tcStr, id("14"), QStringLiteral("email"), 1, 60, 0, local.Email, DescEmail);
    // "ISENTO" is written as typed with a minimum of 0 and occurrence 1. Any other value is
    // written as digits with a minimum of 2 and occurrence 0.
    if (local.IE == Isento)
        g.wCampo(tcStr, id("15"), QStringLiteral("IE"), 0, 14, 1, local.IE, DescIE);
    else
        g.wCampo(tcStr, id("15"), QStringLiteral("IE"), 2, 14, 0, Texto::SomenteNumeros(local.IE), DescIE);
}

void TNFeW::GerarRetirada() {
    const TRetirada& r = FNFe.Retirada;
    FGerador.wGrupo(QStringLiteral("retirada"), QStringLiteral("F01"));
    // The pick-up place is resolved with the issuer's country, not its own.
    GerarLocal(r, ResolverMunicipioUF(r.cMun, r.xMun, r.UF, FNFe.Emit.EnderEmit.cPais), 'F');
    FGerador.wGrupo(QStringLiteral("/retirada"));
}

void TNFeW::GerarEntrega() {
    const TEntrega& e = FNFe.Entrega;
    FGerador.wGrupo(QStringLiteral("entrega"), QStringLiteral("G01"));
    // The delivery municipality is passed as typed, without the foreign substitution or the table
    // lookup.
    GerarLocal(e, {e.cMun, e.xMun, e.UF}, 'G');
    FGerador.wGrupo(QStringLiteral("/entrega"));
}

void TNFeW::GerarAutXML() {
    const TautXMLCollection& aut = FNFe.autXML;
    // Each entry gets its own autXML group, and an empty collection writes nothing.
    for (int i = 0; i < aut.Count(); ++i) {
        FGerador.wGrupo(QStringLiteral("autXML"), QStringLiteral("G50"));
        FGerador.wCampoCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), aut[i].CNPJCPF);
        FGerador.wGrupo(QStringLiteral("/autXML"));
    }
    // The count is handed to AlertarOcorrencias together with the limit 10 and the G50 id.
    AlertarOcorrencias(aut.Count(), 10, QStringLiteral("G50"), QStringLiteral("autXML"), {});
}
