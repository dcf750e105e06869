#include "ImportaCompraXML.h"

#include "ConfirmacaoCompraXML.h"
#include "MesmaNota.h"
#include "ParteDocumento.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/masterdata/CadastroProduto.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/core/Funcoes.h"
#include "platform/core/Validador.h"
#include "platform/ui/Mensagens.h"

#include "nfe/document/EnumsFiscais.h"
#include "nfe/document/EnumsNFe.h"
#include "nfe/document/NFe.h"
#include "nfe/transmission/ConferenciaNFeRecebida.h"
#include "nfe/transmission/NotasFiscais.h"
#include "nfe/transmission/VzNFe.h"

#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/xml/DocumentoXml.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

QString Q(const char* texto) {
    return QString::fromUtf8(texto);
}

QVariant Moeda(Currency v) {
    return QVariant::fromValue(v);
}

// The XML code of a fiscal enumeration as the purchase item stores it; a code that is no number
// becomes the fallback.
int CodigoNumerico(const QString& codigo, int seNaoNumero = -1) {
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? n : seNaoNumero;
}

// A natural person has an 11-digit document.
QString Classificacao(const QString& documento) {
    return Validador::DocumentoLimpo(documento).size() == 11 ? Q("F") : Q("J");
}

// A party the register lacks, as the invoice describes it.
struct TParteNova {
    QString Tipo{}, Documento{}, IE{}, Nome{}, Fone{}, Endereco{}, Numero{}, Complemento{}, Bairro{},
        Cidade{}, UF{};
    int CEP = 0, IDCidade = 0, CodigoUF = 0, Transportadora = 0;
};

QVariant TextoOuNulo(const QString& texto) {
    return texto.isEmpty() ? QVariant() : QVariant(texto);
}

QVariant NumeroOuNulo(int n) {
    return n > 0 ? QVariant(n) : QVariant();
}

// The party of the document; one the register lacks is registered, and the code its insert gave it is
// returned.
int ParteOuNova(const TParteNova& p) {
    if (const int codigo = CodigoParteDocumento(p.Documento); codigo > 0) return codigo;
    // Postal codes are kept as the registers type them: eight digits, leading zeros included.
    const QString cep = QString::number(p.CEP).rightJustified(8, QLatin1Char('0'));
    return ConexaoSessao()
        .QueryValue(
            Q("insert into CAD_CLIENTES(DATA, CPF_CNPJ, RG_IE, TIPO, CLASSIFICACAO, NOME, NOME_FANTASIA, "
              "FONE, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, IDCIDADE, CODIGOUF, NOMECIDADE, UF, "
              "TRANSPORTADORA) values (:DATA, :CPF_CNPJ, :RG_IE, :TIPO, :CLASSIFICACAO, :NOME, NULL, "
              ":FONE, :ENDERECO, :NUMERO, :COMPLEMENTO, :BAIRRO, :CEP, :IDCIDADE, :CODIGOUF, :NOMECIDADE, "
              ":UF, :TRANSPORTADORA) RETURNING CODIGO"),
            {{Q("DATA"), QDate::currentDate()},
             {Q("CPF_CNPJ"), FormatarCPFCNPJ(p.Documento)},
             {Q("RG_IE"), p.IE},
             {Q("TIPO"), p.Tipo},
             {Q("CLASSIFICACAO"), Classificacao(p.Documento)},
             {Q("NOME"), p.Nome},
             {Q("FONE"), TextoOuNulo(p.Fone)},
             {Q("ENDERECO"), p.Endereco},
             {Q("NUMERO"), TextoOuNulo(p.Numero)},
             {Q("COMPLEMENTO"), TextoOuNulo(p.Complemento)},
             {Q("BAIRRO"), TextoOuNulo(p.Bairro)},
             {Q("CEP"), p.CEP > 0 ? QVariant(cep.left(5) + QLatin1Char('-') + cep.mid(5)) : QVariant()},
             {Q("IDCIDADE"), NumeroOuNulo(p.IDCidade)},
             {Q("CODIGOUF"), NumeroOuNulo(p.CodigoUF)},
             {Q("NOMECIDADE"), p.Cidade},
             {Q("UF"), p.UF},
             {Q("TRANSPORTADORA"), NumeroOuNulo(p.Transportadora)}})
        .toInt();
}

