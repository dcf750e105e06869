#pragma once

#include <QWidget>

class QGroupBox;
class QLineEdit;

// The period of a filter screen: start and end dates. Entering the frame sets both to today; leaving
// a date completes it (day and month alone take the current year); an end before the start is refused.
class TFrameDatas : public QWidget {
    Q_OBJECT
public:
    explicit TFrameDatas(QWidget* parent = nullptr);
    ~TFrameDatas() override;

    void FrameEnter();
    void MskDataIniExit();
    void MskDataFimExit();

    QGroupBox* GrupoFrameData;
    QLineEdit* MskDataIni;
    QLineEdit* MskDataFim;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FocoMudou(QWidget* antes, QWidget* agora);
};
