#pragma once

#include <QString>

#include <memory>

class TConfirmacaoCompraXML;
class TNFe;
class TVzNFe;

// Turns the NF-e a supplier issued into a purchase of the session's company: the supplier and the
// carrier registered when missing, the header, one item per line (its product registered when
// missing), one payable per instalment and the carrier's freight payable. All of it is one
// transaction: a refusal or a failure leaves nothing written.
class TImportaCompraXML {
public:
    TImportaCompraXML();
    ~TImportaCompraXML();
    TImportaCompraXML(const TImportaCompraXML&) = delete;
    TImportaCompraXML& operator=(const TImportaCompraXML&) = delete;

    // The NF-e engine whose invoice list reads the files; nothing is signed, validated or sent from it.
    TVzNFe& VzNFe1() const { return *FVzNFe; }
    // What confirms a supplier's invoice before it is imported (its situation query's engine).
    TConfirmacaoCompraXML& Confirmacao() const { return *FConfirmacao; }

    // The one invoice of the file, read through the engine's invoice list, which is left empty. Returns
    // the new purchase's code, or 0 when the import was refused (the user has been told why): a file
    // that holds anything but one NF-e in the layout's form is refused. A file that does not read as an
    // NF-e raises "Arquivo NF-e Inválido".
    int ImportarArquivo(const QString& arquivo);
    // The file read as the import reads it (its size and limits checked first) into the engine's list;
    // returns its text (without the blanks after the invoice), on which the invoice's signature is
    // checked. Raises "Arquivo NF-e Inválido" when
    // it does not read as an NF-e.
    QString LerArquivo(const QString& arquivo);
    static int Importar(const TNFe& nfe);

private:
    std::unique_ptr<TVzNFe> FVzNFe;
    std::unique_ptr<TConfirmacaoCompraXML> FConfirmacao;
};
