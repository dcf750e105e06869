#pragma once

#include <QStringList>

#include <memory>
#include <optional>

class TNFe;
class TVzNFe;
struct TConferenciaNFe;

// Whether a supplier's invoice is taken by the purchase import, as ConfirmarNFeRecebida judges it for the
// session's company: its environment (a company that issues in homologation takes test documents), this
// seat's trusted roots and the company's certificate, with which the authority is asked for the key's
// situation. A refusal is shown; an invoice nothing confirmed is taken only when the user says so, told why,
// and the import of it is logged with the user's name.
class TConfirmacaoCompraXML {
public:
    TConfirmacaoCompraXML();
    ~TConfirmacaoCompraXML();
    TConfirmacaoCompraXML(const TConfirmacaoCompraXML&) = delete;
    TConfirmacaoCompraXML& operator=(const TConfirmacaoCompraXML&) = delete;

    // The engine of the situation query, set up from the company's settings on each check.
    TVzNFe& MotorConsulta() const { return *FMotor; }

    // True when the invoice may be imported; the user has been told why not, or asked.
    bool Aceitar(const TNFe& nfe, const TConferenciaNFe& conferencia);
    // The invoice last accepted became purchase `compra`: logged when the user took it unconfirmed.
    void Importada(const TNFe& nfe, int compra);

private:
    std::unique_ptr<TVzNFe> FMotor;
    // Why the invoice accepted last was not confirmed; nothing when it was.
    std::optional<QStringList> FNaoConfirmada;
};
