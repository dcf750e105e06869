#include "FrmDashboardGrafico.h"

#include "app/Global.h"
#include "app/JanelaFilha.h"
#include "app/Sistema.h"
#include "platform/ui/frames/FrmFrameBarra.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

struct NivelTela {
    TFrmDashboardGrafico::TNivel nivel;
    const char* legenda;
    const char* titulo;
    TContaGrafico conta;
    bool porStatus;
};

const NivelTela Niveis[] = {
    {TFrmDashboardGrafico::TNivel::ReceberVencimentos, "Contas a Receber", "Contas a Receber",
     TContaGrafico::Receber, false},
    {TFrmDashboardGrafico::TNivel::PagarVencimentos, "Contas a Pagar", "Contas a Pagar", TContaGrafico::Pagar,
     false},
    {TFrmDashboardGrafico::TNivel::ReceberStatus, "Contas a Receber (Quitado|Aberto)", "Contas a Receber",
     TContaGrafico::Receber, true},
    {TFrmDashboardGrafico::TNivel::PagarStatus, "Contas a Pagar (Quitado|Aberto)", "Contas a Pagar",
     TContaGrafico::Pagar, true},
};

const NivelTela& DoNivel(TFrmDashboardGrafico::TNivel n) {
    for (const NivelTela& x : Niveis)
        if (x.nivel == n) return x;
    return Niveis[0];
}

const QString Serie = QStringLiteral("[Gráfico]");

} // namespace

TFrmDashboardGrafico::TFrmDashboardGrafico(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmDashboardGrafico"));
    setWindowTitle(QStringLiteral("Gráficos"));
    auto* raiz = new QVBoxLayout(this);
    auto* barra = new TFrmFrameBarra(this);
    barra->LblBarraTitulo->setText(QStringLiteral("Dashboard | Gráficos"));
    raiz->addWidget(barra);
    auto* topo = new QHBoxLayout;
    lblNivel = new QLabel(this);
    cbxDiagrama = new QComboBox(this);
    cbxDiagrama->addItems({QStringLiteral("Colunas"), QStringLiteral("Barras"), QStringLiteral("Linhas"),
                           QStringLiteral("Pizza")});
    btnImprimir = new QToolButton(this);
    btnImprimir->setText(QStringLiteral("Imprimir"));
    btnImprimir->setToolTip(QStringLiteral("Pressione CTRL + P para imprimir..."));
    btnSair = new QToolButton(this);
    btnSair->setText(QStringLiteral("Sair"));
    btnSair->setToolTip(QStringLiteral("Pressione ESC para sair"));
    topo->addWidget(lblNivel);
    topo->addStretch();
    topo->addWidget(cbxDiagrama);
    topo->addWidget(btnImprimir);
    topo->addWidget(btnSair);
    raiz->addLayout(topo);
    Grafico = new QChartView(this);
    Grafico->setRenderHint(QPainter::Antialiasing);
    raiz->addWidget(Grafico, 1);
    connect(cbxDiagrama, &QComboBox::activated, this, [this](int i) { SetDiagrama(TDiagrama(i)); });
    connect(btnSair, &QToolButton::clicked, this, [this] { Fechar(); });
}

void TFrmDashboardGrafico::MostrarNivel(TNivel nivel) {
    FNivel = nivel;
    const NivelTela& n = DoNivel(nivel);
    const QList<TLinhaGrafico> linhas = DadosGrafico::Consultar(GConexao, n.conta, EmpresaSessao());
    FPontos = n.porStatus ? DadosGrafico::PorStatus(linhas) : DadosGrafico::PorVencimento(linhas);
    lblNivel->setText(QString::fromUtf8(n.legenda));
    FDiagrama = n.porStatus ? TDiagrama::Pizza : TDiagrama::Colunas;
    cbxDiagrama->setCurrentIndex(int(FDiagrama));
    Desenhar();
}

void TFrmDashboardGrafico::SetDiagrama(TDiagrama d) {
    FDiagrama = d;
    cbxDiagrama->setCurrentIndex(int(d));
    Desenhar();
}

void TFrmDashboardGrafico::Desenhar() {
    auto* grafico = new QChart;
    grafico->setTitle(QString::fromUtf8(DoNivel(FNivel).titulo));
    if (FDiagrama == TDiagrama::Pizza) {
        auto* pizza = new QPieSeries;
        pizza->setName(Serie);
        for (const TPontoGrafico& p : std::as_const(FPontos)) {
            QPieSlice* fatia = pizza->append(p.Categoria, p.Valor.ToDouble());
            fatia->setLabel(p.Categoria + QStringLiteral(": ") + DadosGrafico::Rotulo(p.Valor));
            fatia->setLabelVisible(true);
        }
        grafico->addSeries(pizza);
    } else {
        QStringList categorias;
        for (const TPontoGrafico& p : std::as_const(FPontos))
            categorias << p.Categoria;
        auto* eixoCategorias = new QBarCategoryAxis;
        eixoCategorias->append(categorias);
        auto* eixoValores = new QValueAxis;
        eixoValores->setLabelFormat(QStringLiteral("R$ %.2f"));
        QAbstractSeries* serie = nullptr;
        if (FDiagrama == TDiagrama::Linhas) {
            auto* linha = new QLineSeries;
            for (int i = 0; i < FPontos.size(); ++i)
                linha->append(i, FPontos[i].Valor.ToDouble());
            linha->setPointLabelsVisible(true);
            linha->setPointLabelsFormat(QStringLiteral("R$ @yPoint"));
            serie = linha;
        } else {
            auto* conjunto = new QBarSet(Serie);
            for (const TPontoGrafico& p : std::as_const(FPontos))
                *conjunto << p.Valor.ToDouble();
            QAbstractBarSeries* barras = FDiagrama == TDiagrama::Barras
                                             ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                             : static_cast<QAbstractBarSeries*>(new QBarSeries);
            barras->append(conjunto);
            barras->setLabelsVisible(true);
            barras->setLabelsFormat(QStringLiteral("R$ @value"));
            serie = barras;
        }
        serie->setName(Serie);
        grafico->addSeries(serie);
        const bool deitado = FDiagrama == TDiagrama::Barras;
        grafico->addAxis(eixoCategorias, deitado ? Qt::AlignLeft : Qt::AlignBottom);
        grafico->addAxis(eixoValores, deitado ? Qt::AlignBottom : Qt::AlignLeft);
        serie->attachAxis(eixoCategorias);
        serie->attachAxis(eixoValores);
    }
    QChart* anterior = Grafico->chart();
    Grafico->setChart(grafico);
    if (anterior) anterior->deleteLater(); // the view gives up the chart it replaces
}

void TFrmDashboardGrafico::Fechar() {
    TJanelaFilha::Fechar(this);
}

void TFrmDashboardGrafico::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        Fechar();
        return;
    }
    QWidget::keyPressEvent(e);
}
