#include "RegistroCNAB.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <QVarLengthArray>

#include <algorithm>
#include <stdexcept>

namespace {

// Marks a position not yet placed; no field can hold it after TextoDeCampo.
constexpr char16_t Livre = 0;

QString NaoCabe(const QString& valor, const QString& campo, int largura) {
    return QStringLiteral("O valor %1 não cabe no campo \"%2\" (%3 posições).")
        .arg(valor, campo)
        .arg(largura);
}


// a-z and the accented small letters of Latin-1 in capitals (not ÷, ß or ÿ, whose capitals are no single
// Latin-1 character).
QChar MaiusculaDeRegistro(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return QChar(char16_t(u - 0x20));
    return c;
}

// One character of a field as the record holds it (and in capitals, when asked); `i` moves past it.
QChar CaractereDeCampo(QStringView texto, qsizetype& i, bool maiusculas) {
    const QChar c = texto[i++];
    const char16_t u = c.unicode();
    if (u < 32 || u == 127) return QLatin1Char(' ');
    if (c.isSurrogate()) {
        if (c.isHighSurrogate() && i < texto.size() && texto[i].isLowSurrogate()) ++i;
        return QLatin1Char('?');
    }
    return maiusculas ? MaiusculaDeRegistro(c) : c;
}

} // namespace

QString MaiusculasRegistro(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        c = MaiusculaDeRegistro(c);
    return r;
}

std::int64_t Centavos(Currency valor) {
    return valor.RoundABNT(2).Raw() / (Currency::Escala / 100);
}

QString TextoDeCampo(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size();)
        r.append(CaractereDeCampo(texto, i, false));
    return r;
}

QString DigitosDoCampo(const QString& valor, int largura, const QString& campo) {
    QString t = valor.trimmed();
    if (!t.isEmpty() && !Texto::TextoNumerico(t))
        throw EVeloraErro(QStringLiteral("O campo \"%1\" só aceita dígitos: \"%2\".").arg(campo, t));
    if (t.size() > largura) {
        qsizetype zeros = 0;
        while (zeros < t.size() - largura && t.at(zeros) == QLatin1Char('0'))
            ++zeros;
        t.remove(0, zeros);
        if (t.size() > largura) throw EVeloraErro(NaoCabe(valor.trimmed(), campo, largura));
    }
    return t;
}

void ExigirNaoNegativo(Currency valor, const QString& campo) {
    if (valor < Currency())
        throw EVeloraErro(QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.")
                              .arg(campo, valor.ToString(2, QLatin1Char(','))));
}

TRegistroCNAB::TRegistroCNAB(int tamanho, bool maiusculas)
    : FLinha(tamanho, QChar(Livre)), FMaiusculas(maiusculas) {}

QChar* TRegistroCNAB::Posicoes(int inicio, int fim) {
    if (inicio < 1 || fim < inicio || fim > FLinha.size())
        throw std::logic_error(QStringLiteral("Posições %1-%2 fora do registro de %3")
                                   .arg(inicio)
                                   .arg(fim)
                                   .arg(FLinha.size())
                                   .toStdString());
    QChar* p = FLinha.data() + (inicio - 1);
    for (int i = 0; i <= fim - inicio; ++i)
        if (p[i].unicode() != Livre)
            throw std::logic_error(
                QStringLiteral("Posição %1 ocupada duas vezes").arg(inicio + i).toStdString());
    return p;
}

// The fields are written straight into the line, character by character: a remittance builds hundreds of
// thousands of records, and a temporary string per field was most of its time.
void TRegistroCNAB::Preencher(int inicio, int fim, QChar caractere) {
    QChar* p = Posicoes(inicio, fim);
    std::fill(p, p + (fim - inicio + 1), caractere);
}

