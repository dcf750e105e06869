#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

class TFrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* parent = nullptr);
    QLabel* lblStatus;
};

// The splash while it lives (null once it is closed).
extern QPointer<TFrmSplash> FrmSplash;
// Shows "[text]" on the splash and lets it paint; nothing once the splash is gone.
void StatusSplash(const QString& texto);
