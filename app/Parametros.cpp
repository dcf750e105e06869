/*
 * Loads the session company's CONFIG_PARAMETROS row into the global parameters through a table.
 * Each entry pairs a column name with a captureless lambda that converts the field and stores it
 * in one member. The macros build the common kinds of entry: text, trimmed text, integer, float,
 * the SIM flag and sealed secrets. CarregarParametros runs the entries in table order, so entries
 * that read a member set earlier depend on that order. Entries without a column name set fixed
 * values and receive a null field.
 */
#include "Parametros.h"

#include "Global.h"
#include "Segredos.h"
#include "Sistema.h"

#include "platform/db/Dataset.h"

#include <iterator>

namespace {

using P = TParametros;

// Each sealed value is checked before it is opened. One sealed at another seat sets the flag, and
// the flag stays set for the rest of the load.
QString AbrirSegredo(P& p, const Field* f) {
    if (Segredos::DeOutraEstacao(f->AsString())) p.SegredosDeOutraEstacao = true;
    return Segredos::Abrir(f->AsString());
}

// atribuir is a plain function pointer, so only captureless lambdas fit. It receives the field
// named by nome, or null when nome is null.
struct Coluna {
    const char* nome;
    void (*atribuir)(P&, const Field*); // no field for the fixed values
};

// Each macro expands to one braced Coluna initializer. The member path is pasted into the lambda
// body, so a dotted path such as Empresa.Nome works.
#define TEXTO(col, membro)                                                                                   \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = f->AsString(); }                                          \
    }
#define APARADO(col, membro)                                                                                 \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = f->AsString().trimmed(); }                                \
    }
#define INTEIRO(col, membro)                                                                                 \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = f->AsInteger(); }                                         \
    }
#define REAL(col, membro)                                                                                    \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = f->AsFloat(); }                                           \
    }
#define SEGREDO(col, membro)                                                                                 \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = AbrirSegredo(p, f); }                                     \
    }
// Only the exact, case-sensitive text SIM gives true; "sim", "S" or an empty value give false.
#define SIM(col, membro)                                                                                     \
    {                                                                                                        \
        col, [](P& p, const Field* f) { p.membro = f->AsString() == QLatin1String("SIM"); }                  \
    }