// The invoice's carrier, registered when the register lacks it; 0 when the invoice names none.
int Transportadora(const TNFe& nfe) {
    const TTransporta& t = nfe.Transp.Transporta;
    if (Validador::DocumentoLimpo(t.CNPJCPF).isEmpty()) return 0;
    return ParteOuNova({.Tipo = Q("TRANSPORTADORA"),
                        .Documento = t.CNPJCPF,
                        .IE = t.IE,
                        .Nome = t.xNome,
                        .Endereco = t.xEnder,
                        .Cidade = t.xMun,
                        .UF = t.UF});
}

// The issuer as the purchase's supplier, registered when missing.
int Fornecedor(const TNFe& nfe, int transportadora) {
    const TEmit& e = nfe.Emit;
    const TEndereco& end = e.EnderEmit;
    return ParteOuNova({.Tipo = Q("FORNECEDOR"),
                        .Documento = e.CNPJCPF,
                        .IE = e.IE,
                        .Nome = e.xNome,
                        .Fone = end.fone,
                        .Endereco = end.xLgr,
                        .Numero = end.nro,
                        .Complemento = end.xCpl,
                        .Bairro = end.xBairro,
                        .Cidade = end.xMun,
                        .UF = end.UF,
                        .CEP = end.CEP,
                        .IDCidade = end.cMun,
                        .CodigoUF = nfe.Ide.cUF,
                        .Transportadora = transportadora});
}

// A purchase of the company already holds the invoice, imported or typed, however its number and series were
// written and under whichever register row of its issuer.
bool JaImportada(int fornecedor, const QString& nota, const QString& serie) {
    return ConexaoSessao()
               .QueryValue(Q("SELECT COUNT(*) FROM COMPRAS WHERE ") + CondicaoMesmaNota(),
                           ParametrosMesmaNota(fornecedor, nota, serie))
               .toInt() > 0;
}

// The product an invoice line enters: its code, the company's own reference and the unit its stock is kept
// in.
struct TProdutoLinha {
    int Codigo = 0;
    QString Referencia;
    QString Unidade;
};

