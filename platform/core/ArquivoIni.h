#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// An INI file held in memory: sections and keys keep their file order and spelling, look-ups ignore
// case, and nothing else of the text is rewritten (comments and blank lines stay where they were).
class TArquivoIni {
public:
    enum class Codificacao { Utf8, Windows1252 };

    TArquivoIni() = default;
    explicit TArquivoIni(const QString& arquivo, Codificacao codificacao = Codificacao::Utf8);

    // Reads the file; a missing file gives an empty INI. Returns false only when it exists but can't be read.
    bool Carregar(const QString& arquivo, Codificacao codificacao = Codificacao::Utf8);
    // Writes to the file it was loaded from; the folder must exist. Raises EVeloraErro on failure.
    void Salvar() const;
    void SalvarComo(const QString& arquivo) const;
    void CarregarTexto(const QString& texto);
    QString Texto() const;
    const QString& Arquivo() const { return FArquivo; }

    bool ExisteSecao(const QString& secao) const;
    bool ExisteValor(const QString& secao, const QString& chave) const;
    QStringList Secoes() const;
    QStringList Chaves(const QString& secao) const;

    QString LerTexto(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    int LerInteiro(const QString& secao, const QString& chave, int padrao = 0) const;
    // "1"/"0" as written by EscreverLogico; "true"/"false"/"sim"/"nao" are also read.
    bool LerLogico(const QString& secao, const QString& chave, bool padrao = false) const;
    double LerReal(const QString& secao, const QString& chave, double padrao = 0) const;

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
    Codificacao FCodificacao = Codificacao::Utf8;
    std::vector<Linha> FPreambulo; // lines before the first section
    std::vector<Secao> FSecoes;
};
