#include "RegistroCNAB.h"

#include "platform/core/Datas.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"

#include <stdexcept>

namespace {

// Marks a position not yet placed; no field can hold it after TextoDeCampo.
constexpr char16_t Livre = 0;

QString NaoCabe(const QString& valor, const QString& campo, int largura) {
    return QStringLiteral("O valor %1 não cabe no campo \"%2\" (%3 posições).")
        .arg(valor, campo)
        .arg(largura);
}

} // namespace

std::int64_t Centavos(Currency valor) {
    return valor.RoundABNT(2).Raw() / (Currency::Escala / 100);
}

QString TextoDeCampo(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.unicode() < 32 || c.unicode() == 127) {
            r.append(QLatin1Char(' '));
        } else if (c.isSurrogate()) {
            r.append(QLatin1Char('?'));
            if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ++i;
        } else {
            r.append(c);
        }
    }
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

void TRegistroCNAB::Colocar(int inicio, int fim, const QString& valor) {
    QChar* p = Posicoes(inicio, fim);
    for (int i = 0; i <= fim - inicio; ++i)
        p[i] = valor.at(i);
}

TRegistroCNAB& TRegistroCNAB::Texto(int inicio, int fim, const QString& valor) {
    const QString t = FMaiusculas ? Texto::Maiusculas(TextoDeCampo(valor)) : TextoDeCampo(valor);
    Colocar(inicio, fim, Texto::PreencherDireita(t, fim - inicio + 1));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::TextoDireita(int inicio, int fim, const QString& valor, QChar preenchimento) {
    const QString t = FMaiusculas ? Texto::Maiusculas(TextoDeCampo(valor)) : TextoDeCampo(valor);
    Colocar(inicio, fim, Texto::PreencherEsquerda(t, fim - inicio + 1, preenchimento));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Brancos(int inicio, int fim) {
    Colocar(inicio, fim, QString(fim - inicio + 1, QLatin1Char(' ')));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Zeros(int inicio, int fim) {
    Colocar(inicio, fim, QString(fim - inicio + 1, QLatin1Char('0')));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Numero(int inicio, int fim, std::int64_t valor, const QString& campo) {
    if (valor < 0)
        throw EVeloraErro(
            QStringLiteral("O campo \"%1\" não aceita o valor negativo %2.").arg(campo).arg(valor));
    return NumeroTexto(inicio, fim, QString::number(valor), campo);
}

TRegistroCNAB& TRegistroCNAB::NumeroTexto(int inicio, int fim, const QString& valor, const QString& campo) {
    const int largura = fim - inicio + 1;
    Colocar(inicio, fim, Texto::ZerosEsquerda(DigitosDoCampo(valor, largura, campo), largura));
    return *this;
}

TRegistroCNAB& TRegistroCNAB::Valor(int inicio, int fim, Currency valor, const QString& campo) {
    ExigirNaoNegativo(valor, campo);
    const std::int64_t centavos = Centavos(valor);
    if (QString::number(centavos).size() > fim - inicio + 1)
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
    if (!data.isValid() || Datas::EhDataZero(data)) return Zeros(inicio, fim);
    Colocar(inicio, fim, data.toString(largura == 6 ? QStringLiteral("ddMMyy") : QStringLiteral("ddMMyyyy")));
    return *this;
}

QString TRegistroCNAB::Linha() const {
    const qsizetype livre = FLinha.indexOf(QChar(Livre));
    if (livre >= 0)
        throw std::logic_error(
            QStringLiteral("Posição %1 do registro não preenchida").arg(livre + 1).toStdString());
    return FLinha;
}