// The company's product the supplier's code names, registering it when the company has none with a
// reference for that code. The issuer is one supplier whichever of its register rows (those of its CPF's or
// CNPJ's digits, DocumentoEmitente) its earlier invoices were filed under: the product registered for any of
// them is found, the purchase's own row's first. A new product takes the supplier's code as its reference
// where no other product of the company holds it, else the free reference ReferenciaLivre gives, and the
// line's unit as sold, in which its cost is the line's unit price.
TProdutoLinha ProdutoDaLinha(int fornecedor, const QString& emitente, const TProd& prod) {
    const QString codigo = prod.cProd.trimmed();
    const ResultSet achado = ConexaoSessao().Query(
        Q("SELECT FIRST 1 CODIGO, REFERENCIA, UNIDADE FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND "
          "CODIGO_FABRICANTE=:CODIGO AND COALESCE(TRIM(REFERENCIA),'')<>'' AND (FORNECEDOR=:FORNECEDOR OR "
          "FORNECEDOR IN (SELECT F.CODIGO FROM CAD_CLIENTES F WHERE ") +
            DocumentoParteSql(Q("F.CPF_CNPJ")) +
            Q("=NULLIF(CAST(:EMITENTE AS VARCHAR(14)), ''))) ORDER BY IIF(FORNECEDOR=:FORNECEDOR, 0, 1), "
              "CODIGO"),
        {{Q("EMPRESA"), EmpresaSessao()},
         {Q("FORNECEDOR"), fornecedor},
         {Q("EMITENTE"), DocumentoEmitente(emitente)},
         {Q("CODIGO"), codigo}});
    if (!achado.Linhas.empty())
        return {achado.Linhas[0][0].toInt(), achado.Linhas[0][1].toString(), achado.Linhas[0][2].toString()};
    const ResultSet novo = ConexaoSessao().Query(
        Q("insert into CAD_PRODUTOS(EMPRESA, FORNECEDOR, REFERENCIA, CODIGO_BARRA, CODIGO_FABRICANTE, "
          "DESCRICAO, UNIDADE, DATA, PRC_CUSTO) values (:EMPRESA, :FORNECEDOR, :REFERENCIA, :CODIGO_BARRA, "
          ":CODIGO_FABRICANTE, :DESCRICAO, :UNIDADE, :DATA, :PRC_CUSTO) RETURNING CODIGO, REFERENCIA, "
          "UNIDADE"),
        {{Q("EMPRESA"), EmpresaSessao()},
         {Q("FORNECEDOR"), NumeroOuNulo(fornecedor)},
         {Q("REFERENCIA"), CadastroProduto::ReferenciaLivre(EmpresaSessao(), codigo)},
         {Q("CODIGO_BARRA"), prod.cEAN.trimmed()},
         {Q("CODIGO_FABRICANTE"), codigo},
         {Q("DESCRICAO"), prod.xProd.trimmed()},
         {Q("UNIDADE"), prod.uCom.trimmed()},
         {Q("DATA"), QDate::currentDate()},
         {Q("PRC_CUSTO"), Moeda(Currency::FromDouble(prod.vUnCom))}});
    return {novo.Linhas[0][0].toInt(), novo.Linhas[0][1].toString(), novo.Linhas[0][2].toString()};
}

// A line's quantity as its item is written, and so as it enters the stock.
struct TQuantidadeLinha {
    QString Unidade;
    Currency Quantidade;
    Currency Unitario;
};

// In the unit the product's stock is kept in, when the invoice states it: as sold (uCom) when that is the
// product's unit, else as taxed (uTrib) when that one is (ten boxes of twelve are "UN" 120). A line in
// neither stays as sold, and the posting names it to the clerk. Either way its total is the invoice's vProd.
TQuantidadeLinha NaUnidadeDoProduto(const TProd& p, const QString& unidade) {
    if (!MesmaUnidade(p.uCom, unidade) && MesmaUnidade(p.uTrib, unidade))
        return {p.uTrib, p.qTrib, Currency::FromDouble(p.vUnTrib)};
    return {p.uCom, p.qCom, Currency::FromDouble(p.vUnCom)};
}

// An invoice line with what its item is written with.
struct TLinhaCompra {
    const TDetCollectionItem& Det;
    TProdutoLinha Produto;
    TQuantidadeLinha Quantidade;
};

struct TCabecalho {
    int Codigo = 0;
    int Fornecedor = 0;
    int Transportadora = 0;
    QString Nota, Modelo, Serie;
    QDate Data;
    Currency Frete, Produtos;
};

// The line's share of the freight, in proportion to its total; nothing when the invoice has no value.
Currency RateioFrete(const TCabecalho& c, Currency totalLinha) {
    if (c.Produtos <= Currency() || totalLinha <= Currency()) return {};
    return RoundABNT(c.Frete * totalLinha / c.Produtos, 4);
}

