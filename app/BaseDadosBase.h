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
    // An operation with the tax authority (a send, resend, event or voiding) awaits its answer on the
    // engine: nothing may start another one, close its screen or reconfigure the engine meanwhile.
    virtual bool EmOperacao() const { return false; }
};

using TFabricaBaseDados = std::function<std::unique_ptr<TBaseDadosBase>(Connection&)>;
void RegistrarBaseDados(TFabricaBaseDados fabrica);
// A data module of the registered kind over the connection; null when none was registered.
std::unique_ptr<TBaseDadosBase> CriarBaseDadosRegistrada(Connection& conexao);

// The program-wide data module, owned by the main window; null before it exists.
extern TBaseDadosBase* BaseDados;

// What a screen says when asked to start, close or reconfigure during an operation with the authority.
QString TextoOperacaoEmAndamento();
// For a screen's close or a request that would start an operation or change the engine: false, after
// telling the user, while an operation with the authority runs.
bool SemOperacaoSefaz();
