/*
 * Checks one invoice against the authority's rejection rules and returns every failing rule as one
 * text. Validar fixes the reference instant and resets the run's state. It then runs the general
 * rules, the rules of model 65 or 55, the download authorizations, each item, the totals and the
 * payments, in that order. The item pass adds each item's values into FSomas and sets FUFConsumo,
 * FFaturamentoDireto and FImportacao, which Totais reads, so Totais must follow every item. Each
 * failing rule appends its message and a CRLF to FErros.
 */
#include "nfe/transmission/RegrasNegocioNFe.h"

#include "nfe/document/FuncoesFiscais.h"
#include "nfe/transmission/NotaFiscal.h"
#include "nfe/transmission/VzNFe.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A date the document carries: the unset ones (null or the zero date) are "zero".
bool Preenchida(const QDateTime& d) {
    // The zero date is 1899-12-30, so that day, any earlier one and an invalid value all count as
    // unset.
    return d.isValid() && d.date() > QDate(1899, 12, 30);
}

// Whether `depois` is more than 30 days (with fractions) after `antes`.
bool MaisDe30Dias(const QDateTime& antes, const QDateTime& depois) {
    // Fractions of a day count: 30 days and 1 hour gives about 30.04 and is more, while exactly 30
    // days is not. A `depois` before `antes` gives a negative value and is never more.
    return double(antes.msecsTo(depois)) / 86400000.0 > 30.0;
}

// The time in the issuer's clock (the computer's local time), held without a zone so that two of them
// compare as clock readings. A date read without an offset (naive, held with Qt::UTC) already is one; a
// date with its offset is converted, as is the current time.
QDateTime Local(const QDateTime& d) {
    // Invalid values, and naive ones already held as UTC, come back unchanged.
    if (!d.isValid() || d.timeSpec() == Qt::UTC) return d;
    const QDateTime local = d.toLocalTime();
    // E.g. 10:00 at -03:00 on a computer set to -03:00 becomes 10:00 marked UTC, which compares
    // directly with a naive 10:00.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

bool Vazio(const QString& t) {
    return t.trimmed().isEmpty();
}

// The first two characters of the code's decimal text as an integer; 0 when they are no number.
int DoisPrimeiros(int codigo) {
    bool ok = false;
    // E.g. 3550308 gives "35" and so 35; a one-digit code such as 5 gives 5.
    const int r = QString::number(codigo).left(2).toInt(&ok);
    return ok ? r : 0;
}

// |vICMS - pICMS x vBC / 100| brought to nine decimals, halves up, compared with 0.01 exactly.
bool ICMSDifereDoProduto(const Currency& vICMS, const Currency& pICMS, const Currency& vBC) {
    // Units of 1e-10: the money's 1e-4 times 1e6, the product of two 1e-4 values divided by 100.
    const __int128 calculado = __int128(pICMS.Raw()) * vBC.Raw();
    // E.g. pICMS 18.00 and vBC 100.00 make 18.00 of ICMS. A vICMS of 18.01 differs by 1e8 units,
    // 1e7 after rounding, which is not above the limit; 18.02 gives 2e7 and differs.
    __int128 diferenca = __int128(vICMS.Raw()) * 1000000 - calculado;
    if (diferenca < 0) diferenca = -diferenca;
    // Adding 5 before dividing by 10 rounds the dropped digit half up, leaving units of 1e-9, in
    // which 0.01 is 10000000.
    const __int128 nove = (diferenca + 5) / 10;
    return nove > 10000000;
}

const int GProdutoGLP = 210203001;

// Only the exact text matches: "SEM GTIN " with a trailing space does not.
bool SemGTIN(const QString& codigo) {
    return codigo == QLatin1String("SEM GTIN");
}

// Whether every item of the document may go to an addressee declared exempt where the state takes no such
// addressee: each with ICMS by substitution, or exempt or not taxed, by the code its issuer states.
bool ItensParaContribuinteIsento(const TNFe& nfe) {
    static constexpr TdfCSTIcms csts[] = {cst10, cst30, cst40, cst41, cst60, cst70};
    static constexpr TdfCSOSNIcms csosns[] = {csosn103, csosn201, csosn202, csosn203,
                                              csosn300, csosn400, csosn500};
    // Simples Nacional issuers are judged by each item's CSOSN and all others by its CST; a
    // document with no items passes.
    const bool simples = nfe.Emit.CRT == crtSimplesNacional;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TICMS& icms = nfe.Det[i].Imposto.ICMS;
        const bool poupado =
            simples ? std::find(std::begin(csosns), std::end(csosns), icms.CSOSN) != std::end(csosns)
                    : std::find(std::begin(csts), std::end(csts), icms.CST) != std::end(csts);
        // A single item outside its list decides the answer.
        if (!poupado) return false;
    }
    return true;
}

} // namespace

// Holds references to the invoice and its document, so both must outlive this object.
TRegrasNegocioNFe::TRegrasNegocioNFe(NotaFiscal& nota) : FNota(nota), FNFe(nota.NFe()) {}

std::function<QDateTime()>& TRegrasNegocioNFe::Relogio() {
    // All instances share one clock; because a reference is returned, a caller may replace it to
    // fix the time Validar uses.
    static std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };
    return relogio;
}

void TRegrasNegocioNFe::Regra(bool falha, const char* mensagem) {
    if (falha) FErros += QString::fromUtf8(mensagem) + QStringLiteral("\r\n");
}

void TRegrasNegocioNFe::RegraItem(bool falha, const char* mensagem, int nItem) {
    // The item messages end in "[nItem: ", so item 3 reads "...[nItem: 3]".
    if (falha) FErros += QString::fromUtf8(mensagem) + QString::number(nItem) + QStringLiteral("]\r\n");
}

