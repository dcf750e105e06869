#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setOrganizationName(QStringLiteral("Zodovari"));
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Velora Tessaly"));
    janela.resize(1024, 700);
    janela.show();
    return app.exec();
}
