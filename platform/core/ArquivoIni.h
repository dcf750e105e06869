#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An INI file held in memory: sections and keys keep their file order and spelling, look-ups ignore
// case, and nothing else of the text is rewritten (comments and blank lines stay where they were).
// Files are read as UTF-8 when their bytes are valid UTF-8, else as Windows-1252 (what the program wrote
// on Windows), and always written as UTF-8, so the text survives either way.
class TArquivoIni {
public:
    TArquivoIni() = default;
    explicit TArquivoIni(const QString& arquivo);

    // Reads the file; a missing file gives an empty INI. Returns false only when it exists but can't be read.
    bool Carregar(const QString& arquivo);
    // Writes to the file it was loaded from; the folder must exist. Raises EVeloraErro on failure.
    void Salvar() const;
    void SalvarComo(const QString& arquivo) const;
    void CarregarTexto(const QString& texto);
    QString Texto() const;
    // The lines of a text: CR LF, LF and a CR alone each end one (files from any system read alike).
    static QStringList Linhas(const QString& texto);
    const QString& Arquivo() const { return FArquivo; }

    // The lines that are neither a section, a key with its value, a comment nor blank (or that carry
    // control characters), as "linha N: text", in file order: a damaged file has some.
    QStringList LinhasInvalidas() const;

    bool ExisteSecao(const QString& secao) const;
    bool ExisteValor(const QString& secao, const QString& chave) const;
    QStringList Secoes() const;
    QStringList Chaves(const QString& secao) const;

    QString LerTexto(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    int LerInteiro(const QString& secao, const QString& chave, int padrao = 0) const;
    // "1"/"0" as written by EscreverLogico; "true"/"false"/"sim"/"nao" are also read.
    bool LerLogico(const QString& secao, const QString& chave, bool padrao = false) const;
    double LerReal(const QString& secao, const QString& chave, double padrao = 0) const;

    // A line break in the section, the key or the value would make other keys or sections when the file
    // is read again: it is refused with EVeloraErro and nothing changes. So is a key that could not be
    // read back as one (empty, with "=", or starting as a comment or a section).
    void EscreverTexto(const QString& secao, const QString& chave, const QString& valor);
    void EscreverInteiro(const QString& secao, const QString& chave, int valor);
    void EscreverLogico(const QString& secao, const QString& chave, bool valor);
    void EscreverReal(const QString& secao, const QString& chave, double valor);

    void ApagarChave(const QString& secao, const QString& chave);
    void ApagarSecao(const QString& secao);

private:
    struct Linha {
        QString texto; // the line as read, for comments and blanks
        QString chave; // empty for a comment or blank line
        QString valor;
    };
    struct Secao {
        QString nome;
        std::vector<Linha> linhas;
    };

    const Secao* AcharSecao(const QString& nome) const;
    Secao& SecaoParaEscrita(const QString& nome);
    const Linha* AcharChave(const QString& secao, const QString& chave) const;

    QString FArquivo;
    std::vector<Linha> FPreambulo; // lines before the first section
    std::vector<Secao> FSecoes;
};
