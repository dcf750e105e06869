#pragma once

// Small helpers the bank layouts share when they work out a record's fields before placing them.

#include "boleto/RegistroCNAB.h"
#include "boleto/VzBancoClass.h"

#include "platform/core/Datas.h"
#include "platform/core/Texto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <span>

namespace CamposRegistro {

// A date that was given (a null date and the zero date are not).
inline bool Definida(const QDate& data) {
    return data.isValid() && !Datas::EhDataZero(data);
}

// A date given and later than the reference (any given date when the reference is not).
inline bool Depois(const QDate& data, const QDate& referencia) {
    return Definida(data) && (!referencia.isValid() || data > referencia);
}

// "ddmmyy" or "ddmmyyyy" by the width; zeros for a date not given.
inline QString DataOuZeros(const QDate& data, int largura) {
    if (!Definida(data)) return QString(largura, QLatin1Char('0'));
    return data.toString(largura == 6 ? QStringLiteral("ddMMyy") : QStringLiteral("ddMMyyyy"));
}

// Message lines 3 to 7 (after the two a record's own fields hold), each cut or blank-padded to 40
// characters, one after the other in positions `inicio` to `fim` of the record.
inline void LinhasDeMensagem(TRegistroCNAB& registro, int inicio, int fim, const QStringList& linhas) {
    QVarLengthArray<char16_t, 200> texto;
    for (int i = 2; i < qMin(int(linhas.size()), 7); ++i) {
        const QStringView linha = QStringView(linhas.at(i)).left(40);
        texto.append(linha.utf16(), linha.size());
        texto.insert(texto.cend(), 40 - linha.size(), u' ');
    }
    registro.Texto(inicio, fim, QStringView(texto.constData(), texto.size()));
}

// A number zero-filled to a width, refused with a message naming the field when it does not fit.
inline QString Zerado(const QString& valor, int largura, const QString& campo) {
    return TRegistroCNAB(largura).NumeroTexto(1, largura, valor, campo).Linha();
}

// A text followed by zeros up to a width, cut to it.
inline QString ZerosADireita(const QString& texto, int largura) {
    return Texto::PreencherDireita(texto, largura, QLatin1Char('0')).left(largura);
}

// A remittance command and the code a bank writes for it.
struct TComandoRemessa {
    int codigo;
    TVzTipoOcorrencia tipo;
};

// The command's two-digit code; "01" (entry) for a command the table does not list.
inline QString CodigoDoComando(std::span<const TComandoRemessa> tabela, TVzTipoOcorrencia tipo) {
    for (const TComandoRemessa& c : tabela)
        if (c.tipo == tipo) return Texto::IntToStrZero(c.codigo, 2);
    return QStringLiteral("01");
}

// The command a code stands for; an entry for a code the table does not list.
inline TVzTipoOcorrencia ComandoDoCodigo(std::span<const TComandoRemessa> tabela, int codigo) {
    for (const TComandoRemessa& c : tabela)
        if (c.codigo == codigo) return c.tipo;
    return TVzTipoOcorrencia::toRemessaRegistrar;
}

// Puts back the bank's nosso-número length that a return reader changes while it reads.
class TTamanhoNossoNumero {
public:
    TTamanhoNossoNumero(TVzBancoClass& banco, int tamanho)
        : FBanco(banco), FAnterior(banco.TamanhoMaximoNossoNum()) {
        banco.SetTamanhoMaximoNossoNum(tamanho);
    }
    ~TTamanhoNossoNumero() { FBanco.SetTamanhoMaximoNossoNum(FAnterior); }
    TTamanhoNossoNumero(const TTamanhoNossoNumero&) = delete;
    TTamanhoNossoNumero& operator=(const TTamanhoNossoNumero&) = delete;

private:
    TVzBancoClass& FBanco;
    int FAnterior;
};

} // namespace CamposRegistro
