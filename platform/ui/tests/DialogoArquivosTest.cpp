/*
 * Checks that after TraduzirDialogosDeArquivo, Qt's own file dialog shows file types, sizes and
 * dates in Portuguese. It fills a temporary folder with a subfolder and a file, opens the dialog
 * there, and waits for the file system model to list both entries. It then reads the rows back
 * through the dialog's proxy model.
 */
#include "platform/ui/DialogoArquivos.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Qt's file dialog in a plain (English) session: a folder is "Pasta", a size reads "MB", a date reads
// dd/mm/aaaa, whatever the system's locale.
TEST(DialogoArquivos, LinhasEmPortugues) {
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Remessa")));
    QFile arquivo(pasta.filePath(QStringLiteral("boletos.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // 2*1024*1024 + 300*1024 = 2,404,352 bytes, about 2.29 in 1024-based megabytes, which must
    // read "2,3 MB" with a decimal comma.
    arquivo.write(QByteArray(2 * 1024 * 1024 + 300 * 1024, 'x'));
    arquivo.close();

    // Installed before the dialog is built, so the dialog picks up the translated texts.
    TraduzirDialogosDeArquivo();
    QFileDialog dialogo(nullptr, QStringLiteral("Abrir"), pasta.path());
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.show();
    QApplication::processEvents();
    QAbstractProxyModel* proxy = dialogo.proxyModel();
    ASSERT_NE(proxy, nullptr);
    auto* fonte = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    ASSERT_NE(fonte, nullptr);
    QElapsedTimer espera;
    espera.start();
    const QModelIndex raiz = fonte->index(pasta.path());
    // QFileSystemModel lists a folder in the background; events are pumped in 50 ms slices until
    // both entries appear or 20 s pass.
    while (fonte->rowCount(raiz) < 2 && espera.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // The dialog shows rows through its proxy, so each source index is mapped into it before its
    // display text is read.
    const auto linha = [&](const QString& nome, int coluna) {
        return proxy->mapFromSource(fonte->index(pasta.filePath(nome)).siblingAtColumn(coluna))
            .data()
            .toString();
    };
    EXPECT_EQ(linha(QStringLiteral("Remessa"), 2), QStringLiteral("Pasta"));
    EXPECT_EQ(linha(QStringLiteral("boletos.pdf"), 2), QStringLiteral("Arquivo PDF"));
    EXPECT_EQ(linha(QStringLiteral("boletos.pdf"), 1), QStringLiteral("2,3 MB"));
    // Only the dd/mm/yyyy hh:mm shape is checked, since the file's time changes on every run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}/\\d{2}/\\d{4} \\d{2}:\\d{2}$"))
                    .match(linha(QStringLiteral("boletos.pdf"), 3))
                    .hasMatch())
        << linha(QStringLiteral("boletos.pdf"), 3).toStdString();
    dialogo.close();
}
