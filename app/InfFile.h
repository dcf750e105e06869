#pragma once

#include "platform/core/ConfiguracaoLocal.h"

#include <QString>

// The program's INI file (Binarios/VeloraVizevizu.ini, section PARAMETROS). Every call opens the file,
// reads or writes, and lets it go; nothing is held between calls.
class TInfFile {
public:
    static constexpr const char* Secao = ConfiguracaoLocal::Secao;

    // The default keys, written when the file is first needed.
    static void GravarINIPadrao();
    // Company 1, the server and database of the session's database settings.
    void GravarINI() const;
    // Fills the session's database settings from the file.
    void CarregarINI() const;
    QString LerCaminhoFDB() const;
    // What is wrong with an existing file ("linha 3: ...", or a number key that holds no number), or empty
    // when it reads well (or is missing). A damaged file is reported, never read as defaults.
    QString Defeito() const;
    // The database login: settings whose defaults are the historical fixed values.
    static constexpr const char* UsuarioPadrao = "SYSDBA";
    static constexpr const char* SenhaPadrao = "plumtrees";
    QString LerUsuarioBanco() const;
    QString LerSenhaBanco() const;
    QString LerTexto(const QString& chave, const QString& padrao) const;
    int LerItemINI(const QString& secao, const QString& chave, int padrao) const;
    void GravarItemINI(const QString& secao, const QString& chave, int valor) const;
    // A text key of section PARAMETROS.
    void GravarTexto(const QString& chave, const QString& valor) const;

    static QString Arquivo();
    static QString CaminhoPadraoBanco();
};

int cfg_EmpresaLer();
void cfg_EmpresaGravar(int empresa);
void CarregarEmpresa();
