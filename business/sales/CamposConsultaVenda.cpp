#include "CamposConsultaVenda.h"

#include "app/Global.h"
#include "platform/ui/Forma.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>

namespace {

// The code the screen last showed in a look-up, or that its change was taken for.
const char* const GCodigoTomado = "CodigoTomado";

// The kinds of party each team takes; fixed texts of the code, never typed ones.
QString TiposEquipeVenda(CamposConsultaVenda::TEquipe equipe) {
    return equipe == CamposConsultaVenda::TEquipe::Vendedores
               ? QStringLiteral("'VENDEDOR','REPRESENTANTE'")
               : QStringLiteral("'VENDEDOR','REPRESENTANTE','BALCONISTA','FUNCIONARIO','PREPOSTO',"
                                "'TELEVENDAS','WEBVENDAS'");
}

struct TCriterioConsultaVenda {
    const char* Campo;
    const char* Rotulo;
};

// The lookup edit with its name field: `sql` looks the typed code up by :CODIGO and shows `retorno`;
// the search runs `pesquisa` (with %WHERE%) over the criteria, the code compared as equal and texts as
// contained.
TCampoConsulta CampoConsultaVenda(QWidget* dono, const QString& nome, const QString& sql,
                                  const QString& retorno, const QString& pesquisa,
                                  std::initializer_list<TCriterioConsultaVenda> criterios,
                                  const QString& vazio) {
    TCampoConsulta c;
    c.Consulta = new TIDBEditDialog(dono);
    c.Consulta->setObjectName(nome);
    c.Nome = new QLineEdit(dono);
    c.Nome->setObjectName(nome + QStringLiteral("Nome"));
    c.Nome->setReadOnly(true);
    c.Nome->setFocusPolicy(Qt::NoFocus);
    // A code is a few digits; the name beside it takes the rest of the line, shown from its start, and
    // asks little room of its own, so that the three columns of the NF-e header fit beside the open menu.
    CamposConsultaVenda::LarguraDe(c.Consulta->Editor(), 8);
    c.Nome->setMinimumWidth(c.Nome->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    QObject::connect(c.Nome, &QLineEdit::textChanged, c.Nome,
                     [nome = c.Nome] { nome->setCursorPosition(0); });
    c.Caixa = Forma::Junto(dono, Forma::Fila({c.Consulta, {c.Nome, 1}}));

    TIDBEditDialog& e = *c.Consulta;
    e.SetConnection(GConexao);
    e.ConnectionDialog = GConexao;
    e.SQLdbFazBusca = true;
    e.SQLdbSQL = sql;
    e.SQLdbCampoParametro = QStringLiteral("CODIGO");
    e.SQLdbCampoRetorno = retorno;
    e.SQLdbFocusControl = c.Nome;
    // A text of the screen's own for "no code" also stands in the empty name field.
    if (!vazio.isEmpty()) {
        e.SQLdbRetornoVazio = vazio;
        c.Nome->setPlaceholderText(vazio.trimmed());
    }
    e.SearchQuery = pesquisa;
    e.MaxCriteria = int(criterios.size());
    for (const TCriterioConsultaVenda& k : criterios) {
        const QString campo = QString::fromLatin1(k.Campo);
        const bool codigo = campo == QLatin1String("CODIGO");
        e.SearchDialogFieldList.Add(campo, campo, QString::fromUtf8(k.Rotulo), codigo ? 10 : 40, {}, 0,
                                    codigo ? FieldType::Integer : FieldType::String, true,
                                    codigo ? scEqual : scContains, scUpper);
    }
    return c;
}

} // namespace

namespace CamposConsultaVenda {

TCampoConsulta Cliente(QWidget* dono, const QString& nome, TClientes pesquisa, const QString& vazio) {
    const QString sql = QStringLiteral("SELECT CODIGO, NOME FROM CAD_CLIENTES WHERE CODIGO=:CODIGO");
    switch (pesquisa) {
    case TClientes::Todos:
        return CampoConsultaVenda(dono, nome, sql, QStringLiteral("NOME"),
                                  QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE %WHERE%"),
                                  {{"CODIGO", "Código:"}, {"NOME", "Nome/Razão Social:"}}, vazio);
    case TClientes::Ativos:
        return CampoConsultaVenda(
            dono, nome, sql, QStringLiteral("NOME"),
            QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE COALESCE(ATIVO,'S')<>'N' AND %WHERE%"),
            {{"CODIGO", "Código:"}, {"NOME", "Nome:"}}, vazio);
    case TClientes::AtivosComVendedor:
        break;
    }
    return CampoConsultaVenda(
        dono, nome, sql, QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM VIEW_CLIENTES WHERE COALESCE(ATIVO,'S')<>'N' AND %WHERE%"),
        {{"CODIGO", "Código:"}, {"NOME", "Nome/Razão Social:"}, {"VENDEDOR_NOME", "VENDEDOR:"}}, vazio);
}

TCampoConsulta Vendedor(QWidget* dono, const QString& nome, TEquipe codigo, TEquipe pesquisa) {
    return CampoConsultaVenda(
        dono, nome,
        QStringLiteral("SELECT CODIGO, NOME FROM CAD_CLIENTES WHERE CODIGO=:CODIGO AND TIPO IN (") +
            TiposEquipeVenda(codigo) + QStringLiteral(")"),
        QStringLiteral("NOME"),
        QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE TIPO IN (") + TiposEquipeVenda(pesquisa) +
            QStringLiteral(") AND %WHERE%"),
        {{"CODIGO", "Código:"}, {"NOME", "Nome:"}}, {});
}

TCampoConsulta FormaPagamento(QWidget* dono, const QString& nome, const QString& vazio) {
    return CampoConsultaVenda(
        dono, nome, QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE CODIGO=:CODIGO"),
        QStringLiteral("NOME"), QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE %WHERE%"),
        {{"CODIGO", "Código:"}, {"NOME", "Nome:"}}, vazio);
}

TCampoConsulta Transportadora(QWidget* dono, const QString& nome, bool somenteTransportadoras) {
    const QString tipo = somenteTransportadoras ? QStringLiteral("TIPO='TRANSPORTADORA' AND ") : QString();
    return CampoConsultaVenda(dono, nome,
                              QStringLiteral("SELECT CODIGO, NOME FROM CAD_CLIENTES WHERE ") + tipo +
                                  QStringLiteral("CODIGO=:CODIGO"),
                              QStringLiteral("NOME"),
                              QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE ") + tipo +
                                  QStringLiteral("%WHERE%"),
                              {{"CODIGO", "Código:"}, {"NOME", "Nome:"}}, {});
}

TCampoConsulta TabelaPreco(QWidget* dono, const QString& nome) {
    return CampoConsultaVenda(dono, nome, QStringLiteral("SELECT * FROM TPRECO WHERE CODIGO=:CODIGO"),
                              QStringLiteral("NOME"), QStringLiteral("SELECT * FROM TPRECO WHERE %WHERE%"),
                              {{"NOME", "Nome:"}, {"MOEDA", "Moeda:"}}, {});
}

TCampoConsulta CFOP(QWidget* dono, const QString& nome) {
    return CampoConsultaVenda(dono, nome, QStringLiteral("SELECT * FROM CAD_CFOP WHERE CODIGO=:CODIGO"),
                              QStringLiteral("DESCRICAO"),
                              QStringLiteral("SELECT * FROM CAD_CFOP WHERE %WHERE% ORDER BY CODIGO"),
                              {{"CODIGO", "Código:"}, {"DESCRICAO", "Descrição:"}}, {});
}

int Codigo(const TIDBEditDialog* campo) {
    return campo->Text().trimmed().toInt();
}

void MostrarCodigo(TIDBEditDialog* campo, int codigo) {
    campo->SetText(codigo > 0 ? QString::number(codigo) : QString());
    campo->setProperty(GCodigoTomado, std::max(codigo, 0));
}

void LarguraDe(QWidget* campo, int caracteres) {
    campo->setFixedWidth(Forma::LarguraDigitos(campo, caracteres));
}

void AoEscolher(TIDBEditDialog* campo, const std::function<void()>& acao) {
    QObject::connect(campo->Editor(), &QLineEdit::editingFinished, campo, [acao] { Protegido(acao); });
    // The button's work already runs inside the guard; a search left without a pick changes nothing.
    campo->OnClickBtn = [campo, acao] {
        if (!campo->ResultRecord().IsEmpty()) acao();
    };
}

void AoMudar(TIDBEditDialog* campo, const std::function<void()>& acao) {
    AoEscolher(campo, [campo, acao] {
        const int codigo = Codigo(campo);
        if (codigo <= 0 || codigo == campo->property(GCodigoTomado).toInt()) return;
        campo->setProperty(GCodigoTomado, codigo);
        acao();
    });
}

} // namespace CamposConsultaVenda