void GravarItem(const TCabecalho& c, const TLinhaCompra& linha) {
    const TDetCollectionItem& det = linha.Det;
    const TProdutoLinha& produto = linha.Produto;
    const TProd& p = det.Prod;
    const TICMS& icms = det.Imposto.ICMS;
    const Currency total = p.vProd;
    const Currency frete = RateioFrete(c, total);
    const Currency pfrete = total > Currency() ? RoundABNT(frete * Currency(100) / total, 4) : Currency();
    static const QString sql = [] {
        const QStringList colunas = {
            "CODIGO",          "FORNECEDOR",   "NOTAFISCAL", "MODELO",      "SERIE",        "DATA",
            "DATAENTRADA",     "PRODUTO",      "IDPRODUTO",  "DESCRICAO",   "UND",          "QUANTIDADE",
            "VL_UNITARIO",     "DESCONTO_VLR", "VL_TOTAL",   "PFRETE",      "PFRETE_VALOR", "ICMS",
            "PICMS",           "ICMS_VALOR",   "VICMS",      "IPI",         "IPI_VALOR",    "PREDBCST",
            "VBCST",           "PICMSST",      "VICMSST",    "PST",         "VBCSTRET",     "VICMSSTRET",
            "VICMSSUBSTITUTO", "PREDBCEFET",   "VBCEFET",    "PICMSEFET",   "VICMSEFET",    "IDNCM",
            "IDCEST",          "IDCSTORIGEM",  "IDCSTICMS",  "IDCSOSNICMS", "IDANP",        "IDCSTIPI",
            "IDCSTPIS",        "IDCSTCOFINS",  "INDESCALA"};
        return Q("INSERT INTO COMPRAS_ITENS (%1) VALUES (:%2)")
            .arg(colunas.join(QLatin1String(", ")), colunas.join(QLatin1String(", :")));
    }();
    ConexaoSessao().ExecSQL(sql, {{Q("CODIGO"), c.Codigo},
                                  {Q("FORNECEDOR"), NumeroOuNulo(c.Fornecedor)},
                                  {Q("NOTAFISCAL"), c.Nota},
                                  {Q("MODELO"), c.Modelo},
                                  {Q("SERIE"), c.Serie},
                                  {Q("DATA"), c.Data},
                                  {Q("DATAENTRADA"), QDate::currentDate()},
                                  {Q("PRODUTO"), produto.Referencia},
                                  {Q("IDPRODUTO"), produto.Codigo},
                                  {Q("DESCRICAO"), p.xProd},
                                  {Q("UND"), linha.Quantidade.Unidade},
                                  {Q("QUANTIDADE"), Moeda(linha.Quantidade.Quantidade)},
                                  {Q("VL_UNITARIO"), Moeda(linha.Quantidade.Unitario)},
                                  {Q("DESCONTO_VLR"), Moeda(p.vDesc)},
                                  {Q("VL_TOTAL"), Moeda(total)},
                                  {Q("PFRETE"), Moeda(pfrete)},
                                  {Q("PFRETE_VALOR"), Moeda(frete)},
                                  {Q("ICMS"), Moeda(icms.pICMS)},
                                  {Q("PICMS"), Moeda(icms.pICMS)},
                                  {Q("ICMS_VALOR"), Moeda(icms.vICMS)},
                                  {Q("VICMS"), Moeda(icms.vICMS)},
                                  {Q("IPI"), Moeda(det.Imposto.IPI.pIPI)},
                                  {Q("IPI_VALOR"), Moeda(det.Imposto.IPI.vIPI)},
                                  {Q("PREDBCST"), Moeda(icms.pRedBCST)},
                                  {Q("VBCST"), Moeda(icms.vBCST)},
                                  {Q("PICMSST"), Moeda(icms.pICMSST)},
                                  {Q("VICMSST"), Moeda(icms.vICMSST)},
                                  {Q("PST"), Moeda(icms.pST)},
                                  {Q("VBCSTRET"), Moeda(icms.vBCSTRet)},
                                  {Q("VICMSSTRET"), Moeda(icms.vICMSSTRet)},
                                  {Q("VICMSSUBSTITUTO"), Moeda(icms.vICMSSubstituto)},
                                  {Q("PREDBCEFET"), Moeda(icms.pRedBCEfet)},
                                  {Q("VBCEFET"), Moeda(icms.vBCEfet)},
                                  {Q("PICMSEFET"), Moeda(icms.pICMSEfet)},
                                  {Q("VICMSEFET"), Moeda(icms.vICMSEfet)},
                                  {Q("IDNCM"), p.NCM},
                                  {Q("IDCEST"), p.CEST},
                                  {Q("IDCSTORIGEM"), CodigoNumerico(OrigemMercadoriaToStr(icms.orig))},
                                  {Q("IDCSTICMS"), CodigoNumerico(CSTICMSToStr(icms.CST))},
                                  {Q("IDCSOSNICMS"), CodigoNumerico(CSOSNIcmsToStr(icms.CSOSN))},
                                  {Q("IDANP"), QString::number(p.comb.cProdANP)},
                                  {Q("IDCSTIPI"), CodigoNumerico(CSTIPIToStr(det.Imposto.IPI.CST))},
                                  {Q("IDCSTPIS"), CodigoNumerico(CSTPISToStr(det.Imposto.PIS.CST), 0)},
                                  {Q("IDCSTCOFINS"), CodigoNumerico(CSTCOFINSToStr(det.Imposto.COFINS.CST))},
                                  {Q("INDESCALA"), IndEscalaToStr(p.indEscala)}});
}

