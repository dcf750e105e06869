/*
 * Holds the database connection settings. Each text setter and each getter trims, so a value set
 * with stray spaces, for example " host ", is always read back as "host".
 */
#pragma once

#include "InfFile.h"

#include <QString>
#include <QSysInfo>

// Where the database is and how to log in to it; filled from the INI file.
class TBancoDados {
public:
    QString SQLNome = QStringLiteral("Firebird");
    // QSysInfo::WordSize is the pointer width in bits, so a 64-bit build reads "3.0 (64 bits)".
    QString SQLVersao = QStringLiteral("3.0 (%1 bits)").arg(QSysInfo::WordSize);
    int Porta = 3050;

    QString BancoDados() const { return FBancoDados.trimmed(); }
    void SetBancoDados(const QString& v) { FBancoDados = v.trimmed(); }
    QString Endereco() const { return FEndereco.trimmed(); }
    void SetEndereco(const QString& v) { FEndereco = v.trimmed(); }
    QString Usuario() const { return FUsuario.trimmed(); }
    void SetUsuario(const QString& v) { FUsuario = v.trimmed(); }
    QString Senha() const { return FSenha.trimmed(); }
    void SetSenha(const QString& v) { FSenha = v.trimmed(); }

    TBancoDados();

private:
    QString FBancoDados;
    QString FEndereco;
    // The user and password start from the INI file's defaults until a setter replaces them.
    QString FUsuario = QLatin1String(TInfFile::UsuarioPadrao);
    QString FSenha = QLatin1String(TInfFile::SenhaPadrao);
};