QString TRegrasNegocioNFe::Validar() {
    // The reference instant is the current clock reading plus five minutes, the slack that dates
    // in the future get. All state is reset, so the same object can run again.
    FInstante = Local(Relogio()()).addSecs(300);
    FErros.clear();
    FSomas = {};
    FUFConsumo = FFaturamentoDireto = FImportacao = false;
    FVersao = FNFe.infNFe.GetVersao();

    Gerais();
    // Models other than 65 and 55 skip the model rules but still get all the others.
    if (FNFe.Ide.modelo == 65)
        Consumidor();
    else if (FNFe.Ide.modelo == 55)
        NFe55();
    Autorizados();
    // Items are checked before Totais, which compares the document's totals with the sums and
    // flags they leave.
    for (int i = 0; i < FNFe.Det.Count(); ++i)
        Item(FNFe.Det[i]);
    Totais();
    Pagamentos();

    // The header with the invoice number is added only when some rule failed, so an empty result
    // means that none did.
    if (!FErros.isEmpty())
        FErros = QStringLiteral("Erro(s) nas Regras de negócios da nota: ") + QString::number(FNFe.Ide.nNF) +
                 QStringLiteral("\r\n") + FErros;
    return FErros;
}

void TRegrasNegocioNFe::Gerais() {
    const TIde& ide = FNFe.Ide;
    const TEmit& emitente = FNFe.Emit;
    // The configuration is reached through the friend access that NotaFiscal grants.
    const TConfiguracoesNFe& c = FNota.FConfiguracoes;
    const TdfTipoEmissao forma = c.Geral().FormaEmissao;
    const int ufEmitente = UFParaCodigo(emitente.EnderEmit.UF);

    Regra(FVersao < 3.10, "701-Rejeição: Versão inválida");
    Regra(!FNota.ConferirChaveComCampos(),
          "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à "
          "concatenação dos campos correspondentes");
    Regra(!ValidarCodigoNumerico(ide.cNF, ide.nNF), "897-Rejeição: Código numérico em formato inválido ");
    // Compared as text: city 3550308 gives "35", matched against the web service's UF code written
    // out.
    Regra(QString::number(emitente.EnderEmit.cMun).left(2) != QString::number(c.WebServices().UFCodigo()),
          "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora");
    // With FInstante five minutes ahead, an emission up to five minutes in the future still
    // passes.
    Regra(Local(ide.dEmi) > FInstante,
          "703-Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
    // E.g. an emission 31 days before now fails.
    Regra(MaisDe30Dias(Local(ide.dEmi), FInstante), "228-Rejeição: Data de Emissão muito atrasada");
    // The key's check digit is judged here, since ConferirChaveComCampos leaves it out.
    Regra(!ValidarChaveAcesso(FNFe.infNFe.ID),
          "253-Rejeição: Digito Verificador da chave de acesso composta inválida");
    Regra(!ValidarCodigoMunicipio(ide.cMunFG),
          "270-Rejeição: Código Município do Fato Gerador: dígito inválido");
    Regra(DoisPrimeiros(ide.cMunFG) != ufEmitente,
          "271-Rejeição: Código Município do Fato Gerador: difere da UF do emitente");
    const bool contingenciaSVC = ide.tpEmis == teSCAN || ide.tpEmis == teSVCAN || ide.tpEmis == teSVCRS;
    // Contingency types 3, 6 and 7 are refused while the configuration issues normally. 571 and
    // 713 then require the type to match the configured contingency.
    Regra(contingenciaSVC && forma == teNormal,
          "570-Rejeição: Tipo de Emissão 3, 6 ou 7 só é válido nas contingências SCAN/SVC");
    Regra(ide.tpEmis != teSCAN && forma == teSCAN,
          "571-Rejeição: Tipo de Emissão informado diferente de 3 para contingência SCAN");
    Regra((forma == teSVCAN || forma == teSVCRS) && ide.tpEmis != teSVCAN && ide.tpEmis != teSVCRS,
          "713-Rejeição: Tipo de Emissão diferente de 6 ou 7 para contingência da SVC acessada");
    Regra(c.WebServices().Ambiente != ide.tpAmb, "252-Rejeição: Ambiente informado diverge do Ambiente de "
                                                 "recebimento (Tipo do ambiente da NF-e difere "
                                                 "do ambiente do Web Service)");
    Regra((ide.procEmi == peAvulsaFisco || ide.procEmi == peAvulsaContribuinte) && ide.tpEmis != teNormal,
          "370-Rejeição: Nota Fiscal Avulsa com tipo de emissão inválido");
    // A normal emission may carry neither a justification nor a set contingency date.
    Regra(ide.tpEmis == teNormal && (!ide.xJust.isEmpty() || Preenchida(ide.dhCont)),
          "556-Justificativa de entrada em contingência não deve ser informada para tipo de emissão normal");
    Regra((ide.tpEmis == teContingencia || ide.tpEmis == teFSDA || ide.tpEmis == teOffLine) &&
              ide.xJust.isEmpty(),
          "557-A Justificativa de entrada em contingência deve ser informada");
    // dhCont is judged only when set, with the same window as the emission date.
    Regra(Preenchida(ide.dhCont) && Local(ide.dhCont) > FInstante,
          "558-Rejeição: Data de entrada em contingência posterior a data de recebimento");
    Regra(Preenchida(ide.dhCont) && MaisDe30Dias(Local(ide.dhCont), FInstante),
          "569-Rejeição: Data de entrada em contingência muito atrasada");
    Regra(!Validador::CNPJouCPFValido(emitente.CNPJCPF), "207-Rejeição: CNPJ do emitente inválido");
    Regra(!ValidarCodigoMunicipio(emitente.EnderEmit.cMun),
          "272-Rejeição: Código Município do Emitente: dígito inválido");
    Regra(DoisPrimeiros(emitente.EnderEmit.cMun) != ufEmitente,
          "273-Rejeição: Código Município do Emitente: difere da UF do emitente");
    Regra(emitente.IE.isEmpty(), "229-Rejeição: IE do emitente não informada");
    Regra(!Validador::IEValida(emitente.IE, emitente.EnderEmit.UF), "209-Rejeição: IE do emitente inválida ");
    // Only an addressee document of 14 or more digits is checked here, as a CNPJ; a CPF is checked
    // in NFe55.
    Regra(Validador::DocumentoLimpo(FNFe.Dest.CNPJCPF).size() >= 14 &&
              !Validador::CNPJValido(FNFe.Dest.CNPJCPF),
          "208-Rejeição: CNPJ do destinatário inválido");
    LocalRetiradaEntrega(
        FNFe.Retirada,
        "513-Rejeição: Código Município do Local de Retirada deve ser 9999999 para UF retirada = "
        "\"EX\"",
        "276-Rejeição: Código Município do Local de Retirada: dígito inválido",
        "277-Rejeição: Código Município do Local de Retirada: difere da UF do Local de Retirada");
    LocalRetiradaEntrega(
        FNFe.Entrega,
        "515-Rejeição: Código Município do Local de Entrega deve ser 9999999 para UF entrega = "
        "\"EX\"",
        "278-Rejeição: Código Município do Local de Entrega: dígito inválido",
        "279-Rejeição: Código Município do Local de Entrega: difere da UF do Local de Entrega");
    const TTransporta& t = FNFe.Transp.Transporta;
    const qsizetype digitos = Validador::DocumentoLimpo(t.CNPJCPF).size();
    // The digit count picks the check: 14 or more for CNPJ, 11 or fewer for CPF. A document of 12
    // or 13 digits meets neither rule.
    Regra(!Vazio(t.CNPJCPF) && digitos >= 14 && !Validador::CNPJValido(t.CNPJCPF),
          "542-Rejeição: CNPJ do Transportador inválido");
    Regra(!Vazio(t.CNPJCPF) && digitos <= 11 && !Validador::CPFValido(t.CNPJCPF),
          "543-Rejeição: CPF do Transportador inválido");
    Regra(!Vazio(t.IE) && Vazio(t.UF), "559-Rejeição: UF do Transportador não informada");
    Regra(!Vazio(t.IE) && !Validador::IEValida(t.IE, t.UF), "544-Rejeição: IE do Transportador inválida");
}

void TRegrasNegocioNFe::LocalRetiradaEntrega(const TRetirada& local, const char* r513, const char* r276,
                                             const char* r277) {
    // A group left empty, with no UF, city name or code, fires none of the three rules.
    const bool exterior = local.UF == QLatin1String("EX");
    // Abroad ("EX") the city must be 9999999, and the digit check and the UF match are then
    // skipped.
    Regra(exterior && local.cMun != 9999999, r513);
    Regra(!exterior && !local.xMun.isEmpty() && !ValidarCodigoMunicipio(local.cMun), r276);
    // The UF match needs both a UF and a positive city code, compared through the code's first two
    // digits.
    Regra(!local.UF.isEmpty() && !exterior && local.cMun > 0 &&
              DoisPrimeiros(local.cMun) != UFParaCodigo(local.UF),
          r277);
}

void TRegrasNegocioNFe::Consumidor() {
    const TIde& ide = FNFe.Ide;
    const TTransp& tr = FNFe.Transp;
    const bool domicilio = ide.indPres == pcEntregaDomicilio;
    const QString& uf = FNFe.Emit.EnderEmit.UF;
    // The states that refuse home delivery of a consumer invoice: none today.
    static const QStringList ufsSemEntrega = {QStringLiteral("XX")};

    // FInstante minus 600 seconds is five minutes before the real current time. So for normal,
    // SCAN and SVC emissions, an NFC-e issued 6 minutes ago fails and one issued 4 minutes ago
    // passes.
    Regra(FInstante.addSecs(-600) > Local(ide.dEmi) && (ide.tpEmis == teNormal || ide.tpEmis == teSCAN ||
                                                        ide.tpEmis == teSVCAN || ide.tpEmis == teSVCRS),
          "704-Rejeição: NFC-e com Data-Hora de emissão atrasada");
    Regra(Preenchida(ide.dSaiEnt), "705-Rejeição: NFC-e com data de entrada/saída");
    Regra(ide.tpNF == tnEntrada, "706-Rejeição: NFC-e para operação de entrada");
    Regra(ide.idDest != doInterna, "707-NFC-e para operação interestadual ou com o exterior");
    Regra(ide.tpImp != tiNFCe && ide.tpImp != tiMsgEletronica,
          "709-Rejeição: NFC-e com formato de DANFE inválido");
    Regra(ide.tpEmis == teOffLine && uf == QLatin1String("SP"),
          "712-Rejeição: NF-e com contingência off-line");
    Regra(ide.tpEmis == teSCAN, "782-Rejeição: NFC-e não é autorizada pelo SCAN");
    Regra(ide.tpEmis == teSVCAN || ide.tpEmis == teSVCRS, "783-Rejeição: NFC-e não é autorizada pela SVC");
    Regra(ide.finNFe != fnNormal, "715-Rejeição: Rejeição: NFC-e com finalidade inválida");
    Regra(ide.indFinal == cfNao, "716-Rejeição: NFC-e em operação não destinada a consumidor final");
    // Only presencial sales and home deliveries are accepted.
    Regra(ide.indPres != pcPresencial && !domicilio, "717-Rejeição: NFC-e em operação não presencial");
    Regra(domicilio && ufsSemEntrega.contains(uf),
          "785-Rejeição: NFC-e com entrega a domicílio não permitida pela UF");
    Regra(ide.NFref.Count() > 0, "708-Rejeição: NFC-e não pode referenciar documento fiscal");
    Regra(!Vazio(FNFe.Emit.IEST), "718-Rejeição: NFC-e não deve informar IE de Substituto Tributário");
    Regra(domicilio && Vazio(FNFe.Entrega.xLgr) && Vazio(FNFe.Dest.EnderDest.xLgr),
          "787-Rejeição: NFC-e de entrega a domicílio sem a identificação do destinatário");
    Regra(FNFe.Dest.indIEDest != inNaoContribuinte,
          "789-Rejeição: NFC-e para destinatário contribuinte de ICMS");
    Regra(!Vazio(FNFe.Dest.IE), "729-Rejeição: NFC-e com informação da IE do destinatário");
    Regra(!Vazio(FNFe.Dest.ISUF), "730-Rejeição: NFC-e com Inscrição Suframa");
    // Freight and transporter data are allowed only with home delivery, where 786 then demands the
    // transporter's document and name.
    Regra(tr.modFrete != mfSemFrete && !domicilio, "753-Rejeição: NFC-e com Frete");
    const TTransporta& t = tr.Transporta;
    Regra(!domicilio && (!Vazio(t.CNPJCPF) || !Vazio(t.xNome) || !Vazio(t.IE) || !Vazio(t.xEnder) ||
                         !Vazio(t.xMun) || !Vazio(t.UF)),
          "754-Rejeição: NFC-e com dados do Transportador");
    Regra(domicilio && (Vazio(t.CNPJCPF) || Vazio(t.xNome)),
          "786-Rejeição: NFC-e de entrega a domicílio sem dados do Transportador");
    const TretTransp& r = tr.retTransp;
    // Any positive value, any CFOP or any city code in the retention group fails the rule.
    Regra(Positivo(r.vServ) || Positivo(r.vBCRet) || Positivo(r.pICMSRet) || Positivo(r.vICMSRet) ||
              !Vazio(r.CFOP) || r.cMunFG >= 1,
          "755-Rejeição: NFC-e com dados de Retenção do ICMS no Transporte");
    const TveicTransp& v = tr.veicTransp;
    Regra(!Vazio(v.placa) || !Vazio(v.UF) || !Vazio(v.RNTC),
          "756-Rejeição: NFC-e com dados do veículo de Transporte");
    Regra(tr.Reboque.Count() > 0, "757-Rejeição: NFC-e com dados de Reboque do veículo de Transporte");
    Regra(!Vazio(tr.vagao), "758-Rejeição: NFC-e com dados do Vagão de Transporte");
    Regra(!Vazio(tr.balsa), "759-Rejeição: NFC-e com dados da Balsa de Transporte");
    const TFat& f = FNFe.Cobr.Fat;
    Regra(!Vazio(f.nFat) || Positivo(f.vOrig) || Positivo(f.vDesc) || Positivo(f.vLiq) ||
              FNFe.Cobr.Dup.Count() > 0,
          "760-Rejeição: NFC-e com dados de cobrança (Fatura, Duplicata)");
    Regra(FNFe.pag.Count() == 0, "769-Rejeição: NFC-e deve possuir o grupo de Formas de Pagamento");
    const TCompra& compra = FNFe.compra;
    // The three purchase fields are joined after trimming, so text in any one of them fails.
    Regra(!(compra.xNEmp.trimmed() + compra.xPed.trimmed() + compra.xCont.trimmed()).isEmpty(),
          "762-Rejeição: NFC-e com dados de compras (Empenho, Pedido, Contrato)");
    const TCana& cana = FNFe.cana;
    Regra(!Vazio(cana.safra) || !Vazio(cana.ref) || cana.fordia.Count() > 0 || cana.deduc.Count() > 0,
          "763-Rejeição: NFC-e com dados de aquisição de Cana");
}

void TRegrasNegocioNFe::NFe55() {
    const TIde& ide = FNFe.Ide;
    const TDest& dest = FNFe.Dest;
    const QString& ufEmit = FNFe.Emit.EnderEmit.UF;
    const bool saida = Preenchida(ide.dSaiEnt);

    // 504 and 505 keep the exit date within 30 days either side of the reference instant, and 506
    // keeps it no earlier than the emission. None of them applies while dSaiEnt is unset.
    Regra(saida && MaisDe30Dias(FInstante, Local(ide.dSaiEnt)),
          "504-Rejeição: Data de Entrada/Saída posterior ao permitido");
    Regra(saida && MaisDe30Dias(Local(ide.dSaiEnt), FInstante),
          "505-Rejeição: Data de Entrada/Saída anterior ao permitido");
    Regra(saida && Local(ide.dSaiEnt) < Local(ide.dEmi),
          "506-Rejeição: Data de Saída menor que a Data de Emissão");
    Regra(ide.tpImp == tiNFCe || ide.tpImp == tiMsgEletronica,
          "710-Rejeição: NF-e com formato de DANFE inválido");
    Regra(ide.tpEmis == teOffLine, "711-Rejeição: NF-e com contingência off-line");
    const bool complementar = ide.finNFe == fnComplementar;
    Regra(complementar && ide.NFref.Count() == 0,
          "254-Rejeição: NF-e complementar não possui NF referenciada");
    Regra(complementar && ide.NFref.Count() > 1,
          "255-Rejeição: NF-e complementar possui mais de uma NF referenciada");
    // The reference checks run only when there is exactly one reference, the case that passes both
    // 254 and 255.
    if (complementar && ide.NFref.Count() == 1) {
        const TNFrefCollectionItem& ref = ide.NFref[0];
        const QString& cnpj = FNFe.Emit.CNPJCPF;
        // Each kind of reference is compared only when its CNPJ is given, and it is compared with
        // the issuer's CNPJCPF as text.
        Regra((!ref.RefNF.CNPJ.isEmpty() && ref.RefNF.CNPJ != cnpj) ||
                  (!ref.RefNFP.CNPJCPF.isEmpty() && ref.RefNFP.CNPJCPF != cnpj),
              "269-Rejeição: CNPJ Emitente da NF Complementar difere do CNPJ da NF Referenciada");
        const int uf = UFParaCodigo(ufEmit);
        // A kind of reference counts as given when its nNF is positive.
        Regra((ref.RefNF.nNF > 0 && ref.RefNF.cUF != uf) || (ref.RefNFP.nNF > 0 && ref.RefNFP.cUF != uf),
              "678-Rejeição: NF referenciada com UF diferente da NF-e complementar");
    }
    Regra(ide.finNFe == fnDevolucao && ide.NFref.Count() == 0,
          "321-Rejeição: NF-e devolução não possui NF referenciada");
    Regra(ide.indPres == pcEntregaDomicilio,
          "794-Rejeição: NF-e com indicativo de NFC-e com entrega a domicílio");
    const QString digitos = Validador::DocumentoLimpo(dest.CNPJCPF);
    // A non-empty addressee document of at most 11 digits is checked as a CPF.
    Regra(!digitos.isEmpty() && digitos.size() <= 11 && !Validador::CPFValido(dest.CNPJCPF),
          "237-Rejeição: CPF do destinatário inválido");
    Regra(ide.idDest == doInterestadual && Vazio(dest.CNPJCPF),
          "721-Rejeição: Operação interestadual deve informar CNPJ ou CPF");
    Regra(ide.idDest == doInterna && !Vazio(dest.idEstrangeiro) && ide.indFinal != cfConsumidorFinal,
          "723-Rejeição: Operação interna com idEstrangeiro informado deve ser para consumidor final");
    Regra(Vazio(dest.xNome), "724-Rejeição: NF-e sem o nome do destinatário");
    Regra(Vazio(dest.EnderDest.xLgr), "726-Rejeição: NF-e sem a informação de endereço do destinatário");
    const bool exterior = dest.EnderDest.UF == QLatin1String("EX");
    Regra(
        exterior && dest.EnderDest.cMun != 9999999,
        "509-Rejeição: Informado código de município diferente de \"9999999\" para operação com o exterior");
    Regra(ide.idDest == doExterior && !exterior, "727-Rejeição: Operação com Exterior e UF diferente de EX");
    Regra(ide.idDest == doInterestadual && exterior,
          "771-Rejeição: Operação Interestadual e UF de destino com EX");
    Regra(ide.idDest == doInterna && dest.EnderDest.UF != ufEmit && ide.indPres != pcPresencial,
          "773-Rejeição: Operação Interna e UF de destino difere da UF do emitente - não presencial");
    Regra(ide.idDest == doExterior && dest.indIEDest != inNaoContribuinte,
          "790-Rejeição: Operação com Exterior para destinatário Contribuinte de ICMS");
    Regra(dest.indIEDest == inNaoContribuinte && ide.indFinal != cfConsumidorFinal,
          "696-Rejeição: Operação com não contribuinte deve indicar operação com consumidor final");
    // Rejected only when the addressee's state refuses exempt contributors and some item falls
    // outside the codes ItensParaContribuinteIsento accepts.
    Regra(dest.indIEDest == inIsento && UFSemContribuinteIsento(dest.EnderDest.UF) &&
              !ItensParaContribuinteIsento(FNFe),
          "805-Rejeição: A SEFAZ do destinatário não permite Contribuinte Isento de Inscrição Estadual");
    // Before version 4.00 payments must be absent, and the rules after this point, billing
    // included, are skipped.
    if (FVersao < 4.00) {
        Regra(FNFe.pag.Count() > 0, "768-Rejeição: NF-e não deve possuir o grupo de Formas de Pagamento");
        return;
    }
    Regra(FNFe.pag.Count() == 0, "769-Rejeição: NF-e deve possuir o grupo de Formas de Pagamento");
    Regra(ide.indPres == pcPresencialForaEstabelecimento && ide.NFref.Count() == 0,
          "864-Rejeição: NF-e com indicativo de Operação presencial, fora do estabelecimento e não informada "
          "NF "
          "referenciada");
    const TveicTransp& v = FNFe.Transp.veicTransp;
    Regra(ide.idDest == doInterestadual &&
              (!Vazio(v.placa) || !Vazio(v.UF) || !Vazio(v.RNTC) || FNFe.Transp.Reboque.Count() > 0),
          "868-Rejeição: Grupos Veiculo Transporte e Reboque não devem ser informados");
    // Billing is checked only for normal and complementary invoices.
    if (ide.finNFe == fnNormal || ide.finNFe == fnComplementar) Cobranca();
}

void TRegrasNegocioNFe::Cobranca() {
    const TFat& f = FNFe.Cobr.Fat;
    // Money values are compared exactly, with no tolerance.
    Regra(f.vOrig < f.vDesc, "895-Rejeição: Valor do Desconto da Fatura maior que Valor Original da Fatura");
    Regra(f.vLiq != f.vOrig - f.vDesc,
          "896-Rejeição: Valor Liquido da Fatura difere do Valor Original menos o Valor do Desconto");
    const QDate emissao = FNFe.Ide.dEmi.date();
    // The first installment is compared with the emission date, so one due before that date fails
    // both 894 and 867.
    QDate anterior = emissao;
    Currency soma;
    for (int i = 0; i < FNFe.Cobr.Dup.Count(); ++i) {
        const TDupCollectionItem& d = FNFe.Cobr.Dup[i];
        soma += d.vDup;
        // An unset due date becomes an invalid QDate, which fails both date rules.
        const QDate venc = Preenchida(d.dVenc) ? d.dVenc.date() : QDate();
        Regra(d.nDup.isEmpty(), "857-Rejeição: Número da parcela inválido ou não informado");
        Regra(!venc.isValid() || venc < emissao,
              "894-Rejeição: Data de vencimento da parcela não informada ou menor que Data de Emissão");
        Regra(
            !venc.isValid() || venc < anterior,
            "867-Rejeição: Data de vencimento da parcela não informada ou menor que a Data de vencimento da "
            "parcela anterior");
        // Each installment's due date becomes the lower bound for the next.
        anterior = venc;
    }
    // The installments may add up to more than the net value. They fail when below vOrig minus
    // vDesc, or below a positive vLiq: with vOrig 100, vDesc 10 and vLiq 90, installments of 50
    // and 30 fail, and 50 and 50 pass.
    if (FNFe.Cobr.Dup.Count() > 0)
        Regra((Positivo(f.vLiq) && f.vLiq > soma) || soma < f.vOrig - f.vDesc,
              "872-Rejeição: Soma do valor das parcelas difere do Valor Líquido da Fatura");
}

void TRegrasNegocioNFe::Autorizados() {
    for (int i = 0; i < FNFe.autXML.Count(); ++i) {
        const QString& doc = FNFe.autXML[i].CNPJCPF;
        const qsizetype digitos = Validador::DocumentoLimpo(doc).size();
        // An empty document has 0 digits and so is checked as a CPF.
        Regra(digitos <= 11 && !Validador::CPFValido(doc),
              "325-Rejeição: CPF autorizado para download inválido");
        Regra(digitos > 11 && !Validador::CNPJValido(doc),
              "323-Rejeição: CNPJ autorizado para download inválido");
    }
}

void TRegrasNegocioNFe::Item(const TDetCollectionItem& item) {
    const TProd& p = item.Prod;
    const TICMS& icms = item.Imposto.ICMS;
    const TComb& comb = p.comb;
    const int n = p.nItem;
    const bool v4 = FVersao >= 4.00;

    const QString ncm = p.NCM.trimmed();
    // The NCM "00" is exempt from the full eight-digit rule.
    RegraItem(ncm != QLatin1String("00") && ncm.size() < 8,
              "777-Rejeição: Obrigatória a informação do NCM completo [nItem: ", n);
    if (FNFe.Ide.modelo == 65) ItemConsumidor(item);
    if (FNFe.Ide.modelo == 55) ItemDestino(item);
    // For model 55 from version 4.00, an item with ANP code GProdutoGLP needs a positive vPart.
    RegraItem(FNFe.Ide.modelo == 55 && v4 && comb.cProdANP == GProdutoGLP && !Positivo(comb.vPart),
              "856-Rejeição: Campo valor de partida não preenchido para produto GLP [nItem: ", n);
    // Only CST 00, 10, 20 and 70 on normal invoices compare vICMS with pICMS times vBC, within
    // ICMSDifereDoProduto's 0.01.
    RegraItem((icms.CST == cst00 || icms.CST == cst10 || icms.CST == cst20 || icms.CST == cst70) &&
                  FNFe.Ide.finNFe == fnNormal && ICMSDifereDoProduto(icms.vICMS, icms.pICMS, icms.vBC),
              "528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: ", n);
    RegraItem(icms.motDesICMS == mdiSuframa && FNFe.Dest.ISUF.isEmpty(),
              "625-Rejeição: Inscrição SUFRAMA deve ser informada na venda com isenção para ZFM [nItem: ", n);
    const TISSQN& iss = item.Imposto.ISSQN;
    // Any ISSQN value or code on an item needs the issuer's municipal registration.
    RegraItem(
        FNFe.Emit.IM.isEmpty() && (Positivo(iss.vBC) || Positivo(iss.vAliq) || Positivo(iss.vISSQN) ||
                                   iss.cMunFG > 0 || !iss.cListServ.isEmpty()),
        "530-Rejeição: Operação com tributação de ISSQN sem informar a Inscrição Municipal [nItem: ", n);
    RegraItem(iss.cMunFG > 0 && !ValidarCodigoMunicipio(iss.cMunFG),
              "287-Rejeição: Código Município do FG - ISSQN: dígito inválido [nItem: ", n);
    if (v4) {
        // cEAN counts as a GTIN unless it is blank or exactly "SEM GTIN"; 885 and 886 then require
        // the other GTIN of the pair.
        const bool gtin = !Vazio(p.cEAN) && !SemGTIN(p.cEAN);
        RegraItem(gtin && !Validador::GTINValido(p.cEAN), "611-Rejeição: GTIN (cEAN) inválido [nItem: ", n);
        RegraItem(gtin && !Validador::PrefixoGTINValido(p.cEAN),
                  "882-Rejeição: GTIN (cEAN) com prefixo inválido [nItem: ", n);
        RegraItem(gtin && (Vazio(p.cEANTrib) || SemGTIN(p.cEANTrib.trimmed())),
                  "885-Rejeição: GTIN informado, mas não informado o GTIN da unidade tributável [nItem: ", n);
        const bool gtinTrib = !Vazio(p.cEANTrib) && !SemGTIN(p.cEANTrib);
        RegraItem(gtinTrib && !Validador::GTINValido(p.cEANTrib),
                  "612-Rejeição: GTIN da unidade tributável (cEANTrib) inválido [nItem: ", n);
        RegraItem(gtinTrib && !Validador::PrefixoGTINValido(p.cEANTrib),
                  "884-Rejeição: GTIN da unidade tributável (cEANTrib) com prefixo inválido [nItem: ", n);
        RegraItem(gtinTrib && (Vazio(p.cEAN) || SemGTIN(p.cEAN.trimmed())),
                  "886-Rejeição: GTIN da unidade tributável informado, mas não informado o GTIN [nItem: ", n);
        // A blank cEAN always fails, while "SEM GTIN" is accepted.
        RegraItem(Vazio(p.cEAN), "889-Rejeição: Obrigatória a informação do GTIN para o produto [nItem: ", n);
        RegraItem(p.indEscala == ieNaoRelevante && p.CNPJFab.isEmpty(),
                  "879-Rejeição: Informado item Produzido em Escala NÃO Relevante e não informado CNPJ do "
                  "Fabricante [nItem: ",
                  n);
        RegraItem(!p.CNPJFab.isEmpty() && !Validador::CNPJValido(p.CNPJFab),
                  "489-Rejeição: CNPJFab informado inválido (DV ou zeros) [nItem: ", n);
        RegraItem(
            comb.cProdANP == GProdutoGLP && p.uTrib.toUpper() != QLatin1String("KG"),
            "854-Rejeição: Unidade Tributável (tag:uTrib) incompatível com produto informado [nItem: ", n);
        // Once any item is consumed in a state other than the issuer's, Totais skips rule 772.
        if (!FUFConsumo && !comb.UFcons.isEmpty() && comb.UFcons != FNFe.Emit.EnderEmit.UF) FUFConsumo = true;
        // For each batch, the manufacture day may not follow the issue day, and the expiry may not
        // precede the manufacture.
        for (int i = 0; i < p.rastro.Count(); ++i) {
            const TRastroCollectionItem& r = p.rastro[i];
            // A day against a day: the issue's own date at the offset it was issued with, not UTC's.
            RegraItem(r.dFab.date() > FNFe.Ide.dEmi.date(),
                      "877-Rejeição: Data de fabricação maior que a data de processamento [nItem: ", n);
            RegraItem(r.dVal < r.dFab,
                      "870-Rejeição: Data de validade incompatível com data de fabricação [nItem: ", n);
        }
        // The rule fires once for each medication with an ANVISA code while the item has no batch
        // group.
        for (int i = 0; i < p.med.Count(); ++i)
            RegraItem(!p.med[i].cProdANVISA.isEmpty() && p.rastro.Count() == 0,
                      "873-Rejeição: Operação com medicamentos e não informado os campos de rastreabilidade "
                      "[nItem: ",
                      n);
        RegraItem(comb.cProdANP != GProdutoGLP &&
                      (Positivo(comb.pGLP) || Positivo(comb.pGNn) || Positivo(comb.pGNi)),
                  "461-Rejeição: Informado campos de percentual de GLP e/ou GLGNn e/ou GLGNi para produto "
                  "diferente "
                  "de GLP [nItem: ",
                  n);
        // The three percentages must add up to exactly 100.
        RegraItem(
            comb.cProdANP == GProdutoGLP && comb.pGLP + comb.pGNn + comb.pGNi != Currency(100),
            "855-Rejeição: Somatório percentuais de GLP derivado do petróleo, GLGNn e GLGNi diferente de 100 "
            "[nItem: ",
            n);
    }
    // Every item is summed after its own rules, whatever its model or version.
    Somar(item);
}

void TRegrasNegocioNFe::ItemDestino(const TDetCollectionItem& item) {
    const TIde& ide = FNFe.Ide;
    const TICMS& icms = item.Imposto.ICMS;
    const int n = item.Prod.nItem;
    const int cfop = Texto::SomenteNumeros(item.Prod.CFOP).toInt();
    RegraItem(CFOPInterno(cfop) && ide.idDest != doInterna,
              "733-Rejeição: CFOP de operação interna e idDest <> 1 [nItem: ", n);
    RegraItem(CFOPInterestadual(cfop) && ide.idDest != doInterestadual,
              "732-Rejeição: CFOP de operação interestadual e idDest <> 2 [nItem: ", n);
    const bool naoContribuinte = FNFe.Dest.indIEDest == inNaoContribuinte;
    // The writer carries the destination state's group only with the share it states.
    RegraItem(ide.idDest == doInterestadual && ide.indFinal == cfConsumidorFinal && naoContribuinte &&
                  ICMSUFDestExigido(FNFe.Emit.CRT, ide.tpNF, icms.CST, cfop) &&
                  !Positivo(item.Imposto.ICMSUFDest.pICMSInterPart),
              "694-Rejeição: Não informado o grupo de ICMS para a UF de destino [nItem: ", n);
    // Simples Nacional issuers may not use CSOSN 101, 201, 202, 203 or 900 when the addressee is a
    // non-contributor.
    RegraItem(FNFe.Emit.CRT == crtSimplesNacional && naoContribuinte &&
                  (icms.CSOSN == csosn101 || icms.CSOSN == csosn201 || icms.CSOSN == csosn202 ||
                   icms.CSOSN == csosn203 || icms.CSOSN == csosn900),
              "600-Rejeição: CSOSN incompatível na operação com Não Contribuinte [nItem: ", n);
}

void TRegrasNegocioNFe::ItemConsumidor(const TDetCollectionItem& item) {
    const TProd& p = item.Prod;
    const TImposto& imp = item.Imposto;
    const int n = p.nItem;
    static const QString cfopsNFCe = QStringLiteral("XXXX,5101,5102,5103,5104,5115,5405,5656,5667,5933");
    const QString cfop = Texto::SomenteNumeros(p.CFOP);
    // The CFOP's digits are looked up in the comma-separated list text, and an item with no digits
    // fails.
    RegraItem(cfop.isEmpty() || !cfopsNFCe.contains(cfop),
              "725-Rejeição: NFC-e com CFOP inválido [nItem: ", n);
    RegraItem(p.IndTot == itNaoSomaTotalNFe,
              "774-Rejeição: NFC-e com indicador de item não participante do total [nItem: ", n);
    RegraItem(!p.veicProd.chassi.isEmpty(), "736-Rejeição: NFC-e com grupo de Veículos novos [nItem: ", n);
    RegraItem(p.med.Count() > 0, "737-Rejeição: NFC-e com grupo de Medicamentos [nItem: ", n);
    RegraItem(p.arma.Count() > 0, "738-Rejeição: NFC-e com grupo de Armamentos [nItem: ", n);
    RegraItem(!p.nRECOPI.isEmpty(), "348-Rejeição: NFC-e com grupo RECOPI [nItem: ", n);
    RegraItem(imp.ICMS.CST == cst50, "766-Rejeição: NFC-e com CST 50-Suspensão [nItem: ", n);
    RegraItem(imp.ICMS.CST == cst51, "740-Rejeição: NFC-e com CST 51-Diferimento [nItem: ", n);
    RegraItem(imp.ICMS.CST == cstPart10 || imp.ICMS.CST == cstPart90,
              "741-Rejeição: NFC-e com Partilha de ICMS entre UF [nItem: ", n);
    const TIPI& ipi = imp.IPI;
    // The IPI group counts as present for any nonzero value, negative ones included, while the
    // other groups count only positive values.
    RegraItem(!ipi.cEnq.isEmpty() || ipi.vBC.Raw() != 0 || ipi.qUnid.Raw() != 0 || ipi.vUnid.Raw() != 0 ||
                  ipi.pIPI.Raw() != 0 || ipi.vIPI.Raw() != 0,
              "742-Rejeição: NFC-e com grupo do IPI [nItem: ", n);
    const TII& ii = imp.II;
    // An import CFOP, one starting with '3', fails as if the II group were given.
    RegraItem(Positivo(ii.vBc) || Positivo(ii.vDespAdu) || Positivo(ii.vII) || Positivo(ii.vIOF) ||
                  p.CFOP.startsWith(QLatin1Char('3')),
              "743-Rejeição: NFC-e com grupo do II [nItem: ", n);
    const TPISST& pis = imp.PISST;
    RegraItem(Positivo(pis.vBc) || Positivo(pis.pPis) || Positivo(pis.qBCProd) || Positivo(pis.vAliqProd) ||
                  Positivo(pis.vPIS),
              "746-Rejeição: NFC-e com grupo do PIS-ST [nItem: ", n);
    const TCOFINSST& cof = imp.COFINSST;
    RegraItem(Positivo(cof.vBC) || Positivo(cof.pCOFINS) || Positivo(cof.qBCProd) ||
                  Positivo(cof.vAliqProd) || Positivo(cof.vCOFINS),
              "749-Rejeição: NFC-e com grupo da COFINS-ST [nItem: ", n);
}

void TRegrasNegocioNFe::Somar(const TDetCollectionItem& item) {
    const TProd& p = item.Prod;
    const TImposto& imp = item.Imposto;
    // These flags are set before the total filter, so items outside the total still set them.
    if (p.veicProd.tpOP == toFaturamentoDireto) FFaturamentoDireto = true;
    if (p.CFOP.startsWith(QLatin1Char('3'))) FImportacao = true;
    // Only items that add to the invoice total are summed.
    if (p.IndTot != itSomaTotalNFe) return;
    TSomas& s = FSomas;
    s.vTotTrib += imp.vTotTrib;
    s.vBC += imp.ICMS.vBC;
    s.vICMS += imp.ICMS.vICMS;
    s.vICMSDeson += imp.ICMS.vICMSDeson;
    s.vBCST += imp.ICMS.vBCST;
    s.vST += imp.ICMS.vICMSST;
    // vProd leaves out items whose NCM is exactly "00", except on adjustment invoices, where every
    // item counts.
    if (p.NCM != QLatin1String("00") || FNFe.Ide.finNFe == fnAjuste) s.vProd += p.vProd;
    s.vFrete += p.vFrete;
    s.vSeg += p.vSeg;
    s.vDesc += p.vDesc;
    s.vII += imp.II.vII;
    s.vIPI += imp.IPI.vIPI;
    s.vPIS += imp.PIS.vPIS;
    s.vCOFINS += imp.COFINS.vCOFINS;
    s.vOutro += p.vOutro;
    // vServ sums each item's ISSQN base.
    s.vServ += imp.ISSQN.vBC;
    s.vFCP += imp.ICMS.vFCP;
    s.vFCPST += imp.ICMS.vFCPST;
    s.vFCPSTRet += imp.ICMS.vFCPSTRet;
    s.vIPIDevol += item.vIPIDevol;
}

void TRegrasNegocioNFe::Totais() {
    const TIde& ide = FNFe.Ide;
    const TICMSTot& t = FNFe.Total.ICMSTot;
    const TSomas& s = FSomas;
    // Rule 772 is skipped once any item named a different state of consumption. It never fires
    // when addressee and issuer share a CNPJ or CPF.
    if (!FUFConsumo)
        Regra(ide.idDest == doInterestadual && FNFe.Dest.EnderDest.UF == FNFe.Emit.EnderEmit.UF &&
                  FNFe.Dest.CNPJCPF != FNFe.Emit.CNPJCPF,
              "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente");
    // Direct billing leaves out ST, FCP-ST and returned IPI. E.g. in the other case vProd 100, vST
    // 10, vFrete 5, vDesc 2 and vICMSDeson 3 give 100+10+5-(2+3) = 110.
    const Currency total =
        FFaturamentoDireto
            ? s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vServ - (s.vDesc + s.vICMSDeson)
            : s.vProd + s.vST + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + s.vServ + s.vFCPST +
                  s.vIPIDevol - (s.vDesc + s.vICMSDeson);
    const bool nfe55 = ide.modelo == 55;
    Regra(t.vBC != s.vBC, "531-Rejeição: Total da BC ICMS difere do somatório dos itens");
    Regra(t.vICMS != s.vICMS, "532-Rejeição: Total do ICMS difere do somatório dos itens");
    Regra(t.vICMSDeson != s.vICMSDeson,
          "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens");
    Regra(t.vBCST != s.vBCST, "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens");
    Regra(t.vST != s.vST, "534-Rejeição: Total do ICMS-ST difere do somatório dos itens");
    Regra(t.vProd != s.vProd, "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens");
    Regra(t.vFrete != s.vFrete, "535-Rejeição: Total do Frete difere do somatório dos itens");
    Regra(t.vSeg != s.vSeg, "536-Rejeição: Total do Seguro difere do somatório dos itens");
    Regra(t.vDesc != s.vDesc, "537-Rejeição: Total do Desconto difere do somatório dos itens");
    Regra(t.vII != s.vII, "601-Rejeição: Total do II difere do somatório dos itens");
    Regra(t.vIPI != s.vIPI, "538-Rejeição: Total do IPI difere do somatório dos itens");
    Regra(t.vPIS != s.vPIS, "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS");
    Regra(t.vCOFINS != s.vCOFINS,
          "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS");
    Regra(t.vOutro != s.vOutro, "604-Rejeição: Total do vOutro difere do somatório dos itens");
    Regra(t.vFCP != s.vFCP, "861-Rejeição: Total do FCP difere do somatório dos itens");
    // The totals of FCP-ST, retained FCP and returned IPI are compared only for model 55.
    Regra(nfe55 && t.vFCPST != s.vFCPST, "862-Rejeição: Total do FCP ST difere do somatório dos itens");
    Regra(nfe55 && t.vFCPSTRet != s.vFCPSTRet, "859-Rejeição: Total do FCP retido anteriormente por "
                                               "Substituição Tributária difere do somatório dos itens");
    Regra(nfe55 && t.vIPIDevol != s.vIPIDevol,
          "863-Rejeição: Total do IPI devolvido difere do somatório dos itens");
    // vNF may equal the total or the total plus the relieved ICMS, 110 or 113 in the example
    // above. The rule is skipped when any item has an import CFOP.
    Regra(!FImportacao && t.vNF != total && t.vNF != total + s.vICMSDeson,
          "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF.");
    Regra(t.vTotTrib != s.vTotTrib,
          "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens");
}

void TRegrasNegocioNFe::Pagamentos() {
    const TpagCollection& pag = FNFe.pag;
    const Currency vNF = FNFe.Total.ICMSTot.vNF;
    Currency soma;
    for (int i = 0; i < pag.Count(); ++i)
        soma += pag[i].vPag;
    const bool consumidor = FNFe.Ide.modelo == 65;
    // Before 4.00 only an NFC-e's payment sum is checked, and it must equal vNF exactly.
    if (FVersao < 4.00) {
        if (consumidor)
            Regra(soma != vNF,
                  "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal");
        return;
    }
    for (int i = 0; i < pag.Count(); ++i)
        Regra(pag[i].tPag == fpOutro && Vazio(pag[i].xPag),
              "441-Rejeição: Descrição do pagamento obrigatória para meio de pagamento 99-outros");
    const TdfFinalidadeNFe fin = FNFe.Ide.finNFe;
    // Finalities other than normal, complementary and return get no further payment rules.
    if (fin == fnNormal || fin == fnComplementar) {
        if (consumidor) {
            bool semPagamento = false;
            // The loop stops at the first payment of the "no payment" type.
            for (int i = 0; i < pag.Count() && !semPagamento; ++i)
                semPagamento = pag[i].tPag == fpSemPagamento;
            Regra(semPagamento, "899-Rejeição: Informado incorretamente o campo meio de pagamento");
            // An NFC-e's payments must cover vNF.
            Regra(vNF > soma, "865-Rejeição: Total dos pagamentos menor que o total da nota");
        }
        // Paying more than vNF needs change: with vNF 90 and payments of 100, vTroco must be 10,
        // while 0 fails 866 and 5 fails 869.
        Regra(pag.vTroco.Raw() == 0 && soma > vNF, "866-Rejeição: Ausência de troco quando o valor dos "
                                                   "pagamentos informados for maior que o total da "
                                                   "nota");
        Regra(Positivo(pag.vTroco) && vNF != soma - pag.vTroco, "869-Rejeição: Valor do troco incorreto");
    } else if (fin == fnDevolucao) {
        // On a return, every payment must be of the "no payment" type.
        for (int i = 0; i < pag.Count(); ++i)
            Regra(pag[i].tPag != fpSemPagamento,
                  "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento");
    }
}
