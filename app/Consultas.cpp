/*
 * Answers single-value lookups about products, customers, CFOPs, chart-of-accounts entries and
 * past purchases, and writes a few product and financial rows. Most lookups go through Valor,
 * which opens a query and reads one field of its first row. ComoTexto, Inteiro or Dinheiro then
 * turn a missing row into empty text, 0 or zero money, so callers never see an invalid value.
 * Product, purchase and financial statements filter by EmpresaSessao(), while customer, CFOP, plan
 * and price-table lookups do not. CFOP defaults come from GParametros and read 0 when it is null.
 */
#include "Consultas.h"

#include "Global.h"
#include "Parametros.h"
#include "Rotinas.h"
#include "Sistema.h"

#include "platform/core/Texto.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

#include <stdexcept>

namespace {

// Decodes the bytes as Latin-1. The ASCII SQL and field names here are unaffected, but a UTF-8
// accented literal would come out garbled.
QString Q(const char* texto) {
    return QString::fromLatin1(texto);
}

// A helper query opened on the statement, every value bound.
std::unique_ptr<Dataset> Abrir(const QString& sql, const Params& parametros) {
    return AbrirQuery(sql, parametros);
}

// The first row's field, or an invalid value when there is no row.
QVariant Valor(const QString& sql, const Params& parametros, const QString& campo) {
    auto query = Abrir(sql, parametros);
    // No row gives an invalid QVariant. A NULL field gives an empty string instead, and Inteiro
    // reads both as 0, because an empty string converts to 0.
    if (query->IsEmpty()) return {};
    const Field& f = query->FieldByName(campo);
    return f.IsNull() ? QVariant(QString()) : f.Value();
}

QString ComoTexto(const QVariant& v) {
    // Exact numerics travel as Currency, which QVariant cannot turn into text on its own.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().ToString(4);
    // An invalid value, meaning no row, becomes empty text.
    return v.isValid() ? v.toString() : QString();
}

// No row reads as 0, and so does a value that is not a number, as QVariant::toInt returns 0 on
// failure.
int Inteiro(const QVariant& v) {
    return v.isValid() ? v.toInt() : 0;
}

Currency Dinheiro(const QVariant& v) {
    // A Currency value is taken as it is; values of any other type pass through double first.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    return v.isValid() ? Currency::FromDouble(v.toDouble()) : Currency();
}

// Whole-number text; 0 for anything else.
int InteiroDoTexto(const QString& texto) {
    bool ok = false;
    // For example, " 42 " gives 42, while "4A", "" and a number beyond int's range all give 0.
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// The form every reference lookup compares against: " ab12 " becomes "AB12".
QString ReferenciaNormalizada(const QString& referencia) {
    return referencia.trimmed().toUpper();
}

// Selects every column, so any field name can be read from the one statement.
const QString kProdutoPorReferencia =
    Q("SELECT * FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND REFERENCIA=:REFERENCIA");
const QString kPrecoPorReferencia = Q("SELECT * FROM TPRECO_REFERENCIAS WHERE CODIGO=:NCODIGO AND "
                                      "REFERENCIA=:REFERENCIA");

// Uses the reference exactly as passed. DescricaoProdutoReferencia and PrecoVendaReferencia
// normalize it first; CodigoProdutoReferencia and CampoProduto do not.
QVariant CampoDoProduto(const QString& referencia, const QString& campo) {
    return Valor(kProdutoPorReferencia, {{Q("EMPRESA"), EmpresaSessao()}, {Q("REFERENCIA"), referencia}},
                 campo);
}

QVariant CampoDoCliente(int cliente, const QString& campo) {
    return Valor(Q("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"), {{Q("CODIGO"), cliente}}, campo);
}

QVariant CampoDaCFOP(int cfop, const QString& campo) {
    return Valor(Q("SELECT * FROM CAD_CFOP WHERE CODIGO=:NCFOP"), {{Q("NCFOP"), cfop}}, campo);
}

QVariant CampoDoPlano(const QString& conta, const QString& campo) {
    // Account codes are trimmed and upper-cased before the lookup, so " 1.01a " finds "1.01A".
    return Valor(Q("SELECT * FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO=:PLN_CONTA"),
                 {{Q("PLN_CONTA"), conta.trimmed().toUpper()}}, campo);
}

// The customer's state, or an invalid value when there is no such customer.
QVariant UFCliente(int cliente) {
    return Valor(Q("SELECT UF FROM CAD_CLIENTES WHERE CODIGO=:ID"), {{Q("ID"), cliente}}, Q("UF"));
}

// State abbreviations are typed by hand in either case.
bool MesmoEstado(const QString& uf) {
    // With no parameters loaded, the company's state is empty, so only a customer with an empty
    // state counts as the same state.
    const QString emitente = GParametros ? GParametros->Empresa.UF : QString();
    return uf.trimmed().compare(emitente.trimmed(), Qt::CaseInsensitive) == 0;
}

// Returns 0 when no parameters are loaded; otherwise true picks VendaUFInterno and false picks
// VendaUFExterno.
int CFOPVendaParametros(bool dentroEstado) {
    if (!GParametros) return 0;
    return dentroEstado ? GParametros->CFOP.VendaUFInterno : GParametros->CFOP.VendaUFExterno;
}

} // namespace

bool ContarProdutosReferencia(const QString& referencia) {
    // COUNT always returns one row, so this is true only when at least one product in the
    // session's company has the normalized reference.
    return Inteiro(
               Valor(Q("SELECT COUNT(*) AS RETORNO FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND "
                       "REFERENCIA=:REFERENCIA"),
                     {{Q("EMPRESA"), EmpresaSessao()}, {Q("REFERENCIA"), ReferenciaNormalizada(referencia)}},
                     Q("RETORNO"))) > 0;
}

QString DescricaoProdutoReferencia(const QString& referencia) {
    // An unknown reference gives "".
    return ComoTexto(CampoDoProduto(ReferenciaNormalizada(referencia), Q("DESCRICAO"))).trimmed();
}

Currency PrecoVendaReferencia(const QString& referencia) {
    // An unknown reference or a NULL price gives zero.
    return Dinheiro(CampoDoProduto(ReferenciaNormalizada(referencia), Q("PRC_VENDA")));
}

bool ContarPrecoReferencia(int tabela, const QString& referencia) {
    // Same as the product count, but within price table tabela, which is not filtered by company.
    return Inteiro(Valor(Q("SELECT COUNT(*) AS RETORNO FROM TPRECO_REFERENCIAS WHERE CODIGO=:NCODIGO AND "
                           "REFERENCIA=:REFERENCIA"),
                         {{Q("NCODIGO"), tabela}, {Q("REFERENCIA"), ReferenciaNormalizada(referencia)}},
                         Q("RETORNO"))) > 0;
}

Currency PrecoTabelaReferencia(int tabela, const QString& referencia) {
    return Dinheiro(Valor(kPrecoPorReferencia,
                          {{Q("NCODIGO"), tabela}, {Q("REFERENCIA"), ReferenciaNormalizada(referencia)}},
                          Q("PRC_VENDA")));
}

int CodigoProdutoReferencia(const QString& referencia) {
    // 0 when no product has this exact reference.
    return Inteiro(CampoDoProduto(referencia, Q("CODIGO")));
}

// Tries the text as a reference first. If that field comes back empty, because there is no product
// or the field is blank, it reads the field again by product code. That code is the one found by
// reference, or failing that the text read as a number. For example, "15" with no product
// referenced "15" reads the field of CODIGO=15.
QString CampoProduto(const QString& referencia, const QString& campo) {
    int codigo = CodigoProdutoReferencia(referencia);
    QString valor = ComoTexto(CampoDoProduto(referencia, campo)).trimmed();
    if (!valor.isEmpty()) return valor;
    // A reference that is not a whole number, such as "X1", gives code 0 here.
    if (codigo == 0) codigo = InteiroDoTexto(referencia);
    return ComoTexto(Valor(Q("SELECT * FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND CODIGO=:NUMCODIGO"),
                           {{Q("EMPRESA"), EmpresaSessao()}, {Q("NUMCODIGO"), codigo}}, campo))
        .trimmed();
}

QString CNPJFornecedorProduto(int produto) {
    // The supplier code comes from the product and its document from CAD_CLIENTES, read through
    // CampoCliente. A missing product gives supplier 0.
    const int fornecedor =
        Inteiro(Valor(Q("SELECT FORNECEDOR, CODIGO_FABRICANTE FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND "
                        "CODIGO=:IDCODIGO"),
                      {{Q("EMPRESA"), EmpresaSessao()}, {Q("IDCODIGO"), produto}}, Q("FORNECEDOR")));
    // Keeps digits only: "12.345/6" gives "123456".
    return Texto::SomenteNumeros(CampoCliente(fornecedor, Q("CPF_CNPJ")));
}

void GravarFotoProduto(int produto, const QString& caminho) {
    // The delete and the insert share one transaction, committed only after both run, so the
    // product's earlier photo rows are replaced by this one path.
    Transaction t(ConexaoSessao());
    ConexaoSessao().ExecSQL(Q("DELETE FROM CAD_PRODUTOS_FOTOS WHERE CODIGO=:IDPRODUTO"),
                            {{Q("IDPRODUTO"), produto}});
    ConexaoSessao().ExecSQL(
        Q("INSERT INTO CAD_PRODUTOS_FOTOS (CODIGO, FOTO_PATH) VALUES (:CODIGO, :FOTO_PATH)"),
        {{Q("CODIGO"), produto}, {Q("FOTO_PATH"), caminho}});
    t.Commit();
}

QString BuscarCESTNCM(const QString& ncm) {
    // An unknown NCM gives "".
    return ComoTexto(Valor(Q("SELECT CEST FROM CAD_NCM WHERE CODIGO=:CNSM"), {{Q("CNSM"), ncm}}, Q("CEST")))
        .toUpper();
}

QString EmailCliente(int cliente) {
    // An unknown customer gives "".
    return ComoTexto(CampoDoCliente(cliente, Q("EMAIL"))).toUpper();
}

int RegiaoCliente(int cliente) {
    // This getter and the ones below give 0 for an unknown customer or a NULL field.
    return Inteiro(CampoDoCliente(cliente, Q("REGIAO")));
}

int VendedorCliente(int cliente) {
    return Inteiro(CampoDoCliente(cliente, Q("VENDEDOR")));
}

int FormaPagtoCliente(int cliente) {
    return Inteiro(CampoDoCliente(cliente, Q("IDFORMAPAGTO")));
}

int TransportadoraCliente(int cliente) {
    return Inteiro(CampoDoCliente(cliente, Q("TRANSPORTADORA")));
}

bool ContarClientesDocumento(const QString& documento) {
    // COUNT of the column skips NULLs. The document is compared exactly as passed, so its
    // punctuation must match the stored form.
    return Inteiro(Valor(Q("SELECT COUNT(CPF_CNPJ) AS RETORNO FROM CAD_CLIENTES WHERE CPF_CNPJ=:SCNPJ"),
                         {{Q("SCNPJ"), documento}}, Q("RETORNO"))) > 0;
}

int CodigoClienteDocumento(const QString& documento) {
    // When several customers share the document, this takes whichever row the query returns first;
    // none gives 0.
    return Inteiro(Valor(Q("SELECT CODIGO FROM CAD_CLIENTES WHERE CPF_CNPJ=:SCNPJ"),
                         {{Q("SCNPJ"), documento}}, Q("CODIGO")));
}

QString CampoCliente(int cliente, const QString& campo) {
    return ComoTexto(CampoDoCliente(cliente, campo)).trimmed();
}

QString CampoClienteMaiusculo(int cliente, const QString& campo) {
    return ComoTexto(CampoDoCliente(cliente, campo)).toUpper();
}

bool ClienteBloqueado(int cliente) {
    // Only exactly "S" or "SIM" count, since the text is neither trimmed nor case-folded: "s", "
    // S" and "N" all read as not blocked.
    const QString bloqueado = ComoTexto(CampoDoCliente(cliente, Q("BLOQUEADO")));
    return bloqueado == Q("S") || bloqueado == Q("SIM");
}

Currency CreditoDisponivelCliente(int cliente) {
    const Currency credito = Dinheiro(CampoDoCliente(cliente, Q("CREDITO_DISPONIVEL")));
    // A negative credit reads as zero: -50 gives 0, while 120 stays 120.
    return credito < Currency() ? Currency() : credito;
}

int CFOPCliente(int cliente) {
    return Inteiro(CampoDoCliente(cliente, Q("CFOP")));
}

QString TipoPlanoContas(const QString& conta) {
    return ComoTexto(CampoDoPlano(conta, Q("TIPO"))).trimmed().toUpper();
}

int CodigoPlanoContas(const QString& conta) {
    // The plan's code text is converted to a number; text that is not a whole number gives 0.
    return InteiroDoTexto(ComoTexto(CampoDoPlano(conta, Q("CODIGO"))));
}

QString DescricaoCFOP(int cfop) {
    // Capped at 60 characters after upper-casing.
    return ComoTexto(CampoDaCFOP(cfop, Q("DESCRICAO"))).toUpper().left(60);
}

QString DetalheCFOP(int cfop) {
    return ComoTexto(CampoDaCFOP(cfop, Q("DETALHE"))).toUpper();
}

bool ClienteDentroEstado(int cliente) {
    // Customer 0 or below, as in a sale with no customer, counts as in-state. An unknown customer
    // code also counts as in-state, because its missing state is invalid.
    if (cliente <= 0) return true;
    const QVariant uf = UFCliente(cliente);
    return !uf.isValid() || MesmoEstado(uf.toString());
}

int CFOPVendaCliente(int cliente) {
    // The customer's own CFOP wins when positive. Otherwise an unknown customer gives 0, and a
    // known one gets the parameters' in-state or out-of-state sale CFOP. For example, state "sp"
    // with the company in "SP" gives VendaUFInterno.
    const int proprio = CFOPCliente(cliente);
    if (proprio > 0) return proprio;
    const QVariant uf = UFCliente(cliente);
    if (!uf.isValid()) return 0;
    return CFOPVendaParametros(MesmoEstado(uf.toString()));
}

int CFOPProduto(int produto, bool dentroEstado) {
    // The product code goes through CampoProduto as text, so it is tried first as a reference and
    // then as a code. A value below 1 falls back to the parameters.
    const int cfop = InteiroDoTexto(CampoProduto(QString::number(produto), Q("CFOPDENTROESTADO")));
    return cfop >= 1 ? cfop : CFOPVendaParametros(dentroEstado);
}

std::unique_ptr<TCompraItemFiscal> UltimaCompraFiscalProduto(const QString& produto) {
    // Returns null for empty text, a product without a manufacturer code, or a product with no
    // purchase in the session's company. The product's manufacturer code is what purchase lines
    // store in PRODUTO.
    if (produto.trimmed().isEmpty()) return nullptr;
    const QVariant fabricante = Valor(
        Q("SELECT FIRST 1 CODIGO_FABRICANTE FROM CAD_PRODUTOS WHERE EMPRESA=:EMPRESA AND "
          "CODIGO=:IDCODIGO"),
        {{Q("EMPRESA"), EmpresaSessao()}, {Q("IDCODIGO"), InteiroDoTexto(produto)}}, Q("CODIGO_FABRICANTE"));
    // A NULL manufacturer code arrives as an empty string from Valor and is rejected here.
    if (!fabricante.isValid() || fabricante.toString().isEmpty()) return nullptr;
    // Purchase lines carry no company of their own: their purchase does.
    auto query = Abrir(Q("SELECT FIRST 1 I.* FROM COMPRAS_ITENS I JOIN COMPRAS C ON C.CODIGO = I.CODIGO "
                         "WHERE C.EMPRESA=:EMPRESA AND I.PRODUTO=:SPRODUTO AND I.DATAENTRADA=("
                         "SELECT MAX(I2.DATAENTRADA) FROM COMPRAS_ITENS I2 JOIN COMPRAS C2 ON C2.CODIGO = "
                         "I2.CODIGO WHERE C2.EMPRESA=:EMPRESA AND I2.PRODUTO=:SPRODUTO) ORDER BY I.ID DESC"),
                       {{Q("EMPRESA"), EmpresaSessao()}, {Q("SPRODUTO"), fabricante.toString()}});
    if (query->IsEmpty()) return nullptr;
    auto item = std::make_unique<TCompraItemFiscal>();
    const auto campo = [&](const char* nome) -> Field& { return query->FieldByName(Q(nome)); };
    // ID holds the line's CODIGO, which is the purchase's code used in the join, not the line's
    // own ID.
    item->ID = campo("CODIGO").AsInteger();
    item->CodFabricante = campo("PRODUTO").AsString();
    item->Descricao = campo("DESCRICAO").AsString();
    item->QTDE = campo("QUANTIDADE").AsCurrency();
    item->PICMS = campo("ICMS").AsCurrency();
    item->PICMSST = campo("PICMSST").AsCurrency();
    item->PST = campo("PST").AsCurrency();
    item->PREDBCEfet = campo("PREDBCEFET").AsCurrency();
    item->PICMSEfet = campo("PICMSEFET").AsCurrency();
    item->PREDBCST = campo("PREDBCST").AsCurrency();
    // With zero quantity, the per-unit amounts keep their defaults so nothing is divided by zero;
    // the rates above are already filled.
    if (item->QTDE.IsZero()) return item;
    // Line totals divided by quantity: ICMS_VALOR 30 with QUANTIDADE 4 gives VICMS 7.5.
    const auto porUnidade = [&](const char* nome) { return campo(nome).AsCurrency() / item->QTDE; };
    item->VICMS = porUnidade("ICMS_VALOR");
    item->VBCST = porUnidade("VBCST");
    item->VICMSST = porUnidade("VICMSST");
    item->VBCSTRet = porUnidade("VBCSTRET");
    item->VICMSSTRet = porUnidade("VICMSSTRET");
    item->VICMSSubstituto = porUnidade("VICMSSUBSTITUTO");
    item->VBCEfet = porUnidade("VBCEFET");
    item->VICMSEfet = porUnidade("VICMSEFET");
    return item;
}

void AbrirFaturasVenda(Dataset& query, int empresa, int venda) {
    // The dataset is closed first, so the new statement and parameters are applied to a dataset
    // that may already be open.
    query.Close();
    query.SetSQL(Q("SELECT * FROM VIEW_FATURAS WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA "
                   "ORDER BY DATA, VENCIMENTO, DOCUMENTO"));
    query.ParamByName(Q("EMPRESA")).SetAsInteger(empresa);
    query.ParamByName(Q("IDVENDA")).SetAsInteger(venda);
    query.Open();
}

void ExcluirFaturasVenda(int venda) {
    // A sale number below 1 deletes nothing. Otherwise every receivable of that sale in the
    // session's company is deleted, with no check on QUITADO.
    if (venda < 1) return;
    ConexaoSessao().ExecSQL(Q("DELETE FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA"),
                            {{Q("EMPRESA"), EmpresaSessao()}, {Q("IDVENDA"), venda}});
}

void AtualizarUltimaVendaCliente(int cliente, const QString& origem) {
    QString ultima;
    // Only exactly "PEDIDO" or "NFE" are accepted; any other origin throws before the database is
    // touched. The subquery text comes from fixed strings, and the origin itself reaches the SQL
    // only as a bound value.
    if (origem == Q("PEDIDO"))
        ultima = Q("(SELECT MAX(PEDIDOS.DATA) AS DATA FROM PEDIDOS WHERE PEDIDOS.EMPRESA=:NEMPRESA AND "
                   "PEDIDOS.CLIENTE=:NCLIENTE)");
    else if (origem == Q("NFE"))
        ultima = Q("(SELECT MAX(VENDAS.EMISSAO) AS EMISSAO FROM VENDAS WHERE VENDAS.EMPRESA=:NEMPRESA AND "
                   "VENDAS.CLIENTE=:NCLIENTE)");
    else
        throw std::invalid_argument("Origem de venda desconhecida: " + origem.toStdString());
    // NEMPRESA and NCLIENTE are used both in the subquery and in the WHERE clause. A customer with
    // no matching rows gets a NULL date, because MAX over no rows is NULL.
    ConexaoSessao().ExecSQL(
        Q("UPDATE CAD_CLIENTES SET ULTIMAVENDA_DATA=") + ultima +
            Q(", ULTIMAVENDA_ORIGEM=:SORIGEM WHERE CODIGO=:NCLIENTE"),
        {{Q("NEMPRESA"), EmpresaSessao()}, {Q("NCLIENTE"), cliente}, {Q("SORIGEM"), origem.toUpper()}});
}

int LancarParcelaComplementarReceber(Connection& conexao, int cliente, int vendedor, int notafiscal,
                                     const QString& operacao, int formaPagto, const QString& planoContas,
                                     Currency valor, const QString& documento, const QDate& vencimento,
                                     const QDate& data) {
    // The suffix turns "NF123" into "NF123-(P)" for both the delete and the insert, so a delete
    // with the same arguments finds the row an insert wrote.
    const QString complementar = documento + Q("-(P)");
    // "D" deletes; any other operacao inserts.
    if (operacao == Q("D")) {
        // A seller or customer left out of the insert reads back as its column default or NULL.
        return conexao.ExecSQL(Q("DELETE FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND DATA=:DATA AND "
                                 "COALESCE(CLIENTE, 0)=:CLIENTE AND COALESCE(VENDEDOR, 0)=:VENDEDOR AND "
                                 "DOCUMENTO=:DOCUMENTO AND COMPLEMENTAR='S'"),
                               {{Q("EMPRESA"), EmpresaSessao()},
                                {Q("DATA"), data},
                                {Q("CLIENTE"), qMax(cliente, 0)},
                                {Q("VENDEDOR"), qMax(vendedor, 0)},
                                {Q("DOCUMENTO"), complementar}});
    }
    // Columns and parameters grow together, so a customer or seller of 0 or below is left out of
    // the insert. This matches the delete's COALESCE to 0. For example, cliente 7 with vendedor 0
    // inserts CLIENTE but no VENDEDOR.
    QStringList colunas{Q("EMPRESA")};
    Params p{{Q("EMPRESA"), EmpresaSessao()}};
    if (cliente > 0) {
        colunas << Q("CLIENTE");
        p.ParamByName(Q("CLIENTE")).SetAsInteger(cliente);
    }
    if (vendedor > 0) {
        colunas << Q("VENDEDOR");
        p.ParamByName(Q("VENDEDOR")).SetAsInteger(vendedor);
    }
    colunas << Q("DATA") << Q("VENCIMENTO") << Q("NOTAFISCAL") << Q("DOCUMENTO") << Q("VALOR")
            << Q("PLANO_CONTAS") << Q("FORMA_PAGTO") << Q("HISTORICO") << Q("QUITADO") << Q("COMPLEMENTAR");
    p.ParamByName(Q("DATA")).SetAsDate(data);
    p.ParamByName(Q("VENCIMENTO")).SetAsDate(vencimento);
    p.ParamByName(Q("NOTAFISCAL")).SetAsInteger(notafiscal);
    p.ParamByName(Q("DOCUMENTO")).SetAsString(complementar);
    p.ParamByName(Q("VALOR")).SetAsCurrency(valor);
    p.ParamByName(Q("PLANO_CONTAS")).SetAsString(planoContas);
    p.ParamByName(Q("FORMA_PAGTO")).SetAsInteger(formaPagto);
    p.ParamByName(Q("HISTORICO")).SetAsString(Q("(PARCELA COMPLEMENTAR) ") + documento);
    p.ParamByName(Q("QUITADO")).SetAsString(Q("N"));
    p.ParamByName(Q("COMPLEMENTAR")).SetAsString(Q("S"));
    // Column names double as parameter names: "(:" followed by join(", :") turns EMPRESA, CLIENTE
    // into ":EMPRESA, :CLIENTE".
    return conexao.ExecSQL(Q("INSERT INTO FIN_CTARECEBER (") + colunas.join(Q(", ")) + Q(") VALUES (:") +
                               colunas.join(Q(", :")) + Q(")"),
                           p);
}

// Unlike the receivable, the document is stored as passed, with no suffix. The supplier is always
// inserted, even when it is 0, and QUITADO is left to its column default or NULL.
int LancarParcelaComplementarPagar(Connection& conexao, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data) {
    // The supplier is clamped to 0 to match COALESCE(FORNECEDOR, 0), the same rule the receivable
    // delete follows.
    if (operacao == Q("D")) {
        return conexao.ExecSQL(Q("DELETE FROM FIN_CTAPAGAR WHERE EMPRESA=:EMPRESA AND DATA=:DATA AND "
                                 "COALESCE(FORNECEDOR, 0)=:FORNECEDOR AND DOCUMENTO=:DOCUMENTO AND "
                                 "COMPLEMENTAR='S'"),
                               {{Q("EMPRESA"), EmpresaSessao()},
                                {Q("DATA"), data},
                                {Q("FORNECEDOR"), qMax(fornecedor, 0)},
                                {Q("DOCUMENTO"), documento}});
    }
    Params p{{Q("EMPRESA"), EmpresaSessao()},  {Q("FORNECEDOR"), fornecedor},  {Q("DATA"), data},
             {Q("VENCIMENTO"), vencimento},    {Q("NOTAFISCAL"), notafiscal},  {Q("DOCUMENTO"), documento},
             {Q("PLANO_CONTAS"), planoContas}, {Q("FORMA_PAGTO"), formaPagto}, {Q("HISTORICO"), historico},
             {Q("COMPLEMENTAR"), Q("S")}};
    // VALOR is bound through SetAsCurrency, the same way the receivable insert binds it.
    p.ParamByName(Q("VALOR")).SetAsCurrency(valor);
    return conexao.ExecSQL(Q("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, VENCIMENTO, NOTAFISCAL, "
                             "DOCUMENTO, VALOR, PLANO_CONTAS, FORMA_PAGTO, HISTORICO, COMPLEMENTAR) VALUES "
                             "(:EMPRESA, :FORNECEDOR, :DATA, :VENCIMENTO, :NOTAFISCAL, :DOCUMENTO, :VALOR, "
                             ":PLANO_CONTAS, :FORMA_PAGTO, :HISTORICO, :COMPLEMENTAR)"),
                           p);
}