// CONFIG_PARAMETROS column by column, in load order.
const Coluna Colunas[] = {
    INTEIRO("EMPRESA", Empresa.Codigo),
    {"INF_DATABASE", [](P& p, const Field* f) { p.Empresa.DataAtividade = f->AsDateTime(); }},
    TEXTO("NOME", Empresa.Nome),
    TEXTO("NOMEFANTASIA", Empresa.NomeFantasia),
    TEXTO("CNPJ", Empresa.CNPJ),
    TEXTO("IE", Empresa.IE),
    TEXTO("IM", Empresa.IM),
    TEXTO("CNAE", Empresa.CNAE),
    TEXTO("ENDERECO", Empresa.Endereco),
    TEXTO("NUMERO", Empresa.Numero),
    TEXTO("BAIRRO", Empresa.Bairro),
    TEXTO("COMPLEMENTO", Empresa.Complemento),
    TEXTO("CEP", Empresa.Cep),
    TEXTO("FONE", Empresa.Fone),
    TEXTO("FAX", Empresa.Fax),
    TEXTO("EMAIL", Empresa.Email),
    TEXTO("SITE", Empresa.Site),
    TEXTO("CONTATO", Empresa.Contato),
    INTEIRO("IDCIDADE", Empresa.IDCidade),
    INTEIRO("IDUF", Empresa.IDUF),
    TEXTO("CIDADE", Empresa.Cidade),
    TEXTO("UF", Empresa.UF),
    INTEIRO("IDPAIS", Empresa.CodigoPais),
    TEXTO("NOMEPAIS", Empresa.NomePais),
    INTEIRO("REGIME_TRIB", Empresa.REGIME_TRIB),
    REAL("REGIME_TRIBALIQUOT", Empresa.REGIME_TRIBALIQ),
    REAL("FIN_JUROS", Financeiro.Juros),
    REAL("FIN_CARTORIO", Financeiro.Cartorio),
    INTEIRO("FIN_COBDIAS", Financeiro.CobrancaDias),
    TEXTO("FIN_VENDAVISTABAIXAR", Financeiro.VendaVistaBaixar),
    INTEIRO("FIN_DIASBLOQUEAR", Financeiro.DiasBloqueio),
    TEXTO("FIN_CTAPAG_LANCCX", Financeiro.PagarLancarCaixa),
    TEXTO("FIN_CTAPAG_LANCBCO", Financeiro.PagarLancarBanco),
    TEXTO("FIN_CTAPAG_COMISSAO", Financeiro.PagarComissao),
    INTEIRO("FIN_CTAPAG_CONTACX", Financeiro.PagarContaCaixa),
    TEXTO("FIN_CTAPAG_PLANOCTA", Financeiro.PagarPlanoContas),
    INTEIRO("FIN_CTAPAG_COMVECTO", Financeiro.PagarComissaoVencimento),
    INTEIRO("FIN_CTAPAG_COMCTACX", Financeiro.PagarComissaoContaCaixa),
    INTEIRO("FIN_CTAPAG_COMCTOCUSTO", Financeiro.PagarComissaoCentroCusto),
    TEXTO("FIN_CTAPAG_COMPLANCTA", Financeiro.PagarComissaoPlanoconta),
    TEXTO("FIN_CTAREC_LANCARCAIXA", Financeiro.ReceberLancarCaixa),
    TEXTO("FIN_CTAREC_LANCARBANCO", Financeiro.ReceberLancarBanco),
    INTEIRO("FIN_CTAREC_CONTACAIXA", Financeiro.ReceberContaCaixa),
    TEXTO("FIN_CTAREC_PLANOCONTAS", Financeiro.ReceberPlanoContas),
    TEXTO("FIN_BANCAO_LANCCX", Financeiro.BalcaoLancarCaixa),
    TEXTO("SITECOTACAOMOEDA", Financeiro.SiteCotacao),
    TEXTO("COMPRA_PLNCTA", Compra.Planocontas),
    INTEIRO("COMPRA_CFOP", Compra.CFOP),
    INTEIRO("COMPRA_IDFORNECEDOR", Compra.Fornecedor),
    TEXTO("ALERTA_ESTQ", Alerta.Estoque),
    TEXTO("ALERTA_CTAREC", Alerta.Ctareceber),
    INTEIRO("ALERTA_CTAREC_DIAS", Alerta.CtareceberDias),
    TEXTO("ALERTA_CTAPAG", Alerta.Ctapagar),
    INTEIRO("ALERTA_CTAPAG_DIAS", Alerta.CtapagarDias),
    TEXTO("ALERTA_PEDIDOS", Alerta.Pedidos),
    TEXTO("ALERTA_COBRANCA", Alerta.Cobranca),
    TEXTO("ALERTA_VALID", Alerta.Validade),
    INTEIRO("ALERTA_VALID_DIAS", Alerta.ValidadeDias),
    TEXTO("ALERTA_PEDCOMPRA", Alerta.PedidosCompras),
    INTEIRO("CFOP_VNDUFLOCAL", CFOP.VendaUFInterno),
    INTEIRO("CFOP_VNDAUFEXTERNO", CFOP.VendaUFExterno),
    INTEIRO("CFOP_DEVUFINTERNO", CFOP.DevolucaoUFLocal),
    INTEIRO("CFOP_DEVUFEXTERNO", CFOP.DevolucaoUFFora),
    INTEIRO("CFOP_COMPUFINTERNO", CFOP.CompraUFLocal),
    INTEIRO("CFOP_COMPUFEXTERNO", CFOP.CompraUFFora),
    {"NFE_AMBIENTE",
     [](P& p, const Field* f) {
         // A value that does not parse as an integer, such as an empty field or "2a", gives 0. The
         // value "2" gives 2.
         bool ok = false;
         const int n = f->AsString().toInt(&ok);
         p.NFE.Ambiente = ok ? n : 0;
     }},
    TEXTO("NFE_TIPODANFE", NFE.TipoDANFE),
    TEXTO("NFE_FORMAEMISSAO", NFE.FormaEmissao),
    TEXTO("NFE_MODELO", NFE.Modelo),
    TEXTO("NFE_SERIE", NFE.Serie),
    INTEIRO("NFE_SEQUENCIA", NFE.Sequencia),
    INTEIRO("NFE_LOTE", NFE.Lote),
    {nullptr, [](P& p, const Field*) { p.NFE.VersaoNFe = 3; }}, // layout 4.00
    SIM("NFE_ENVIAREMAIL", NFE.EnviarEmail),
    TEXTO("NFE_CERTIFICADO_LOCAL", NFE.CertArquivo),
    SEGREDO("NFE_CERTIFICADO_SENHA", NFE.CertSenha),
    TEXTO("NFE_CERTIFICADO_NUMSERIE", NFE.CertSerie),
    {nullptr, [](P& p, const Field*) { p.NFE.GeradorDANFE = QStringLiteral("FORTESREPORT"); }},
    TEXTO("INF_IMGPRINCIPAL", Configuracao.LogoPrincipal),
    TEXTO("INF_IMGIMPRIMIR", Configuracao.LogoRelatorios),
    INTEIRO("CLI_DIASINATIVAR", Cliente.Inatividade),
    INTEIRO("CLI_DIASATRASO", Cliente.Atrasopermitido),
    INTEIRO("VND_IDVENDPADRAO", Venda.Vendedor),
    INTEIRO("VND_IDCLIENTEPADRAO", Venda.Cliente),
    INTEIRO("IDFPAGTOPADRAO", Venda.IDPagto),
    TEXTO("VND_IMPFATURA", Venda.Imprimefatura),
    INTEIRO("PED_DIASENTREGA", Pedido.Entrega),
    TEXTO("PED_BAIXAESTOQUE", Pedido.Baixaestoque),
    TEXTO("PED_MSG", Pedido.Mensagem),
    APARADO("EMAIL_POP3HOST", Email.POPHost),
    INTEIRO("EMAIL_POP3PORTA", Email.POPPorta),
    APARADO("EMAIL_SMTPHOST", Email.SMTPHost),
    INTEIRO("EMAIL_SMTPPORTA", Email.SMTPPorta),
    APARADO("EMAIL_USUARIO", Email.Usuario),
    {"EMAIL_SENHA", [](P& p, const Field* f) { p.Email.Senha = AbrirSegredo(p, f).trimmed(); }},
    {"EMAIL_SSLTSL", [](P& p, const Field* f) { p.Email.SSLTSL = SslTlsLigado(f->AsString()); }},
    {"EMAIL_NOME",
     [](P& p, const Field* f) {
         // This entry must come after EMAIL_USUARIO in the table. A blank or all-space sender name
         // falls back to the user already loaded into Email.Usuario.
         const QString nome = f->AsString().trimmed();
         p.Email.Nome = nome.isEmpty() ? p.Email.Usuario : nome;
     }},
    INTEIRO("FRETEPADRAO", Frete.Padrao),
    TEXTO("RESPTEC_IDCSRT", NFE.RespTec_IDCSRT),
    TEXTO("RESPTEC_CSRT", NFE.RespTec_CSRT),
    TEXTO("RESPTEC_CNPJ", NFE.RespTec_CNPJ),
    TEXTO("RESPTEC_XCONTATO", NFE.RespTec_xContato),
    TEXTO("RESPTEC_EMAIL", NFE.RespTec_email),
    TEXTO("RESPTEC_FONE", NFE.RespTec_Fone),
};

#undef TEXTO
#undef APARADO
#undef INTEIRO
#undef REAL
#undef SIM
#undef SEGREDO

} // namespace

void CarregarParametros() {
    // The parameters object is created on the first load and reused after that. Each load
    // overwrites the members the table sets; any others keep their values.
    if (!GParametros) GParametros = std::make_unique<TParametros>();
    Dataset q(GConexao);
    q.SetSQL(QStringLiteral(
        " SELECT * FROM CONFIG_PARAMETROS  \n WHERE                         \n EMPRESA=:EMPRESA    "));
    // The row is chosen by EmpresaSessao(), and the query is run again on every load.
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    q.Open();
    // The flag is cleared before the table runs, so the secret entries can raise it for this load
    // only.
    GParametros->SegredosDeOutraEstacao = false;
    // Fields are fetched by name, one per entry. Fixed entries get nullptr and never read it.
    for (const Coluna& c : Colunas)
        c.atribuir(*GParametros, c.nome ? &q.FieldByName(QLatin1String(c.nome)) : nullptr);
}

void AtualizarParametros() {
    // Reloading runs the same full load for the current session company.
    CarregarParametros();
}
