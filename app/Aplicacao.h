#pragma once

#include <QApplication>
#include <QIcon>

// The program's one icon; the application object gives it to every window.
QIcon IconePrograma();

// The application object: every event handler runs inside the exception guard, so that a silent abort
// stops quietly and any other error is logged and shown instead of unwinding through Qt.
class TAplicacao : public QApplication {
public:
    TAplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};