namespace {

int QuantidadeDigitos(std::uint64_t n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The number right-aligned and zero-filled in `largura` positions (it must fit).
void EscreverNumero(QChar* p, int largura, std::uint64_t n) {
    for (int i = largura - 1; i >= 0; --i) {
        p[i] = QChar(char16_t('0' + n % 10));
        n /= 10;
    }
}

} // namespace

TRegistroCNAB& TRegistroCNAB::Texto(int inicio, int fim, const QString& valor) {
    QChar* p = Posicoes(inicio, fim);
    const int largura = fim - inicio + 1;
    int j = 0;
    for (qsizetype i = 0; i < valor.size() && j < largura;) {
        // Printable ASCII that needs no capital goes as it is.
        const char16_t u = valor[i].unicode();
        if (u >= 32 && u < 127 && !(FMaiusculas && u >= 'a' && u <= 'z')) {
            p[j++] = valor[i++];
            continue;
        }
        p[j++] = CaractereDeCampo(valor, i, FMaiusculas);
    }
    std::fill(p + j, p + largura, QLatin1Char(' '));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::TextoDireita(int inicio, int fim, const QString& valor, QChar preenchimento) {
    QVarLengthArray<QChar, 64> t;
    for (qsizetype i = 0; i < valor.size();)
        t.append(CaractereDeCampo(valor, i, FMaiusculas));
    QChar* p = Posicoes(inicio, fim);
    const int largura = fim - inicio + 1;
    if (t.size() >= largura) {
        std::copy(t.begin(), t.begin() + largura, p);
    } else {
        const int brancos = largura - int(t.size());
        std::fill(p, p + brancos, preenchimento);
        std::copy(t.begin(), t.end(), p + brancos);
    }
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Brancos(int inicio, int fim) {
    Preencher(inicio, fim, QLatin1Char(' '));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Zeros(int inicio, int fim) {
    Preencher(inicio, fim, QLatin1Char('0'));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Numero(int inicio, int fim, std::int64_t valor, const QString& campo) {
    if (valor < 0)
        throw EVeloraErro(
            QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.").arg(campo).arg(valor));
    const int largura = fim - inicio + 1;
    if (QuantidadeDigitos(std::uint64_t(valor)) > largura)
        throw EVeloraErro(NaoCabe(QString::number(valor), campo, largura));
    EscreverNumero(Posicoes(inicio, fim), largura, std::uint64_t(valor));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::NumeroTexto(int inicio, int fim, const QString& valor, const QString& campo) {
    const int largura = fim - inicio + 1;
    QStringView v = QStringView(valor).trimmed();
    bool digitos = true;
    for (QChar c : v)
        digitos = digitos && c.unicode() >= '0' && c.unicode() <= '9';
    while (digitos && v.size() > largura && v.front() == QLatin1Char('0'))
        v = v.mid(1);
    // The messages of a refusal are DigitosDoCampo's.
    if (!digitos || v.size() > largura) DigitosDoCampo(valor, largura, campo);
    QChar* p = Posicoes(inicio, fim);
    const int zeros = largura - int(v.size());
    std::fill(p, p + zeros, QLatin1Char('0'));
    std::copy(v.begin(), v.end(), p + zeros);
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Valor(int inicio, int fim, Currency valor, const QString& campo) {
    ExigirNaoNegativo(valor, campo);
    const std::int64_t centavos = Centavos(valor);
    if (QuantidadeDigitos(std::uint64_t(centavos)) > fim - inicio + 1)
        throw EVeloraErro(NaoCabe(valor.ToString(2, QLatin1Char(',')), campo, fim - inicio + 1));
    return Numero(inicio, fim, centavos, campo);
}

TRegistroCNAB& TRegistroCNAB::Data(int inicio, int fim, const QDate& data) {
    const int largura = fim - inicio + 1;
    if (largura != 6 && largura != 8)
        throw std::logic_error(QStringLiteral("Data nas posições %1-%2: largura %3")
                                   .arg(inicio)
                                   .arg(fim)
                                   .arg(largura)
                                   .toStdString());
    if (!data.isValid() || Datas::EhDataZero(data) || data.year() < 1 || data.year() > 9999)
        return Zeros(inicio, fim);
    int dia = 0, mes = 0, ano = 0;
    data.getDate(&ano, &mes, &dia);
    QChar* p = Posicoes(inicio, fim);
    EscreverNumero(p, 2, std::uint64_t(dia));
    EscreverNumero(p + 2, 2, std::uint64_t(mes));
    EscreverNumero(p + 4, largura - 4, std::uint64_t(largura == 6 ? ano % 100 : ano));
    return *this;
}

QString TRegistroCNAB::Linha() const {
    const qsizetype livre = FLinha.indexOf(QChar(Livre));
    if (livre >= 0)
        throw std::logic_error(
            QStringLiteral("Posição %1 do registro não preenchida").arg(livre + 1).toStdString());
    return FLinha;
}
