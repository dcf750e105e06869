#include "ConsultasFinanceiro.h"

#include "app/Global.h"
#include "business/Rotinas.h"
#include "business/finance/TituloRetido.h"
#include "business/masterdata/ColunaRegistro.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Connection.h"

#include <QStringList>

#include <exception>

namespace {

QString ColunaPlano(const QString& conta, const QString& campo) {
    return TextoColunaRegistro(
        ConexaoSessao(), QStringLiteral("SELECT * FROM PLANO_CONTAS_DETALHES WHERE CODIGO_PLANO=:PLN_CONTA"),
        {{QStringLiteral("PLN_CONTA"), conta.trimmed().toUpper()}}, campo);
}

// A title's complementary receivable: the row of the session's company with the title's date, customer and
// seller (0 and none alike), marked COMPLEMENTAR, whose document is the title's followed by "-(P)" (the
// title's own document is compared, so that one at the column's width is still asked about).
const QString GComplementarReceber =
    QStringLiteral("EMPRESA=:EMPRESA AND DATA=:DATA AND COALESCE(CLIENTE, 0)=:CLIENTE AND "
                   "COALESCE(VENDEDOR, 0)=:VENDEDOR AND COMPLEMENTAR='S' AND DOCUMENTO LIKE '%-(P)' AND "
                   "LEFT(DOCUMENTO, CHAR_LENGTH(DOCUMENTO) - 4)=:DOCUMENTO");

Params ParametrosComplementarReceber(int cliente, int vendedor, const QString& documento, const QDate& data) {
    return {{QStringLiteral("EMPRESA"), EmpresaSessao()},
            {QStringLiteral("DATA"), data},
            {QStringLiteral("CLIENTE"), qMax(cliente, 0)},
            {QStringLiteral("VENDEDOR"), qMax(vendedor, 0)},
            {QStringLiteral("DOCUMENTO"), documento}};
}

// A payable's complementary title: the row of the session's company with the title's date and supplier (0 and
// none alike), marked COMPLEMENTAR, documented as the caller gives it.
const QString GComplementarPagar =
    QStringLiteral("EMPRESA=:EMPRESA AND DATA=:DATA AND COALESCE(FORNECEDOR, 0)=:FORNECEDOR AND "
                   "DOCUMENTO=:DOCUMENTO AND COMPLEMENTAR='S'");

Params ParametrosComplementarPagar(int fornecedor, const QString& documento, const QDate& data) {
    return {{QStringLiteral("EMPRESA"), EmpresaSessao()},
            {QStringLiteral("DATA"), data},
            {QStringLiteral("FORNECEDOR"), qMax(fornecedor, 0)},
            {QStringLiteral("DOCUMENTO"), documento}};
}

// The balance titles a reversal would remove that the customer or a bank holds, with what to do first.
QString TextoComplementarRetido(const QVector<TTituloRetido>& retidos) {
    const bool uma = retidos.size() == 1;
    QStringList linhas{
        uma ? QStringLiteral(
                  "Este documento não pode ser estornado: o estorno excluiria a parcela complementar "
                  "dele, que está com o cliente ou com o banco, que a cobra:")
            : QStringLiteral("Este documento não pode ser estornado: o estorno excluiria as parcelas "
                             "complementares dele, que estão com o cliente ou com o banco, que as cobra:")};
    for (const TTituloRetido& r : retidos)
        linhas << DescreverTituloRetido(r) + (r.NossoNumero.isEmpty()
                                                  ? QString()
                                                  : QStringLiteral(" (nosso número %1)").arg(r.NossoNumero));
    return linhas.join(QStringLiteral("\r\n")) +
           (uma ? QStringLiteral(
                      "\r\n\r\nPeça antes ao banco a baixa do boleto, exclua o título em Financeiro > "
                      "Receber - Lançamento e só então estorne este documento.")
                : QStringLiteral("\r\n\r\nPeça antes ao banco a baixa dos boletos, exclua os títulos em "
                                 "Financeiro > Receber - Lançamento e só então estorne este documento."));
}

// What keeps the reversal of a title from removing its complementary titles (those `condicao` picks in the
// kind's own table `tabela`) as they stand: one settled (its payment is in the cash book, and the balance it
// billed would be billed again) or, a receivable, one the customer or a bank holds (a boleto printed or sent,
// a borderô, a protest: the bank would go on billing it with no title behind it). Empty when nothing does.
QString RecusaComplementar(Connection& conexao, const QString& tabela, const QString& condicao,
                           const Params& params) {
    const QString documento =
        conexao
            .QueryValue(QStringLiteral("SELECT FIRST 1 DOCUMENTO FROM ") + tabela +
                            QStringLiteral(" WHERE QUITADO IN ('S', 'SIM') AND ") + condicao,
                        params)
            .toString()
            .trimmed();
    if (!documento.isEmpty())
        return QStringLiteral(
                   "A parcela complementar %1 está quitada: estorne a baixa dela antes de estornar "
                   "este documento.")
            .arg(documento);
    if (tabela != QLatin1String("FIN_CTARECEBER")) return {};
    QList<int> codigos;
    for (const auto& l :
         conexao.Query(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE ") + condicao, params).Linhas)
        codigos << l[0].toInt();
    const QVector<TTituloRetido> retidos = TitulosRetidos(conexao, codigos);
    return retidos.isEmpty() ? QString() : TextoComplementarRetido(retidos);
}

// A complementary title is removed with the reversal of the title it completes only while RecusaComplementar
// finds nothing against it. The complementary titles are held until the reversal commits before they are
// judged: a settlement of one by another seat, or a boleto printed or sent for it, either lands first and is
// named (when it commits while this waits too), or waits and then finds it gone.
void ConferirComplementarAberto(Connection& conexao, const QString& tabela, const QString& condicao,
                                const Params& params) {
    const std::exception_ptr emUso = TravarLinhas(conexao, tabela, condicao, params);
    if (const QString recusa = RecusaComplementar(conexao, tabela, condicao, params); !recusa.isEmpty())
        throw EVeloraErro(recusa);
    if (emUso) std::rethrow_exception(emUso);
}

} // namespace

QString TipoPlanoContas(const QString& conta) {
    return ColunaPlano(conta, QStringLiteral("TIPO")).trimmed().toUpper();
}

int CodigoPlanoContas(const QString& conta) {
    bool ok = false;
    const int codigo = ColunaPlano(conta, QStringLiteral("CODIGO")).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

int LancarParcelaComplementarReceber(Connection& conexao, int cliente, int vendedor, int notafiscal,
                                     const QString& operacao, int formaPagto, const QString& planoContas,
                                     Currency valor, const QString& documento, const QDate& vencimento,
                                     const QDate& data) {
    // A seller or customer left out of the insert reads back as its column default or NULL.
    if (operacao == QStringLiteral("D")) {
        const Params p = ParametrosComplementarReceber(cliente, vendedor, documento, data);
        ConferirComplementarAberto(conexao, QStringLiteral("FIN_CTARECEBER"), GComplementarReceber, p);
        return conexao.ExecSQL(QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE ") + GComplementarReceber, p);
    }
    const QString complementar = documento + QStringLiteral("-(P)");
    QStringList colunas{QStringLiteral("EMPRESA")};
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()}};
    if (cliente > 0) {
        colunas << QStringLiteral("CLIENTE");
        p.ParamByName(QStringLiteral("CLIENTE")).SetAsInteger(cliente);
    }
    if (vendedor > 0) {
        colunas << QStringLiteral("VENDEDOR");
        p.ParamByName(QStringLiteral("VENDEDOR")).SetAsInteger(vendedor);
    }
    colunas << QStringLiteral("DATA") << QStringLiteral("VENCIMENTO") << QStringLiteral("NOTAFISCAL")
            << QStringLiteral("DOCUMENTO") << QStringLiteral("VALOR") << QStringLiteral("PLANO_CONTAS")
            << QStringLiteral("FORMA_PAGTO") << QStringLiteral("HISTORICO") << QStringLiteral("QUITADO")
            << QStringLiteral("COMPLEMENTAR");
    p.ParamByName(QStringLiteral("DATA")).SetAsDate(data);
    p.ParamByName(QStringLiteral("VENCIMENTO")).SetAsDate(vencimento);
    p.ParamByName(QStringLiteral("NOTAFISCAL")).SetAsInteger(notafiscal);
    p.ParamByName(QStringLiteral("DOCUMENTO")).SetAsString(complementar);
    p.ParamByName(QStringLiteral("VALOR")).SetAsCurrency(valor);
    p.ParamByName(QStringLiteral("PLANO_CONTAS")).SetAsString(planoContas);
    p.ParamByName(QStringLiteral("FORMA_PAGTO")).SetAsInteger(formaPagto);
    p.ParamByName(QStringLiteral("HISTORICO"))
        .SetAsString(QStringLiteral("(PARCELA COMPLEMENTAR) ") + documento);
    p.ParamByName(QStringLiteral("QUITADO")).SetAsString(QStringLiteral("N"));
    p.ParamByName(QStringLiteral("COMPLEMENTAR")).SetAsString(QStringLiteral("S"));
    return conexao.ExecSQL(QStringLiteral("INSERT INTO FIN_CTARECEBER (") +
                                       colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:") +
                                       colunas.join(QStringLiteral(", :")) + QStringLiteral(")"),
                                   p);
}

QList<int> SaldosComplementaresReceber(Connection& conexao, int titulo) {
    const QString linha =
        QStringLiteral("SELECT CODIGO, CLIENTE, VENDEDOR, DOCUMENTO, DATA FROM FIN_CTARECEBER WHERE ");
    std::vector<QVector<QVariant>> atuais =
        conexao
            .Query(linha + QStringLiteral("CODIGO=:CODIGO AND EMPRESA=:EMPRESA"),
                   {{QStringLiteral("CODIGO"), titulo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
            .Linhas;
    QList<int> saldos;
    // Each balance's document is longer than its title's: the walk ends.
    while (!atuais.empty()) {
        std::vector<QVector<QVariant>> proximos;
        for (const auto& l : atuais)
            for (const auto& s : conexao
                                     .Query(linha + GComplementarReceber,
                                            ParametrosComplementarReceber(l[1].toInt(), l[2].toInt(),
                                                                          l[3].toString(), l[4].toDate()))
                                     .Linhas)
                if (!saldos.contains(s[0].toInt())) {
                    saldos << s[0].toInt();
                    proximos.push_back(s);
                }
        atuais = std::move(proximos);
    }
    return saldos;
}

QString RecusaEstornoComplementarReceber(Connection& conexao, int cliente, int vendedor,
                                         const QString& documento, const QDate& data) {
    return RecusaComplementar(conexao, QStringLiteral("FIN_CTARECEBER"), GComplementarReceber,
                              ParametrosComplementarReceber(cliente, vendedor, documento, data));
}

QString RecusaEstornoComplementarPagar(Connection& conexao, int fornecedor, const QString& documento,
                                       const QDate& data) {
    return RecusaComplementar(conexao, QStringLiteral("FIN_CTAPAGAR"), GComplementarPagar,
                              ParametrosComplementarPagar(fornecedor, documento, data));
}

int LancarParcelaComplementarPagar(Connection& conexao, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data) {
    if (operacao == QStringLiteral("D")) {
        const Params p = ParametrosComplementarPagar(fornecedor, documento, data);
        ConferirComplementarAberto(conexao, QStringLiteral("FIN_CTAPAGAR"), GComplementarPagar, p);
        return conexao.ExecSQL(QStringLiteral("DELETE FROM FIN_CTAPAGAR WHERE ") + GComplementarPagar, p);
    }
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()},
             {QStringLiteral("FORNECEDOR"), fornecedor},
             {QStringLiteral("DATA"), data},
             {QStringLiteral("VENCIMENTO"), vencimento},
             {QStringLiteral("NOTAFISCAL"), notafiscal},
             {QStringLiteral("DOCUMENTO"), documento},
             {QStringLiteral("PLANO_CONTAS"), planoContas},
             {QStringLiteral("FORMA_PAGTO"), formaPagto},
             {QStringLiteral("HISTORICO"), historico},
             {QStringLiteral("COMPLEMENTAR"), QStringLiteral("S")}};
    p.ParamByName(QStringLiteral("VALOR")).SetAsCurrency(valor);
    return conexao.ExecSQL(
        QStringLiteral("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, VENCIMENTO, NOTAFISCAL, "
                       "DOCUMENTO, VALOR, PLANO_CONTAS, FORMA_PAGTO, HISTORICO, COMPLEMENTAR) VALUES "
                       "(:EMPRESA, :FORNECEDOR, :DATA, :VENCIMENTO, :NOTAFISCAL, :DOCUMENTO, :VALOR, "
                       ":PLANO_CONTAS, :FORMA_PAGTO, :HISTORICO, :COMPLEMENTAR)"),
        p);
}
