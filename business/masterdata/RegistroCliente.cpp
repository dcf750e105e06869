/*
 * Reads CAD_CLIENTES rows for sales, invoices and finance. LerCliente maps one row by code into
 * TRegistroCliente. Each small accessor reads the whole row again on the session's connection and
 * picks one field, so a missing customer gives 0, empty text or false. The file also builds the
 * SQL that compares stored documents without punctuation, finds a customer by document, reads any
 * column by name, and decides whether a customer is in the issuer's state and which sale CFOP
 * applies.
 */
#include "RegistroCliente.h"

#include "ColunaRegistro.h"
#include "ConsultasFiscais.h"

#include "app/Global.h"
#include "platform/core/Validador.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"

namespace {

// Only the columns TRegistroCliente holds, with the code as the only parameter.
const QString kSelectCliente = QStringLiteral(
    "SELECT CODIGO, CLASSIFICACAO, CONTRIBUINTEICMS, RG_IE, CPF_CNPJ, NOME, EMAIL, DDD_FONE, FONE, CEP, "
    "ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, IDCIDADE, NOMECIDADE, UF, BLOQUEADO, OBSERVACAO, REGIAO, "
    "VENDEDOR, TRANSPORTADORA, IDFORMAPAGTO, CFOP, CREDITO_DISPONIVEL FROM CAD_CLIENTES WHERE "
    "CODIGO=:CODIGO");

} // namespace

std::optional<TRegistroCliente> LerCliente(Connection& conexao, int codigo) {
    Dataset q(&conexao);
    q.SetSQL(kSelectCliente);
    q.ParamByName(QStringLiteral("CODIGO")).SetAsInteger(codigo);
    q.Open();
    // A missing code gives an empty optional. Otherwise the row is copied, with texts trimmed and
    // numbers read as integers or currency.
    if (q.IsEmpty()) return std::nullopt;
    const auto texto = [&q](const char* campo) {
        return q.FieldByName(QLatin1String(campo)).AsString().trimmed();
    };
    const auto inteiro = [&q](const char* campo) { return q.FieldByName(QLatin1String(campo)).AsInteger(); };
    TRegistroCliente c;
    c.Codigo = inteiro("CODIGO");
    c.Classificacao = texto("CLASSIFICACAO");
    c.ContribuinteICMS = texto("CONTRIBUINTEICMS");
    c.RG_IE = texto("RG_IE");
    c.CPF_CNPJ = texto("CPF_CNPJ");
    c.Nome = texto("NOME");
    c.Email = texto("EMAIL");
    c.DDD_Fone = texto("DDD_FONE");
    c.Fone = texto("FONE");
    c.CEP = texto("CEP");
    c.Endereco = texto("ENDERECO");
    c.Numero = texto("NUMERO");
    c.Complemento = texto("COMPLEMENTO");
    c.Bairro = texto("BAIRRO");
    c.IDCidade = texto("IDCIDADE");
    c.NomeCidade = texto("NOMECIDADE");
    c.UF = texto("UF");
    c.Bloqueado = texto("BLOQUEADO");
    c.Observacao = texto("OBSERVACAO");
    c.Regiao = inteiro("REGIAO");
    c.Vendedor = inteiro("VENDEDOR");
    c.Transportadora = inteiro("TRANSPORTADORA");
    c.IDFormaPagto = inteiro("IDFORMAPAGTO");
    c.CFOP = inteiro("CFOP");
    c.CreditoDisponivel = q.FieldByName(QStringLiteral("CREDITO_DISPONIVEL")).AsCurrency();
    return c;
}

namespace {

// A missing customer becomes a default record. This is how the accessors below return 0, empty
// text or false.
TRegistroCliente ClienteOuVazio(int cliente) {
    return LerCliente(ConexaoSessao(), cliente).value_or(TRegistroCliente{});
}

// Selects every column and lets TextoColunaRegistro take the one named by campo.
QString ColunaCliente(int cliente, const QString& campo) {
    return TextoColunaRegistro(ConexaoSessao(),
                               QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"),
                               {{QStringLiteral("CODIGO"), cliente}}, campo);
}

} // namespace

QString EmailCliente(int cliente) {
    // Upper-cased; a missing customer gives empty text.
    return ClienteOuVazio(cliente).Email.toUpper();
}

int RegiaoCliente(int cliente) {
    return ClienteOuVazio(cliente).Regiao;
}

int VendedorCliente(int cliente) {
    return ClienteOuVazio(cliente).Vendedor;
}

int FormaPagtoCliente(int cliente) {
    return ClienteOuVazio(cliente).IDFormaPagto;
}

int TransportadoraCliente(int cliente) {
    return ClienteOuVazio(cliente).Transportadora;
}

int CFOPCliente(int cliente) {
    return ClienteOuVazio(cliente).CFOP;
}

bool ClienteBloqueado(int cliente) {
    return ClienteOuVazio(cliente).EstaBloqueado();
}

Currency CreditoDisponivelCliente(int cliente) {
    const Currency credito = ClienteOuVazio(cliente).CreditoDisponivel;
    // Negative credit is reported as 0: -50 gives 0, and 120 stays 120.
    return credito < Currency() ? Currency() : credito;
}

QString DocumentoParteSql(const QString& coluna) {
    QString semPontuacao = coluna;
    // Wraps one REPLACE around the column for each character of Validador::IgnorarPadrao. If it
    // held "." and "/", the result would be UPPER(TRIM(REPLACE(REPLACE(CPF_CNPJ, '.', ''), '/',
    // ''))).
    for (QChar c : Validador::IgnorarPadrao)
        semPontuacao = QStringLiteral("REPLACE(%1, '%2', '')").arg(semPontuacao, c);
    return QStringLiteral("UPPER(TRIM(%1))").arg(semPontuacao);
}

bool ContarClientesDocumento(const QString& documento) {
    return CodigoClienteDocumento(documento) > 0;
}

int CodigoClienteDocumento(const QString& documento) {
    const QString limpo = Validador::DocumentoLimpo(documento);
    // A text that cleans to nothing returns 0 before any query.
    if (limpo.isEmpty()) return 0;
    // FIRST 1 with ORDER BY CODIGO picks the lowest matching code.
    return ConexaoSessao()
        .QueryValue(QStringLiteral("SELECT FIRST 1 CODIGO FROM CAD_CLIENTES WHERE ") + DocumentoParteSql() +
                        QStringLiteral("=:SCNPJ ORDER BY CODIGO"),
                    {{QStringLiteral("SCNPJ"), limpo}})
        .toInt();
}

QString CampoCliente(int cliente, const QString& campo) {
    // Trimmed, while CampoClienteMaiusculo keeps the blanks and upper-cases.
    return ColunaCliente(cliente, campo).trimmed();
}

QString CampoClienteMaiusculo(int cliente, const QString& campo) {
    return ColunaCliente(cliente, campo).toUpper();
}

bool ClienteDentroEstado(int cliente) {
    // A code of 0 or below skips the query and counts as inside, and so does a code that is not
    // found.
    if (cliente <= 0) return true;
    const auto c = LerCliente(ConexaoSessao(), cliente);
    return !c || MesmoEstadoEmitente(c->UF);
}

int CFOPVendaCliente(int cliente) {
    const auto c = LerCliente(ConexaoSessao(), cliente);
    if (!c) return 0;
    // A customer CFOP above 0 wins. Otherwise the parameters' sale CFOP for inside or outside the
    // issuer's state is used.
    return c->CFOP > 0 ? c->CFOP : CFOPVendaParametros(MesmoEstadoEmitente(c->UF));
}
