#pragma once

#include <QString>

class Dataset;
class QGridLayout;
class QLineEdit;
class QWidget;
class TDBEdit;
class TDBRadioGroup;
class TIDBEditDialog;

// Builds the labelled data-aware fields of the finance screens, one per call, on the next line of a
// grid layout: labels in one column, each field as wide as what it holds in the next. Lists of values
// go to their own grid when one is given (a column beside the fields).
class TCamposTela {
public:
    TCamposTela(QGridLayout* layout, Dataset* dataset, QGridLayout* listas = nullptr)
        : FLayout(layout), FListas(listas), FDataset(dataset) {}

    TDBEdit* Texto(const QString& legenda, const QString& campo, bool somenteLeitura = false);
    // A list of values: one radio button per item, each storing its value.
    TDBRadioGroup* Lista(const QString& legenda, const QString& campo, const QStringList& itens,
                         const QStringList& valores);
    // A code looked up in `sql` (one parameter, named as the code's column) whose `retorno` is shown
    // beside it; F8 searches `pesquisa` (with %WHERE%) over the fields given as "CAMPO=Rótulo", and the
    // picked row's `codigo` column is the code. With no dataset the code is only typed or picked, not bound.
    TIDBEditDialog* Consulta(const QString& legenda, const QString& campo, const QString& sql,
                             const QString& retorno, const QString& pesquisa,
                             const QStringList& camposPesquisa,
                             const QString& codigo = QStringLiteral("CODIGO"));
    void Linha(const QString& legenda, QWidget* controle);

private:
    QGridLayout* FLayout;
    QGridLayout* FListas;
    Dataset* FDataset;
};
