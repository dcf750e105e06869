#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class Connection;
class Dataset;

// What the settings screen shows of a loaded A1 certificate.
struct TResumoCertificado {
    QString Assunto;
    QString CNPJ;
    QString NumeroSerie;
    QDateTime ValidoDe;
    QDateTime ValidoAte;
};

// The company settings: the current company's CONFIG_PARAMETROS row, edited in place. The secrets
// (certificate and e-mail passwords) are sealed with this seat's key before they reach the row and are
// never handed back to a screen: it only learns whether one is set.
class TConfiguracaoEmpresa {
public:
    enum class TSegredo { SenhaCertificado, SenhaEmail };
    enum class TEstadoSegredo { Vazio, Definido, Ilegivel };

    explicit TConfiguracaoEmpresa(Connection* conexao);
    ~TConfiguracaoEmpresa();

    // The table had no row when the screen was created (first run).
    bool NovoCadastro() const { return FNovoCadastro; }
    static bool ExisteEmitente(Connection* conexao);

    Dataset& db_Parametros() const { return *FParametros; }
    void Abrir(int empresa);
    int Empresa() const { return FEmpresa; }

    // Whether the row holds the secret, and whether this seat can open it.
    TEstadoSegredo EstadoSegredo(TSegredo s) const;
    // Some stored secret was sealed with a key this seat does not have (another seat's).
    bool SegredosDeOutraEstacao() const;
    // Seals a new secret into the row (edit mode if needed); an empty text leaves the stored one.
    void DefinirSegredo(TSegredo s, const QString& valor);

    // This seat's folder of trusted certificate authorities (its settings file's RaizesConfiaveis): the one
    // stored, or the one chosen and not yet saved.
    QString PastaRaizes() const;
    void DefinirPastaRaizes(const QString& pasta);
    bool PastaRaizesAlterada() const;

    // "Gravar e Sair": posts a pending edit, writes the folder chosen, reloads the session's parameters and
    // re-applies the NF-e engine's settings. Refused (false, the user told, the edit kept) while an operation
    // with the authority runs on that engine.
    bool Gravar();
    void Cancelar();

    // "Cadastrar Empresa": a copy of the current row as "<Nova Empresa>", without the certificate file
    // and secrets. Returns the new company's id.
    int CadastrarEmpresa();

    // "Enviar e-mail de teste": the e-mail settings of the row (the password as typed, or the stored one)
    // send a short message to the company's address. Raises EVeloraErro with the reason on failure.
    struct TTesteEmail {
        QString Destinatario;
    };
    TTesteEmail EnviarEmailTeste(const QString& senhaDigitada) const;

    // Loads the A1 file with its password as typed (or the stored one when none is typed).
    TResumoCertificado LerCertificado(const QString& arquivo, const QString& senhaDigitada) const;

    // Picture columns INF_IMGPRINCIPAL / INF_IMGIMPRIMIR: the file chosen (or none) goes into the row as
    // typed, written with the rest by Gravar and dropped with it by Cancelar.
    void DefinirImagem(const QString& coluna, const QString& arquivo);

    // The screen closes: true when the program must end (no row, or the first run got its row).
    bool FecharEncerra() const;

private:
    void EditarSeNecessario();

    Connection* FConexao;
    std::unique_ptr<Dataset> FParametros;
    bool FNovoCadastro = false;
    int FEmpresa = 1;
    std::optional<QString> FPastaRaizes;
};

// The column each secret is kept in.
QString ColunaSegredo(TConfiguracaoEmpresa::TSegredo s);
