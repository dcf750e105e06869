/*
 * Shows one company's receivables or payables as a chart whose kind the user picks in a combo box.
 * MostrarNivel finds the level in the Niveis table, runs DadosGrafico::Consultar on the session
 * connection and groups the rows into FPontos by due date or by status. Desenhar then builds a
 * fresh QChart from FPontos and FDiagrama and hands it to the view. SetDiagrama only redraws and
 * does not query again.
 */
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
#include <QCategoryAxis>
#include <QGraphicsSimpleTextItem>

namespace {

// One row of the level table: the caption for lblNivel, the chart title, which accounts are read,
// and whether points are grouped by paid status instead of due date.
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

// Linear search of Niveis. Each of the four TNivel values is listed, so the fallback to the first
// row is reached only by a value outside the enum.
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
    // The item order must follow TDiagrama, since the activated handler turns the index straight
    // into TDiagrama(i).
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
    // activated is emitted only on the user's choice, so the setCurrentIndex calls in MostrarNivel
    // and SetDiagrama do not loop back here.
    connect(cbxDiagrama, &QComboBox::activated, this, [this](int i) { SetDiagrama(TDiagrama(i)); });
    connect(btnSair, &QToolButton::clicked, this, [this] { Fechar(); });
}

void TFrmDashboardGrafico::MostrarNivel(TNivel nivel) {
    FNivel = nivel;
    const NivelTela& n = DoNivel(nivel);
    const QList<TLinhaGrafico> linhas = DadosGrafico::Consultar(GConexao, n.conta, EmpresaSessao());
    FPontos = n.porStatus ? DadosGrafico::PorStatus(linhas) : DadosGrafico::PorVencimento(linhas);
    lblNivel->setText(QString::fromUtf8(n.legenda));
    // A new level resets the kind to pie for paid/open or columns for due dates, whatever the user
    // had picked before.
    FDiagrama = n.porStatus ? TDiagrama::Pizza : TDiagrama::Colunas;
    cbxDiagrama->setCurrentIndex(int(FDiagrama));
    Desenhar();
}

void TFrmDashboardGrafico::SetDiagrama(TDiagrama d) {
    FDiagrama = d;
    cbxDiagrama->setCurrentIndex(int(d));
    Desenhar();
}

// Builds a whole new chart on each call, so series, axes and point texts always match the current
// FPontos and FDiagrama.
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
        // Category order is FPontos order, so category i is the i-th point; the line series and
        // the point texts rely on this.
        QStringList categorias;
        for (const TPontoGrafico& p : std::as_const(FPontos))
            categorias << p.Categoria;
        auto* eixoCategorias = new QBarCategoryAxis;
        eixoCategorias->append(categorias);
        // Qt's own value labels know no Brazilian separators: the axis is a category axis with a money
        // label on each step, and each point carries a text of its own.
        auto* eixoValores = new QCategoryAxis;
        eixoValores->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        const QList<Currency> escala = DadosGrafico::Escala(FPontos);
        for (const Currency& v : escala)
            eixoValores->append(DadosGrafico::Rotulo(v), v.ToDouble());
        // Escala returns at least five steps, so first() and last() exist even with no points, and
        // the axis spans exactly the labelled steps.
        eixoValores->setRange(escala.first().ToDouble(), escala.last().ToDouble());
        eixoValores->setStartValue(escala.first().ToDouble());
        QAbstractSeries* serie = nullptr;
        if (FDiagrama == TDiagrama::Linhas) {
            auto* linha = new QLineSeries;
            // A line point's x is its index, putting point i on category i: three due dates give
            // (0, v0), (1, v1), (2, v2).
            for (int i = 0; i < FPontos.size(); ++i)
                linha->append(i, FPontos[i].Valor.ToDouble());
            serie = linha;
        } else {
            auto* conjunto = new QBarSet(Serie);
            for (const TPontoGrafico& p : std::as_const(FPontos))
                *conjunto << p.Valor.ToDouble();
            QAbstractBarSeries* barras = FDiagrama == TDiagrama::Barras
                                             ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                             : static_cast<QAbstractBarSeries*>(new QBarSeries);
            barras->append(conjunto);
            serie = barras;
        }
        serie->setName(Serie);
        grafico->addSeries(serie);
        // Horizontal bars swap the axes, with categories on the left and values along the bottom;
        // RotularPontos swaps its coordinates to match.
        const bool deitado = FDiagrama == TDiagrama::Barras;
        grafico->addAxis(eixoCategorias, deitado ? Qt::AlignLeft : Qt::AlignBottom);
        grafico->addAxis(eixoValores, deitado ? Qt::AlignBottom : Qt::AlignLeft);
        serie->attachAxis(eixoCategorias);
        serie->attachAxis(eixoValores);
        RotularPontos(grafico, serie, deitado);
    }
    QChart* anterior = Grafico->chart();
    Grafico->setChart(grafico);
    if (anterior) anterior->deleteLater(); // the view gives up the chart it replaces
}

// Keeps one text at each point's value position. The closure copies the text list and the points,
// so it stays right for this chart even after FPontos is replaced.
void TFrmDashboardGrafico::RotularPontos(QChart* grafico, QAbstractSeries* serie, bool deitado) {
    QList<QGraphicsSimpleTextItem*> rotulos;
    for (const TPontoGrafico& p : std::as_const(FPontos))
        rotulos << new QGraphicsSimpleTextItem(DadosGrafico::Rotulo(p.Valor), grafico);
    // Placed again whenever the plot area moves (showing, resizing); the chart owns the texts.
    auto posicionar = [grafico, serie, deitado, rotulos, pontos = FPontos] {
        for (int i = 0; i < rotulos.size(); ++i) {
            const double valor = pontos[i].Valor.ToDouble();
            // mapToPosition takes value coordinates: (value, index) for horizontal bars, (index,
            // value) otherwise.
            const QPointF ponto = grafico->mapToPosition(deitado ? QPointF(valor, i) : QPointF(i, valor), serie);
            const QRectF caixa = rotulos[i]->boundingRect();
            // Horizontal bars get the text 4 px past the bar end, centred vertically; otherwise it
            // is centred 2 px above the point. A 60×14 box over a point at (200, 150) goes to
            // (170, 134).
            rotulos[i]->setPos(deitado ? QPointF(ponto.x() + 4, ponto.y() - caixa.height() / 2)
                                       : QPointF(ponto.x() - caixa.width() / 2, ponto.y() - caixa.height() - 2));
        }
    };
    // The chart is the connection's context, so the connection ends when the chart is deleted.
    connect(grafico, &QChart::plotAreaChanged, grafico, posicionar);
    posicionar();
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