void GravarPagar(const TCabecalho& c, int fornecedor, const QString& documento, const QDate& vencimento,
                 Currency valor, bool frete) {
    ConexaoSessao().ExecSQL(
        Q("INSERT INTO FIN_CTAPAGAR (EMPRESA, COMPRA, FORNECEDOR, NOTAFISCAL, SERIENF, DATA, VENCIMENTO, "
          "DOCUMENTO, TIPO, VALOR, VALOR_SALDO, QUITADO, HISTORICO, ORIGEM) VALUES (:EMPRESA, :COMPRA, "
          ":FORNECEDOR, :NOTAFISCAL, :SERIENF, :DATA, :VENCIMENTO, :DOCUMENTO, 'PAGAR', :VALOR, :VALOR, 'N', "
          "FN_COMPRA_HISTORICO(:ORIGEM, :NOTAFISCAL), :ORIGEM)"),
        {{Q("EMPRESA"), EmpresaSessao()},
         {Q("COMPRA"), c.Codigo},
         {Q("FORNECEDOR"), fornecedor},
         {Q("NOTAFISCAL"), c.Nota},
         {Q("SERIENF"), c.Serie},
         {Q("DATA"), c.Data},
         {Q("VENCIMENTO"), vencimento},
         {Q("DOCUMENTO"), documento},
         {Q("VALOR"), Moeda(valor)},
         {Q("ORIGEM"), frete ? Q("FRETE") : Q("COMPRA")}});
}

// The session company's CNPJ as documents carry it; empty, and the user told to fill it in, when
// Configurações has none: no supplier's invoice can be matched to the company without it.
QString CNPJDaEmpresa() {
    const QString cnpj = Validador::DocumentoLimpo(
        ConexaoSessao()
            .QueryValue(Q("SELECT CNPJ FROM CONFIG_PARAMETROS WHERE EMPRESA=:EMPRESA"),
                        {{Q("EMPRESA"), EmpresaSessao()}})
            .toString());
    if (cnpj.isEmpty())
        MensagemAlerta(Q("O CNPJ da empresa não está preenchido em Configurações. Preencha-o para importar "
                         "notas de fornecedores."));
    return cnpj;
}

// An invoice addressed to another company (or person) than the one of CNPJ `empresa` is refused, naming
// its addressee.
bool DeOutroDestinatario(const TNFe& nfe, const QString& empresa) {
    const QString destinatario = Validador::DocumentoLimpo(nfe.Dest.CNPJCPF);
    if (destinatario == empresa) return false;
    const QString documento = nfe.Dest.CNPJCPF.isEmpty() ? nfe.Dest.idEstrangeiro : nfe.Dest.CNPJCPF;
    MensagemAlerta(Q("Esta NF-e não é destinada a esta empresa.\r\n\r\nDestinatário: %1 (%2)\r\n\r\n"
                     "Processo cancelado.")
                       .arg(nfe.Dest.xNome.trimmed(), documento));
    return true;
}

