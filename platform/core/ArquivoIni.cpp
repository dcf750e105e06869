/*
 * Keeps an INI file as its lines, so a save keeps comments, blank lines and order. CarregarTexto
 * splits the text into preamble lines and sections, and each line keeps its raw text plus, for key
 * lines, the key and value. Texto rebuilds the file from these. Section and key lookups ignore
 * case and take the first match. Writes change a value where it stands or insert a new line, and
 * saving goes through TArquivoAtomico as UTF-8 with CRLF line ends.
 */
#include "ArquivoIni.h"

#include "ArquivoAtomico.h"
#include "Excecoes.h"
#include "PaginaCodigo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

TArquivoIni::TArquivoIni(const QString& arquivo) {
    Carregar(arquivo);
}

// A missing file loads as empty and returns true, so the first save creates it; a file that cannot
// be opened returns false with the content already cleared.
bool TArquivoIni::Carregar(const QString& arquivo) {
    FArquivo = arquivo;
    FPreambulo.clear();
    FSecoes.clear();
    QFile f(arquivo);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringConverter::Utf8);
    QString texto = utf8(bytes);
    // Bytes that are not valid UTF-8 are decoded as Windows-1252 instead.
    if (utf8.hasError()) texto = PaginaCodigo::DeWindows1252(bytes);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    CarregarTexto(texto);
    return true;
}

QStringList TArquivoIni::Linhas(const QString& texto) {
    QString normalizado = texto;
    // CRLF is replaced first so that it makes one break; a lone CR is replaced after it.
    normalizado.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = normalizado.split(QLatin1Char('\n'));
    // A trailing line break adds no empty line: "a\nb\n" gives ["a", "b"].
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

void TArquivoIni::CarregarTexto(const QString& texto) {
    FPreambulo.clear();
    FSecoes.clear();
    for (const QString& bruta : Linhas(texto)) {
        const QString t = bruta.trimmed();
        // Each header line starts a new entry, even when the name repeats; lookups then find the
        // first one.
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            FSecoes.push_back({t.mid(1, t.size() - 2).trimmed(), {}});
            continue;
        }
        Linha l{bruta, {}, {}};
        // igual > 0 means a line that starts with '=' has no key: "=x" keeps only its text.
        const int igual = int(bruta.indexOf(QLatin1Char('=')));
        if (!t.isEmpty() && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#')) && igual > 0) {
            l.chave = bruta.left(igual).trimmed();
            // The key is trimmed but the value keeps its spacing.
            l.valor = bruta.mid(igual + 1);
        }
        (FSecoes.empty() ? FPreambulo : FSecoes.back().linhas).push_back(l);
    }
}

QString TArquivoIni::Texto() const {
    QString s;
    auto escreverLinhas = [&s](const std::vector<Linha>& linhas) {
        for (const Linha& l : linhas)
            s += (l.chave.isEmpty() ? l.texto : l.chave + QLatin1Char('=') + l.valor) + QLatin1String("\r\n");
    };
    escreverLinhas(FPreambulo);
    for (const Secao& sec : FSecoes) {
        s += QLatin1Char('[') + sec.nome + QLatin1String("]\r\n");
        escreverLinhas(sec.linhas);
    }
    return s;
}

void TArquivoIni::Salvar() const {
    SalvarComo(FArquivo);
}

void TArquivoIni::SalvarComo(const QString& arquivo) const {
    // Saved with Padrao access, so a replaced file keeps its permissions.
    TArquivoAtomico::Gravar(arquivo, Texto().toUtf8());
}

