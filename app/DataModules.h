#pragma once

#include <QObject>

#include <functional>
#include <memory>

class Connection;
class QWidget;

// What the core needs of the financial and NF-e data module, which lives in an upper layer and is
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

// Report components: the e-mail export settings of the reports.
class TdmBaseComponentes : public QObject {
    Q_OBJECT
public:
    explicit TdmBaseComponentes(QObject* parent = nullptr);
    QString AssuntoEmail;
    QStringList MensagemEmail;
    int PortaSMTP = 465;
    QString PastaPadrao;
    QString ArquivoLog;
    // Set by ConfigurarEmailRelatorio before a report is sent: the recipient and the sender's name.
    QString Destinatario;
    QString NomeRemetente;
    // The CA bundle that verifies the SMTP server; the system's store when empty.
    QString ArquivoCA;
};

using TFabricaBaseDados = std::function<std::unique_ptr<TBaseDadosBase>(Connection&)>;
void RegistrarBaseDados(TFabricaBaseDados fabrica);

// The program-wide references to the data modules, owned by the main window.
extern TBaseDadosBase* BaseDados;
extern TdmBaseComponentes* dmBaseComponentes;

struct TDataModules {
    std::unique_ptr<TBaseDadosBase> BaseDados;
    std::unique_ptr<TdmBaseComponentes> BaseComponentes;
    ~TDataModules();
};
// Creates both data modules (the NF-e one only when registered) and reopens the parameters.
std::unique_ptr<TDataModules> CriarDataModules(Connection& conexao, int empresa);
