/*
 * Shows the receivables of one invoice in a grid and turns them into a booklet preview. Procurar
 * runs the configured search, and AbrirNotaFiscal reopens QryBoletos for the picked invoice.
 * GerarCarnes asks PrepararCarnes for the document: ConferirParcelas first rereads the list and
 * stops on any row gone since, then the company row is read and both datasets go to
 * TRelatorioCarnes. F8 and F9 press the matching buttons, so keys and clicks take the same path.
 */
#include "FrmCarneImprimir.h"

#include "RelatorioCarnes.h"

#include "app/Global.h"
#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/report/SaidaRelatorio.h"
#include "platform/ui/FormatoCampos.h"
#include "platform/ui/LogExcecao.h"
#include "platform/ui/VisualizacaoRelatorio.h"
#include "platform/ui/dbcontroles/DBGrade.h"
#include "platform/ui/lookupedit/IDBEditDialog.h"
#include "platform/ui/searchdialog/FrmEstSearchDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

TFrmCarneImprimir::TFrmCarneImprimir(QWidget* parent)
    : TFrmFinanceiro(QStringLiteral("FrmCarneImprimir"), QStringLiteral("Carnês para Pagamento"),
                     QStringLiteral("Impressão de Carnês"), parent) {
    QryBoletos = new Dataset(GConexao, this);
    QryBoletos->setObjectName(QStringLiteral("QryBoletos"));
    // Money fields are formatted again after every open, including the reopens in AbrirNotaFiscal
    // and ConferirParcelas.
    QryBoletos->AfterOpen = [](Dataset& ds) { FormatarDinheiro(ds); };
    QryEmpresa = new Dataset(GConexao, this);
    QryEmpresa->setObjectName(QStringLiteral("frx_dsEmpresa"));
    QryEmpresa->SetSQL(QStringLiteral("SELECT * FROM VIEW_EMPRESA WHERE EMPRESA=:EMPRESA"));

    cxGridView = new TDBGrade(this);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLayoutTela->addWidget(cxGridView, 1);

    auto* botoes = new QHBoxLayout;
    FLayoutTela->addLayout(botoes);
    const auto botao = [this, botoes](const QString& legenda, std::function<void()> acao) {
        auto* b = new QPushButton(legenda, this);
        botoes->addWidget(b);
        // Each button's action is run through Protegido, including the exception ConferirParcelas
        // throws.
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { Protegido(acao); });
        return b;
    };
    BtnProcurar = botao(QStringLiteral("F8 - Procurar... "), [this] { Procurar(); });
    BtnGerarCarnes = botao(QStringLiteral("F9 - Gerar Carnês.."), [this] { GerarCarnes(); });
    BtnEnviarEmail = botao(QStringLiteral("Enviar por e-Mail"), [] {});
    BtnEnviarEmail->hide();
    botoes->addStretch();
    BtnFechar = botao(QStringLiteral("Fechar"), [this] { close(); });

    dbDlgProcurar = CriarPesquisa(QStringLiteral("dbDlgProcurar"));
    AoFechar = [this] { QryBoletos->Close(); };

    // With no invoice chosen the list is empty.
    QryBoletos->SetSQL(SqlCarnesNotaFiscal());
    // The SQL is set once here; later opens only rebind EMPRESA and NOTAFISCAL.
    QryBoletos->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    QryBoletos->ParamByName(QStringLiteral("NOTAFISCAL")).Clear();
    QryBoletos->Open();
    cxGridView->SetDataset(QryBoletos, {{QStringLiteral("NOME_CLIENTE"), QStringLiteral("Cliente")},
                                        {QStringLiteral("DATA"), QStringLiteral("Data")},
                                        {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                                        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")},
                                        {QStringLiteral("NOTAFISCAL"), QStringLiteral("Nota Fiscal")},
                                        {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
}

TFrmCarneImprimir::~TFrmCarneImprimir() = default;

void TFrmCarneImprimir::Procurar() {
    // The search is configured again before each run of the dialog; a cancelled dialog leaves the
    // list as it was.
    ConfigurarPesquisaCarnes(*dbDlgProcurar);
    if (!dbDlgProcurar->Execute()) return;
    AbrirNotaFiscal(int(dbDlgProcurar->ResultFieldAsInteger(QStringLiteral("NOTAFISCAL"))));
}

void TFrmCarneImprimir::AbrirNotaFiscal(int notaFiscal) {
    QryBoletos->Close();
    // EMPRESA is rebound each time, together with the picked invoice.
    QryBoletos->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    QryBoletos->ParamByName(QStringLiteral("NOTAFISCAL")).SetAsInteger(notaFiscal);
    QryBoletos->Open();
}

TDocumento TFrmCarneImprimir::PrepararCarnes() {
    // Stops here, by exception, before the company row or the report is touched, when a listed
    // receivable has left the list.
    ConferirParcelas();
    QryEmpresa->Close();
    QryEmpresa->ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(EmpresaSessao());
    QryEmpresa->Open();
    TRelatorioCarnes carnes(*QryBoletos, *QryEmpresa);
    TDocumento documento = carnes.Preparar();
    // Puts the grid back on its first row after the report has read the data.
    QryBoletos->First();
    return documento;
}

void TFrmCarneImprimir::ConferirParcelas() {
    // A snapshot of what the user saw: the code to match, plus the document and due date to name a
    // missing row in the message.
    struct TListada {
        int Codigo;
        QString Documento;
        QDate Vencimento;
    };
    QList<TListada> listadas;
    for (QryBoletos->First(); !QryBoletos->Eof(); QryBoletos->Next())
        listadas.append({QryBoletos->FieldByName(QStringLiteral("CODIGO")).AsInteger(),
                         QryBoletos->FieldByName(QStringLiteral("DOCUMENTO")).AsString().trimmed(),
                         QryBoletos->FieldByName(QStringLiteral("VENCIMENTO")).AsDate()});
    QryBoletos->Close();
    // Reopening reruns the same SQL and parameters, so the set below is the list as it stands now.
    QryBoletos->Open();
    QSet<int> abertas;
    for (QryBoletos->First(); !QryBoletos->Eof(); QryBoletos->Next())
        abertas.insert(QryBoletos->FieldByName(QStringLiteral("CODIGO")).AsInteger());
    QryBoletos->First();
    // Only rows that disappeared count. For example, listed codes 10, 11 and 12 against reopened
    // 10 and 12 check 11 alone, and a row found only in the new reading does not stop the booklet.
    for (const TListada& p : std::as_const(listadas)) {
        if (abertas.contains(p.Codigo)) continue;
        // Empty when the receivable is gone.
        const QString quitado =
            QryBoletos->GetConnection()
                ->QueryValue(
                    QStringLiteral("SELECT COALESCE(QUITADO, 'N') FROM FIN_CTARECEBER WHERE CODIGO=:C"),
                    {{QStringLiteral("C"), p.Codigo}})
                .toString()
                .trimmed();
        // No row gives an empty string, so "apagado"; S or SIM gives "quitado". Any other flag,
        // such as N, means the row still exists but left the list, so "alterado".
        const QString motivo = quitado.isEmpty() ? QStringLiteral("apagado")
                               : quitado == QLatin1String("S") || quitado == QLatin1String("SIM")
                                   ? QStringLiteral("quitado")
                                   : QStringLiteral("alterado");
        // Only the first missing row is reported. The list is already reopened, so the grid shows
        // the current rows when the message appears.
        throw EVeloraErro(QStringLiteral("O título \"%1\", vencimento %2, foi %3 depois da pesquisa. O carnê "
                                         "não foi gerado: confira a lista, que mostra agora as parcelas em "
                                         "aberto, e gere de novo.")
                              .arg(p.Documento, p.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), motivo));
    }
}

void TFrmCarneImprimir::GerarCarnes() {
    TOpcoesVisualizacao opcoes;
    opcoes.Titulo = QStringLiteral("Carnês para Pagamento");
    opcoes.ArquivoPdf = QStringLiteral("carnes.pdf");
    // Opens maximized, with carnes.pdf set as ArquivoPdf.
    opcoes.Maximizada = true;
    SaidaRelatorio::Visualizar(PrepararCarnes(), opcoes, this);
}

void TFrmCarneImprimir::keyPressEvent(QKeyEvent* e) {
    // F8 and F9 click the buttons instead of calling the methods, so the Protegido wrapper
    // applies; other keys go to the base screen.
    if (e->key() == Qt::Key_F8) {
        BtnProcurar->click();
        return;
    }
    if (e->key() == Qt::Key_F9) {
        BtnGerarCarnes->click();
        return;
    }
    TFrmFinanceiro::keyPressEvent(e);
}

void TFrmCarneImprimir::showEvent(QShowEvent* e) {
    TFrmFinanceiro::showEvent(e);
    cxGridView->setFocus();
}
