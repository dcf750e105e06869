#pragma once

// An invoice's INI text held one section per TArquivoIni, so that a look-up costs the same in the first
// and in the thousandth item (a single TArquivoIni searches its sections one by one). Sections keep the
// order of their first write or of the text; within a section TArquivoIni keeps order, case and spelling.

#include "platform/core/ArquivoIni.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TIniSecionado {
public:
    // Splits INI content at its section lines; lines before the first section are not part of any.
    void CarregarTexto(const QString& texto);
    QString Texto() const;
    // The text had no section line at all.
    bool Vazio() const { return FSecoes.empty(); }

    // The section of that name, letter case aside; nullptr when the text has none.
    const TArquivoIni* Secao(const QString& nome) const;
    // The section of that name, created at the end when missing.
    TArquivoIni& SecaoParaEscrita(const QString& nome);

private:
    std::vector<std::unique_ptr<TArquivoIni>> FSecoes;
    QHash<QString, TArquivoIni*> FPorNome; // by the name in lower case
};
