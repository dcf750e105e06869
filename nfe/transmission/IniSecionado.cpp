/*
 * Splits INI content into one TArquivoIni per section and indexes them by lower-case name. Loading
 * rebuilds both containers, Secao only looks a name up, and SecaoParaEscrita appends an empty
 * section for a new name. Texto joins the sections in their stored order.
 */
#include "nfe/transmission/IniSecionado.h"

void TIniSecionado::CarregarTexto(const QString& texto) {
    FSecoes.clear();
    FPorNome.clear();
    QHash<QString, QString> conteudo; // every part of the text under one name, in order
    QStringList ordem;
    QString atual;
    bool dentro = false;
    for (const QString& linha : TArquivoIni::Linhas(texto)) {
        // A section line as TArquivoIni reads one: brackets around the trimmed line.
        const QString t = linha.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            atual = t.mid(1, t.size() - 2).trimmed().toLower();
            dentro = true;
            // A header met again, in any letter case, adds its lines to the section first seen
            // under that name.
            if (!conteudo.contains(atual)) ordem << atual;
        } else if (!dentro) {
            continue;
        }
        // The header line goes in too, so each TArquivoIni parses a whole one-section text.
        conteudo[atual] += linha + QLatin1Char('\n');
    }
    for (const QString& nome : ordem) {
        FSecoes.push_back(std::make_unique<TArquivoIni>());
        FSecoes.back()->CarregarTexto(conteudo.value(nome));
        FPorNome.insert(nome, FSecoes.back().get());
    }
}

QString TIniSecionado::Texto() const {
    QString texto;
    for (const auto& secao : FSecoes)
        texto += secao->Texto();
    return texto;
}

const TArquivoIni* TIniSecionado::Secao(const QString& nome) const {
    return FPorNome.value(nome.toLower(), nullptr);
}

TArquivoIni& TIniSecionado::SecaoParaEscrita(const QString& nome) {
    if (TArquivoIni* secao = FPorNome.value(nome.toLower(), nullptr)) return *secao;
    FSecoes.push_back(std::make_unique<TArquivoIni>());
    FPorNome.insert(nome.toLower(), FSecoes.back().get());
    return *FSecoes.back();
}
