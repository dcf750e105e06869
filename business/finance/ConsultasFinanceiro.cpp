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

// The balance titles of a title of the session's company: the rows its partial payment made, tied to it by
// their SALDO_DE. Neither date, party nor document tells them apart: two invoices of one supplier issued the
// same day share all three.
const QString GComplementar = QStringLiteral("SALDO_DE=:TITULO AND EMPRESA=:EMPRESA AND COMPLEMENTAR='S'");

Params ParametrosComplementar(int titulo) {
    return {{QStringLiteral("TITULO"), titulo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}};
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

// The delete form of both kinds: the balance titles of `titulo`, once nothing holds them.
int ExcluirComplementar(Connection& conexao, const QString& tabela, int titulo) {
    const Params p = ParametrosComplementar(titulo);
    ConferirComplementarAberto(conexao, tabela, GComplementar, p);
    return conexao.ExecSQL(
        QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + GComplementar, p);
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

int LancarParcelaComplementarReceber(Connection& conexao, int titulo, int cliente, int vendedor,
                                     int notafiscal, const QString& operacao, int formaPagto,
                                     const QString& planoContas, Currency valor, const QString& documento,
                                     const QDate& vencimento, const QDate& data) {
    // A seller or customer left out of the insert reads back as its column default or NULL.
    if (operacao == QStringLiteral("D"))
        return ExcluirComplementar(conexao, QStringLiteral("FIN_CTARECEBER"), titulo);
    const QString complementar = documento + QStringLiteral("-(P)");
    QStringList colunas{QStringLiteral("EMPRESA"), QStringLiteral("SALDO_DE")};
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()}, {QStringLiteral("SALDO_DE"), titulo}};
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
    QList<int> atuais;
    if (conexao
            .QueryValue(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE CODIGO=:CODIGO AND "
                                       "EMPRESA=:EMPRESA"),
                        {{QStringLiteral("CODIGO"), titulo}, {QStringLiteral("EMPRESA"), EmpresaSessao()}})
            .isValid())
        atuais << titulo;
    QList<int> saldos;
    // A balance is made after its title, so it never carries on one of its own balances: the walk ends.
    while (!atuais.isEmpty()) {
        QList<int> proximos;
        for (const int atual : atuais)
            for (const auto& s :
                 conexao
                     .Query(QStringLiteral("SELECT CODIGO FROM FIN_CTARECEBER WHERE ") + GComplementar,
                            ParametrosComplementar(atual))
                     .Linhas)
                if (!saldos.contains(s[0].toInt())) {
                    saldos << s[0].toInt();
                    proximos << s[0].toInt();
                }
        atuais = std::move(proximos);
    }
    return saldos;
}

QString RecusaEstornoComplementar(Connection& conexao, const QString& tabela, int titulo) {
    return RecusaComplementar(conexao, tabela, GComplementar, ParametrosComplementar(titulo));
}

int LancarParcelaComplementarPagar(Connection& conexao, int titulo, int fornecedor, const QString& notafiscal,
                                   const QString& documento, const QString& operacao,
                                   const QString& historico, int formaPagto, const QString& planoContas,
                                   Currency valor, const QDate& vencimento, const QDate& data) {
    if (operacao == QStringLiteral("D"))
        return ExcluirComplementar(conexao, QStringLiteral("FIN_CTAPAGAR"), titulo);
    Params p{{QStringLiteral("EMPRESA"), EmpresaSessao()},
             {QStringLiteral("SALDO_DE"), titulo},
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
        QStringLiteral(
            "INSERT INTO FIN_CTAPAGAR (EMPRESA, SALDO_DE, FORNECEDOR, DATA, VENCIMENTO, NOTAFISCAL, "
            "DOCUMENTO, VALOR, PLANO_CONTAS, FORMA_PAGTO, HISTORICO, COMPLEMENTAR) VALUES "
            "(:EMPRESA, :SALDO_DE, :FORNECEDOR, :DATA, :VENCIMENTO, :NOTAFISCAL, :DOCUMENTO, :VALOR, "
            ":PLANO_CONTAS, :FORMA_PAGTO, :HISTORICO, :COMPLEMENTAR)"),
        p);
}

QString CondicaoSaldoContado(const QString& titulo, const QString& origem, const QString& condicoes) {
    return QStringLiteral("(%1.COMPLEMENTAR='S' AND %1.SALDO_DE IS NOT NULL AND EXISTS (SELECT 1 FROM %2 O "
                          "WHERE O.CODIGO=%1.SALDO_DE AND (%3)))")
        .arg(titulo, origem, condicoes);
}
