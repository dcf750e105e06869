#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A file the program keeps, written whole or not at all. The content goes to a temporary file in the
// target's folder; Preparar() flushes it to the disk under that name, and Finalizar() renames it over
// the target. Destroyed before Finalizar(), it removes the temporary file and leaves the target as it
// was. A caller that must record something between the two steps (a commit) calls them apart; anyone
// else calls Finalizar() alone, or the static Gravar. Every failure raises EVeloraErro in Portuguese.
class TArquivoAtomico {
public:
    enum class TAcesso {
        Padrao,     // a new file as the umask allows; a replaced one keeps its permissions
        SomenteDono // readable and writable by the owner only, from its creation (key files)
    };

    // The temporary file is "<target>.<random>.tmp" unless the caller names one: a caller that must find
    // a temporary left behind by a crash gives its own (it must be in the target's folder).
    explicit TArquivoAtomico(const QString& destino, const QString& temporario = {},
                             TAcesso acesso = TAcesso::Padrao);
    ~TArquivoAtomico();
    TArquivoAtomico(const TArquivoAtomico&) = delete;
    TArquivoAtomico& operator=(const TArquivoAtomico&) = delete;

    // Where the content goes until Preparar(); writes to it are buffered.
    QIODevice& Dispositivo();
    void Escrever(const QByteArray& dados);
    // Step one: the content is on the disk under the temporary name, the file closed.
    void Preparar();
    // Step two: the temporary file replaces the target (Preparar first when it was not called).
    void Finalizar();
    // Step two for a file that must never be replaced once made (a key): the temporary file becomes the
    // target only when there is none yet. False when another process made it first: it is left as it is
    // and the temporary file is removed.
    bool FinalizarSeAusente();
    // Removes the temporary file; the target is left as it was.
    void Descartar();

    const QString& Arquivo() const { return FDestino; }
    const QString& Temporario() const { return FTemporario; }
    bool Finalizado() const { return FFinalizado; }

    // The whole content in one step.
    static void Gravar(const QString& destino, const QByteArray& conteudo, TAcesso acesso = TAcesso::Padrao);

    // Why a write or a creation failed, in the user's words: from the system's error code of the failed
    // call ("não há espaço no disco", "sem permissão de escrita", else the system's own text), or the
    // device's text when the code says nothing.
    static QString MotivoFalha(int erro, const QString& textoDispositivo = {});

private:
    // Raises the failure, its reason taken from the error code the failed call left.
    [[noreturn]] void FalharSistema(const QString& acao, int erro);
    [[noreturn]] void Falhar(const QString& acao, const QString& detalhe);
    void AjustarPermissoes(TAcesso acesso);

    QString FDestino;
    QString FTemporario;
    QFile FArquivo;
    bool FPreparado = false;
    bool FFinalizado = false;
};
