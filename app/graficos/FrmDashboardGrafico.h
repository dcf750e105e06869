#pragma once

#include "DadosGrafico.h"

#include <QWidget>

class QAbstractSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QToolButton;

// "Gráficos": receivables and payables of the current company, by due date or by paid status.
class TFrmDashboardGrafico : public QWidget {
    Q_OBJECT
public:
    enum class TNivel { ReceberVencimentos, PagarVencimentos, ReceberStatus, PagarStatus };
    enum class TDiagrama { Colunas, Barras, Linhas, Pizza };

    explicit TFrmDashboardGrafico(QWidget* parent = nullptr);

    // Shows one level (its query is read again).
    void MostrarNivel(TNivel nivel);
    TNivel Nivel() const { return FNivel; }
    // The points on show, as the chart draws them.
    const QList<TPontoGrafico>& Pontos() const { return FPontos; }
    void SetDiagrama(TDiagrama d);
    void Fechar();

    QLabel* lblNivel;
    QComboBox* cbxDiagrama;
    QChartView* Grafico;
    QToolButton* btnSair;
    QToolButton* btnImprimir;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Desenhar();
    // A money label over each point of a column, bar or line chart.
    void RotularPontos(QChart* grafico, QAbstractSeries* serie, bool deitado);

    TNivel FNivel = TNivel::ReceberVencimentos;
    TDiagrama FDiagrama = TDiagrama::Colunas;
    QList<TPontoGrafico> FPontos;
};