const TArquivoIni::Secao* TArquivoIni::AcharSecao(const QString& nome) const {
    for (const Secao& s : FSecoes)
        if (s.nome.compare(nome, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

TArquivoIni::Secao& TArquivoIni::SecaoParaEscrita(const QString& nome) {
    for (Secao& s : FSecoes)
        if (s.nome.compare(nome, Qt::CaseInsensitive) == 0) return s;
    // A missing section is added at the end of the file.
    FSecoes.push_back({nome, {}});
    return FSecoes.back();
}

const TArquivoIni::Linha* TArquivoIni::AcharChave(const QString& secao, const QString& chave) const {
    const Secao* s = AcharSecao(secao);
    if (!s) return nullptr;
    for (const Linha& l : s->linhas)
        if (!l.chave.isEmpty() && l.chave.compare(chave, Qt::CaseInsensitive) == 0) return &l;
    return nullptr;
}

bool TArquivoIni::ExisteSecao(const QString& secao) const {
    return AcharSecao(secao) != nullptr;
}
bool TArquivoIni::ExisteValor(const QString& secao, const QString& chave) const {
    return AcharChave(secao, chave) != nullptr;
}

QStringList TArquivoIni::Secoes() const {
    QStringList r;
    for (const Secao& s : FSecoes)
        r << s.nome;
    return r;
}

QStringList TArquivoIni::LinhasInvalidas() const {
    QStringList invalidas;
    int numero = 0;
    // Lines are counted in stored order, headers included, which matches the file as it was
    // loaded. A line is flagged when it is not a key, a blank or a comment, or when it holds a
    // control character other than a tab; it is shown trimmed to 60 characters.
    auto conferir = [&](const QString& texto, bool valida) {
        ++numero;
        for (const QChar c : texto)
            if (c.unicode() < 0x20 && c != QLatin1Char('\t')) valida = false;
        if (!valida) invalidas << QStringLiteral("linha %1: %2").arg(numero).arg(texto.trimmed().left(60));
    };
    auto linhas = [&](const std::vector<Linha>& ls) {
        for (const Linha& l : ls) {
            const QString t = l.texto.trimmed();
            conferir(l.texto, !l.chave.isEmpty() || t.isEmpty() || t.startsWith(QLatin1Char(';')) ||
                                  t.startsWith(QLatin1Char('#')));
        }
    };
    linhas(FPreambulo);
    for (const Secao& s : FSecoes) {
        // A section name is checked only for control characters.
        conferir(s.nome, true);
        linhas(s.linhas);
    }
    return invalidas;
}

QStringList TArquivoIni::Chaves(const QString& secao) const {
    QStringList r;
    if (const Secao* s = AcharSecao(secao))
        for (const Linha& l : s->linhas)
            if (!l.chave.isEmpty()) r << l.chave;
    return r;
}

QString TArquivoIni::LerTexto(const QString& secao, const QString& chave, const QString& padrao) const {
    const Linha* l = AcharChave(secao, chave);
    return l ? l->valor : padrao;
}

int TArquivoIni::LerInteiro(const QString& secao, const QString& chave, int padrao) const {
    const Linha* l = AcharChave(secao, chave);
    if (!l) return padrao;
    QString v = l->valor.trimmed();
    bool ok = false;
    int n = 0;
    // Hex is read after "0x" or "$": "$1F" gives 31 and "0x10" gives 16. A value that does not
    // parse gives padrao.
    if (v.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || v.startsWith(QLatin1Char('$')))
        n = v.mid(v.startsWith(QLatin1Char('$')) ? 1 : 2).toInt(&ok, 16);
    else
        n = v.toInt(&ok);
    return ok ? n : padrao;
}

bool TArquivoIni::LerLogico(const QString& secao, const QString& chave, bool padrao) const {
    const Linha* l = AcharChave(secao, chave);
    if (!l) return padrao;
    // Case is ignored: 1, true and sim read as true; 0, false, nao and não read as false; anything
    // else gives padrao.
    const QString v = l->valor.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("sim")) return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("nao") ||
        v == QStringLiteral("não"))
        return false;
    return padrao;
}

double TArquivoIni::LerReal(const QString& secao, const QString& chave, double padrao) const {
    const Linha* l = AcharChave(secao, chave);
    if (!l) return padrao;
    QString v = l->valor.trimmed();
    // A comma is accepted as the decimal separator: "3,5" gives 3.5.
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : padrao;
}

void TArquivoIni::EscreverTexto(const QString& secao, const QString& chave, const QString& valor) {
    const auto quebra = [](const QString& t) {
        return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    };
    // A line break would split the entry into several lines on the next load.
    if (quebra(secao) || quebra(chave) || quebra(valor))
        throw EVeloraErro(QStringLiteral("O valor de \"%1\" na seção [%2] não pode conter quebra de linha.")
                              .arg(chave, secao));
    const QString c = chave.trimmed();
    // These keys would not read back as keys: a leading ';' or '#' makes a comment, a leading '['
    // can make a header, and an '=' would move the split.
    if (c.isEmpty() || c.contains(QLatin1Char('=')) || c.startsWith(QLatin1Char(';')) ||
        c.startsWith(QLatin1Char('#')) || c.startsWith(QLatin1Char('[')))
        throw EVeloraErro(QStringLiteral("Nome de chave inválido na seção [%1]: \"%2\".").arg(secao, chave));
    Secao& s = SecaoParaEscrita(secao);
    for (Linha& l : s.linhas)
        if (!l.chave.isEmpty() && l.chave.compare(chave, Qt::CaseInsensitive) == 0) {
            // An existing key keeps its place in the file; only the value changes.
            l.valor = valor;
            return;
        }
    // A new key goes after the section's last key, before trailing blank lines.
    auto pos = s.linhas.end();
    while (pos != s.linhas.begin() && std::prev(pos)->chave.isEmpty() &&
           std::prev(pos)->texto.trimmed().isEmpty())
        --pos;
    s.linhas.insert(pos, Linha{{}, chave, valor});
}

void TArquivoIni::EscreverInteiro(const QString& secao, const QString& chave, int valor) {
    EscreverTexto(secao, chave, QString::number(valor));
}
void TArquivoIni::EscreverLogico(const QString& secao, const QString& chave, bool valor) {
    // Writes 1 or 0, which LerLogico reads back.
    EscreverTexto(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}
void TArquivoIni::EscreverReal(const QString& secao, const QString& chave, double valor) {
    // Fifteen significant digits, so most doubles read back through LerReal unchanged.
    EscreverTexto(secao, chave, QString::number(valor, 'g', 15));
}

void TArquivoIni::ApagarChave(const QString& secao, const QString& chave) {
    // The key is removed from every section of that name, unlike lookups, which use only the
    // first.
    for (Secao& s : FSecoes)
        if (s.nome.compare(secao, Qt::CaseInsensitive) == 0)
            std::erase_if(s.linhas, [&](const Linha& l) {
                return !l.chave.isEmpty() && l.chave.compare(chave, Qt::CaseInsensitive) == 0;
            });
}

void TArquivoIni::ApagarSecao(const QString& secao) {
    // Every section of that name is removed, along with all its lines.
    std::erase_if(FSecoes, [&](const Secao& s) { return s.nome.compare(secao, Qt::CaseInsensitive) == 0; });
}