// Another document than an NF-e is refused with a notice.
bool NaoENFe(const TNFe& nfe) {
    if (nfe.infNFe.ID.left(3).toLower() == Q("nfe")) return false;
    MensagemAviso(Q("Arquivo não é uma NF-e. Processo cancelado."));
    return true;
}

} // namespace

int TImportaCompraXML::Importar(const TNFe& nfe) {
    if (NaoENFe(nfe)) return 0;
    const QString empresa = CNPJDaEmpresa();
    if (empresa.isEmpty() || DeOutroDestinatario(nfe, empresa)) return 0;
    TCabecalho c;
    c.Nota = QString::number(nfe.Ide.nNF);
    c.Modelo = QString::number(nfe.Ide.modelo);
    c.Serie = QString::number(nfe.Ide.serie);
    c.Data = nfe.Ide.dEmi.date();
    c.Frete = nfe.Total.ICMSTot.vFrete;
    Currency desconto;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        desconto += nfe.Det[i].Prod.vDesc;
        c.Produtos += nfe.Det[i].Prod.vProd;
    }

    Transaction t(ConexaoSessao());
    // Before the register and the purchases are read: two seats importing the same invoice at once take
    // turns, and the second finds it imported (and its supplier registered once).
    const QString emitente = Validador::DocumentoLimpo(nfe.Emit.CNPJCPF);
    if (!ReservarEmitente(emitente)) {
        t.Rollback();
        MensagemAviso(Q("Uma nota deste fornecedor está sendo importada em outro computador neste momento, e "
                        "esta não foi importada. Tente de novo em instantes."));
        return 0;
    }
    c.Transportadora = Transportadora(nfe);
    c.Fornecedor = Fornecedor(nfe, c.Transportadora);
    if (JaImportada(c.Fornecedor, c.Nota, c.Serie)) {
        t.Rollback();
        MensagemInformacao(Q("Nota Fiscal ja foi importada. Clique no botão \"Procurar\""));
        return 0;
    }
    // The header's quantity is its items' as written.
    std::vector<TLinhaCompra> linhas;
    Currency quantidade;
    for (int i = 0; i < nfe.Det.Count(); ++i) {
        const TProdutoLinha produto = ProdutoDaLinha(c.Fornecedor, emitente, nfe.Det[i].Prod);
        linhas.push_back({nfe.Det[i], produto, NaUnidadeDoProduto(nfe.Det[i].Prod, produto.Unidade)});
        quantidade += linhas.back().Quantidade.Quantidade;
    }
    c.Codigo =
        ConexaoSessao()
            .QueryValue(
                Q("INSERT INTO COMPRAS (EMPRESA, CFOP, FORNECEDOR, NOTAFISCAL, MODELO, SERIE, DATA, "
                  "DATAENTRADA, "
                  "TRANSPORTADORA, FRETE_VALOR, QTDE_PRODUTOS, VALOR_PRODUTOS, VLR_DESCONTO, TOTAL_NF, "
                  "ORIGEM, "
                  "ATUALIZADO) VALUES (:EMPRESA, 1102, :FORNECEDOR, :NOTAFISCAL, :MODELO, :SERIE, :DATA, "
                  ":DATAENTRADA, :TRANSPORTADORA, :FRETE_VALOR, :QTDE_PRODUTOS, :VALOR_PRODUTOS, "
                  ":VLR_DESCONTO, "
                  ":TOTAL_NF, 'XML', 'N') RETURNING CODIGO"),
                {{Q("EMPRESA"), EmpresaSessao()},
                 {Q("FORNECEDOR"), NumeroOuNulo(c.Fornecedor)},
                 {Q("NOTAFISCAL"), c.Nota},
                 {Q("MODELO"), c.Modelo},
                 {Q("SERIE"), c.Serie},
                 {Q("DATA"), c.Data},
                 {Q("DATAENTRADA"), QDate::currentDate()},
                 {Q("TRANSPORTADORA"), NumeroOuNulo(c.Transportadora)},
                 {Q("FRETE_VALOR"), Moeda(c.Frete)},
                 {Q("QTDE_PRODUTOS"), Moeda(quantidade)},
                 {Q("VALOR_PRODUTOS"), Moeda(c.Produtos)},
                 {Q("VLR_DESCONTO"), Moeda(desconto)},
                 {Q("TOTAL_NF"), Moeda(nfe.Total.ICMSTot.vNF)}})
            .toInt();
    for (const TLinhaCompra& linha : linhas)
        GravarItem(c, linha);
    Currency duplicatas;
    for (int i = 0; i < nfe.Cobr.Dup.Count(); ++i) {
        const TDupCollectionItem& d = nfe.Cobr.Dup[i];
        GravarPagar(c, c.Fornecedor, d.nDup, d.dVenc.date(), d.vDup, false);
        duplicatas += d.vDup;
    }
    // The carrier is owed the freight only when the addressee contracted it (any other kind of freight is
    // the sender's, or a third party's, or there is none) and the supplier's instalments do not already
    // charge it: with it on top they must still fit in the invoice's total.
    if (c.Transportadora > 0 && c.Frete > Currency() && nfe.Transp.modFrete == mfContaDestinatario &&
        duplicatas + c.Frete <= nfe.Total.ICMSTot.vNF)
        GravarPagar(c, c.Transportadora, Q("FRETE-") + c.Nota, QDate::currentDate(), c.Frete, true);
    LiberarEmitente(emitente);
    t.Commit();
    return c.Codigo;
}

