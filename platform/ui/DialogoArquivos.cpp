/*
 * Installs one application-wide event filter. At each QFileDialog's polish event, the filter
 * replaces the dialog's proxy model with TModeloArquivosBrasil. That proxy reformats the size,
 * kind and date columns in Brazilian Portuguese from the QFileSystemModel beneath it, and passes
 * every other column and role through unchanged. The filter never consumes an event, so dialogs
 * are polished as usual.
 */
#include "DialogoArquivos.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPointer>

namespace {

// The dialog's rows as a Brazilian user reads them; names and icons are the file system model's.
class TModeloArquivosBrasil : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* fonte = qobject_cast<QFileSystemModel*>(sourceModel());
        // Column 0 (name and icon), any role other than display, or a source that is not a
        // QFileSystemModel is left to the identity proxy.
        if (role != Qt::DisplayRole || !fonte || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex original = mapToSource(index);
        const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        switch (index.column()) {
        case 1:
            return fonte->isDir(original)
                       ? QVariant(QString())
                       : QVariant(brasil.formattedDataSize(fonte->size(original), 1,
                                                           QLocale::DataSizeTraditionalFormat));
        case 2: {
            if (fonte->isDir(original)) return QStringLiteral("Pasta");
            const QString sufixo = fonte->fileInfo(original).suffix();
            // A file ending in .pdf reads "Arquivo PDF"; a file with no suffix reads just
            // "Arquivo".
            return sufixo.isEmpty() ? QStringLiteral("Arquivo")
                                    : QStringLiteral("Arquivo ") + sufixo.toUpper();
        }
        default:
            return brasil.toString(fonte->lastModified(original), QStringLiteral("dd/MM/yyyy HH:mm"));
        }
    }
};

class TTradutorDialogos : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Polish can reach a dialog more than once; checking the current proxy's type keeps a
        // second proxy from replacing the first.
        if (evento->type() == QEvent::Polish)
            if (auto* dialogo = qobject_cast<QFileDialog*>(objeto);
                dialogo && !dynamic_cast<TModeloArquivosBrasil*>(dialogo->proxyModel()))
                dialogo->setProxyModel(new TModeloArquivosBrasil(dialogo));
        return false;
    }
};

} // namespace

void TraduzirDialogosDeArquivo() {
    static QPointer<TTradutorDialogos> tradutor;
    // The QPointer empties if the filter is destroyed along with the application, so a later call
    // installs it again; with no qApp there is nothing to attach it to.
    if (tradutor || !qApp) return;
    tradutor = new TTradutorDialogos(qApp);
    qApp->installEventFilter(tradutor);
}
