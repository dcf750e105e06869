#pragma once

#include <QObject>

#include <functional>
#include <memory>

class Connection;

// What the session needs of the financial and NF-e data module, which lives in an upper layer and is
// registered by the program at start-up.
class TBaseDadosBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Closes and reopens the current company's parameters (db_Parametros).
    virtual void ReabrirParametros(int empresa) = 0;
    // Applies the company's NF-e parameters to the NF-e engine.
    virtual void SetCertificados() = 0;
};

using TFabricaBaseDados = std::function<std::unique_ptr<TBaseDadosBase>(Connection&)>;
void RegistrarBaseDados(TFabricaBaseDados fabrica);
// A data module of the registered kind over the connection; null when none was registered.
std::unique_ptr<TBaseDadosBase> CriarBaseDadosRegistrada(Connection& conexao);

// The program-wide data module, owned by the main window; null before it exists.
extern TBaseDadosBase* BaseDados;