TImportaCompraXML::TImportaCompraXML()
    : FVzNFe(std::make_unique<TVzNFe>()), FConfirmacao(std::make_unique<TConfirmacaoCompraXML>()) {
    // The invoice list verifies signatures with the same libraries that sign the company's own.
    FVzNFe->Configuracoes().Geral().SetSSLLib(libOpenSSL);
}

TImportaCompraXML::~TImportaCompraXML() = default;

QString TImportaCompraXML::LerArquivo(const QString& arquivo) {
    // A file no supplier would send is refused before it is read whole or parsed.
    TDocumentoXml::ConferirTamanho(QFileInfo(arquivo).size());
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw EVeloraErro(Q("Arquivo NF-e Inválido"));
    QByteArray bytes = f.readAll();
    TDocumentoXml::ConferirLimites(bytes);
    f.close();

    TNotasFiscais& lista = FVzNFe->NotasFiscais();
    lista.Clear();
    // The invoice and the text its signature is checked on come from the same bytes, decoded once.
    QString texto;
    try {
        // Handed over: the list cuts the invoice from these bytes without a copy.
        lista.LoadFromBytes(std::move(bytes), texto, false);
    } catch (const std::exception&) {
        lista.Clear();
        throw EVeloraErro(Q("Arquivo NF-e Inválido"));
    }
    if (lista.Count() == 0) throw EVeloraErro(Q("Arquivo NF-e Inválido"));
    return texto;
}

int TImportaCompraXML::ImportarArquivo(const QString& arquivo) {
    TNotasFiscais& lista = FVzNFe->NotasFiscais();
    struct TEsvaziar {
        TNotasFiscais& Lista;
        ~TEsvaziar() { Lista.Clear(); }
    } esvaziar{lista};
    if (CNPJDaEmpresa().isEmpty()) return 0;
    const QString texto = LerArquivo(arquivo);
    // Nothing is written for a document that is not the one its issuer signed and the authority
    // authorised; one that nothing confirms is imported only when the user says so.
    NotaFiscal& nota = lista.GetItem(0);
    if (NaoENFe(nota.NFe())) return 0;
    const TConferenciaNFe conferencia = ConferirNFeRecebida(nota, texto);
    if (conferencia.Situacao == TAutenticidadeNFe::Recusada) {
        MensagemAlerta(conferencia.Motivo);
        return 0;
    }
    if (!FConfirmacao->Aceitar(nota.NFe(), conferencia)) return 0;
    const int codigo = Importar(nota.NFe());
    if (codigo > 0) FConfirmacao->Importada(nota.NFe(), codigo);
    return codigo;
}
