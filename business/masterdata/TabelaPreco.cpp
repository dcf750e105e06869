/*
 * Fills, recalculates and clears a price table's items in TPRECO_REFERENCIAS. Items are made from
 * the company's products, with the adjustment read from the table's TPRECO row (a percentage
 * discount or increase). GerarTabela and RecalcularPrecos check the adjustment and ask for
 * confirmation, then hand their rows to Processar. Processar writes the rows on a connection of
 * its own inside one transaction, reports progress through AoAvancar, and stops when FParar is
 * set. Every action ends in Registrar, which records the table in GTabelaPreco and writes to the
 * user's log.
 */
#include "TabelaPreco.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "app/Usuario.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/core/Funcoes.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"

#include <QDateTime>

#include <algorithm>

#include <stdexcept>

namespace {

const QString kModulo = QStringLiteral("Tabela de Preços");

void Registrar(int tabela, const QString& acao) {
    GTabelaPreco = tabela;
    if (GUsuario) GUsuario->LogUsuario(kModulo, acao);
}

QString NaTabela(int tabela) {
    return QStringLiteral("Na Tabela de preço [%1], ").arg(tabela);
}

// Any value that does not hold a Currency, NULL included, reads as zero.
Currency Moeda(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>() : Currency();
}

struct TCabecalho {
    QString AjusteTipo;
    Currency AjusteValor;
    QVariant Grupo, Subgrupo;
};

// Throws when no TPRECO row has the code. The type is trimmed and upper-cased here, so later
// comparisons work on "DESCONTO", "ACRESCIMO" or "NAO".
TCabecalho LerCabecalho(int tabela) {
    const ResultSet r = ConexaoSessao().Query(
        QStringLiteral("SELECT AJUSTE_TIPO, AJUSTE_VALOR, GRUPO, SUBGRUPO FROM TPRECO WHERE CODIGO=:CODIGO"),
        {{QStringLiteral("CODIGO"), tabela}});
    if (r.Linhas.empty()) throw std::runtime_error("Tabela de preço não encontrada.");
    const auto& l = r.Linhas.front();
    TCabecalho c;
    c.AjusteTipo = l[0].toString().trimmed().toUpper();
    c.AjusteValor = Moeda(l[1]);
    c.Grupo = l[2];
    c.Subgrupo = l[3];
    return c;
}

void AvisarFim(bool cancelado) {
    if (cancelado)
        MensagemAlerta(QStringLiteral("Importação cancela pelo usuário"));
    else
        AvisoSistema(QStringLiteral("Importação concluida com sucesso"));
}

// Both an invalid QVariant and a NULL count as missing.
bool Vazio(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

} // namespace

// Only a discount above 100 is refused, with a warning: DESCONTO 120 returns false, while DESCONTO
// 100 and ACRESCIMO 120 pass.
bool AjusteAceito(const QString& ajusteTipo, Currency percentual) {
    if (ajusteTipo.trimmed().toUpper() != QStringLiteral("DESCONTO") || percentual <= Currency(100))
        return true;
    MensagemAlerta(QStringLiteral("O desconto de %1 % em \"Percentual %\" passa de 100 %: os preços ficariam "
                                  "abaixo de zero. Informe um percentual de 0 a 100.")
                       .arg(Formatos::Decimais(percentual, 2)));
    return false;
}

// An empty type or " nao " leaves the price as it is, even when it is zero or negative. For any
// other type a price of zero or below becomes zero, and an unknown type also yields zero.
Currency AplicarAjuste(Currency preco, const QString& ajusteTipo, Currency percentual) {
    const QString tipo = ajusteTipo.trimmed().toUpper();
    if (tipo.isEmpty() || tipo == QStringLiteral("NAO")) return preco;
    if (preco <= Currency()) return {};
    // A discount result below zero is raised to zero.
    if (tipo == QStringLiteral("DESCONTO")) return std::max(AplicarDesconto(preco, percentual), Currency());
    if (tipo == QStringLiteral("ACRESCIMO")) return AplicarAcrescimo(preco, percentual);
    return {};
}

int TProcessoTabelaPreco::QuantidadeItens(int tabela) {
    return ConexaoSessao()
        .QueryValue(QStringLiteral("SELECT COUNT(*) FROM TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO"),
                    {{QStringLiteral("CODIGO"), tabela}})
        .toInt();
}

bool TProcessoTabelaPreco::Processar(
    int tabela, const std::function<void(Connection&)>& preparar,
    const std::vector<QVector<QVariant>>& linhas,
    const std::function<void(Connection&, const QVector<QVariant>&)>& gravar) {
    FImportando = true;
    FParar = false;
    // The destructor clears both flags on every way out, including an exception thrown by a row's
    // write or by the commit.
    struct TFim {
        TProcessoTabelaPreco& p;
        ~TFim() { p.FImportando = p.FParar = false; }
    } fim{*this};
    // A connection of its own: the window takes input after every row, and what another screen saves
    // meanwhile on the session's connection must neither join this transaction nor be rolled back with it.
    Connection propria;
    propria.Open(ConexaoSessao().Parameters());
    // One transaction: an error or a crash leaves the table as it was; the user's stop keeps the rows
    // written so far.
    Transaction transacao(propria);
    // Running `preparar` inside the transaction means GerarTabela's delete is undone together with
    // the inserts if a later row fails.
    if (preparar) preparar(propria);
    bool cancelado = false;
    const int total = int(linhas.size());
    int feitos = 0;
    for (const auto& linha : linhas) {
        gravar(propria, linha);
        // The callback receives rows done and rows in all, for example 3 and 10. FParar is read
        // after it, so a stop keeps every row already written.
        if (AoAvancar) AoAvancar(++feitos, total);
        if (FParar) {
            cancelado = true;
            break;
        }
    }
    // The revision date is stamped in the same transaction, even after a stop.
    AlterarRegistro(propria, QStringLiteral("UPDATE TPRECO SET DATAREVISAO=:HOJE WHERE CODIGO=:CODIGO"),
                    {{QStringLiteral("HOJE"), QDate::currentDate()}, {QStringLiteral("CODIGO"), tabela}},
                    QStringLiteral("a data de revisão da tabela de preço %1"), tabela);
    transacao.Commit();
    // True means the user stopped the run; errors propagate as exceptions.
    return cancelado;
}

bool TProcessoTabelaPreco::GerarTabela(int tabela, const TFiltroGeracao& filtro) {
    const TCabecalho cabecalho = LerCabecalho(tabela);
    if (!AjusteAceito(cabecalho.AjusteTipo, cabecalho.AjusteValor)) return false;
    // Confirmation is asked only when the table already has items; a refusal is logged and nothing
    // is changed.
    if (QuantidadeItens(tabela) > 0 &&
        !MensagemConfirmacao(
            QStringLiteral("Há itens na grade. \r\nEste processo irá excluir tudo e refazer a "
                           "grade... Deseja continuar?"))) {
        Registrar(tabela,
                  NaTabela(tabela) +
                      QStringLiteral("tentou gerar (botão \"Gerar Tabela\") grade de itens novamente... "
                                     "Mas foi impedido(a) pelo sistema porque ja havia itens da grade "
                                     "da tabela."));
        return false;
    }
    // A filter that is switched on needs its group or subgroup set in the table's header.
    if ((filtro.PorGrupo && Vazio(cabecalho.Grupo)) || (filtro.PorSubgrupo && Vazio(cabecalho.Subgrupo))) {
        MensagemAviso(QStringLiteral("Informe o grupo e o subgrupo de produtos a selecionar."));
        return false;
    }

    // REFERENCIA > '' leaves out products whose reference is empty or NULL. The products are read
    // on the session's connection, before the transaction starts.
    QString sql = QStringLiteral("SELECT REFERENCIA, DESCRICAO, PRC_VENDA FROM CAD_PRODUTOS WHERE "
                                 "EMPRESA=:EMPRESA AND REFERENCIA>''");
    Params parametros{{QStringLiteral("EMPRESA"), EmpresaSessao()}};
    if (filtro.PorGrupo) {
        sql += QStringLiteral(" AND GRUPO=:GRUPO");
        parametros.ParamByName(QStringLiteral("GRUPO")).SetValue(cabecalho.Grupo);
    }
    if (filtro.PorSubgrupo) {
        sql += QStringLiteral(" AND SUBGRUPO=:SUBGRUPO");
        parametros.ParamByName(QStringLiteral("SUBGRUPO")).SetValue(cabecalho.Subgrupo);
    }
    sql += QStringLiteral(" ORDER BY REFERENCIA");
    const ResultSet produtos = ConexaoSessao().Query(sql, parametros);

    const auto apagar = [tabela](Connection& conexao) {
        conexao.ExecSQL(QStringLiteral("DELETE FROM TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO"),
                        {{QStringLiteral("CODIGO"), tabela}});
    };
    // Each item takes the product's reference and description, its sale price after the table's
    // adjustment, and the time it was written.
    const auto gravar = [&](Connection& conexao, const QVector<QVariant>& produto) {
        Params item{{QStringLiteral("CODIGO"), tabela},
                    {QStringLiteral("REFERENCIA"), produto[0]},
                    {QStringLiteral("DESCRICAO"), produto[1]},
                    {QStringLiteral("ALTERADO"), QDateTime::currentDateTime()}};
        item.ParamByName(QStringLiteral("PRC_VENDA"))
            .SetAsCurrency(AplicarAjuste(Moeda(produto[2]), cabecalho.AjusteTipo, cabecalho.AjusteValor));
        conexao.ExecSQL(
            QStringLiteral("INSERT INTO TPRECO_REFERENCIAS (CODIGO, REFERENCIA, DESCRICAO, PRC_VENDA, "
                           "DTPRECOALTERADO) VALUES (:CODIGO, :REFERENCIA, :DESCRICAO, :PRC_VENDA, "
                           ":ALTERADO)"),
            item);
    };
    const bool cancelado = Processar(tabela, apagar, produtos.Linhas, gravar);

    // The generation is logged even when stopped; a stop adds a second entry.
    Registrar(tabela,
              NaTabela(tabela) + QStringLiteral("gerou uma nova grade de Itens (Referencias), clicando no "
                                                "botão \"Gerar Tabela\""));
    if (cancelado)
        Registrar(tabela,
                  NaTabela(tabela) + QStringLiteral("cancelou a geração de Itens (Referencias), clicando "
                                                    "no botão \"cancelar processo\""));
    AvisarFim(cancelado);
    // True means the process ran, whether or not it was stopped.
    return true;
}

bool TProcessoTabelaPreco::RecalcularPrecos(int tabela) {
    const TCabecalho cabecalho = LerCabecalho(tabela);
    if (!AjusteAceito(cabecalho.AjusteTipo, cabecalho.AjusteValor)) return false;
    if (!MensagemConfirmacao(QStringLiteral("Deseja refazer todos os valores?"))) return false;
    const ResultSet itens = ConexaoSessao().Query(
        QStringLiteral(
            "SELECT ID, REFERENCIA FROM TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO ORDER BY REFERENCIA"),
        {{QStringLiteral("CODIGO"), tabela}});

    const bool cancelado =
        Processar(tabela, {}, itens.Linhas, [&](Connection& conexao, const QVector<QVariant>& linha) {
            // The price is recalculated from the product's current sale price, found by reference
            // in the session's company, not from the price stored in the item. A product priced at
            // zero or below, or not found, writes that value unadjusted.
            const Currency atual = PrecoVendaReferencia(linha[1].toString());
            Params item{{QStringLiteral("ID"), linha[0]},
                        {QStringLiteral("ALTERADO"), QDateTime::currentDateTime()}};
            item.ParamByName(QStringLiteral("PRC_VENDA"))
                .SetAsCurrency(atual > Currency()
                                   ? AplicarAjuste(atual, cabecalho.AjusteTipo, cabecalho.AjusteValor)
                                   : atual);
            conexao.ExecSQL(QStringLiteral("UPDATE TPRECO_REFERENCIAS SET PRC_VENDA=:PRC_VENDA, "
                                           "DTPRECOALTERADO=:ALTERADO WHERE ID=:ID"),
                            item);
        });

    // Logged whether or not the user stopped.
    Registrar(tabela,
              NaTabela(tabela) + QStringLiteral("realculou o valor do itens Referencias), clicando no botão "
                                                "\"Recalcular Preço\""));
    AvisarFim(cancelado);
    return true;
}

bool TProcessoTabelaPreco::ExcluirTudo(int tabela) {
    if (QuantidadeItens(tabela) > 0 &&
        !MensagemConfirmacao(
            QStringLiteral("Há itens na grade. \r\nEste processo irá excluir tudo. Deseja continuar?")))
        return false;
    // Unlike the other actions, this delete runs on the session's connection, with no transaction
    // of its own and no revision date.
    ConexaoSessao().ExecSQL(QStringLiteral("DELETE FROM TPRECO_REFERENCIAS WHERE CODIGO=:CODIGO"),
                            {{QStringLiteral("CODIGO"), tabela}});
    // Logged even when the table had no items.
    Registrar(tabela,
              NaTabela(tabela) + QStringLiteral("deletou todos os itens (Referencias), clicando no botão "
                                                "\"Excluir Tudo\""));
    return true;
}
