#pragma once

#include "boleto/VzBoletoTipos.h"

#include <QDate>
#include <QString>

class Currency;
class TVzCedente;
class TVzTitulo;
struct TVzSacado;
struct TVzSacadoAvalista;

// How the printed boletos show their values; every layout takes them from here.
namespace FormatosBoleto {

QString Data(const QDate& data);             // "dd/mm/yyyy"; an unset date prints as the zero date 30/12/1899
QString Dinheiro(Currency valor);            // 1.234,56
QString Vencimento(const TVzTitulo& titulo); // empty when unset
QString ValorDocumento(const TVzTitulo& titulo);                       // empty when zero or negative
QString DataProcessamento(const TVzTitulo& titulo, const QDate& hoje); // today when unset
QString EspecieMoeda(const TVzTitulo& titulo);                         // EspecieMod, or "R$" when blank
QString Aceite(const TVzTitulo& titulo);                               // "S" / "N"
QString CodigoBanco(int numero, int digito); // "237-2"; a digit from 10 up prints as "X"
QString PrefixoDocumento(TVzPessoa pessoa);  // "CPF: ", "CNPJ: ", "DOC.: "
QString LinhaBeneficiario(const TVzCedente& cedente);
QString EnderecoBeneficiario(const TVzCedente& cedente);
QString EnderecoPagador(const TVzSacado& sacado);
// The delivery receipt's address and payer line: "CPF: " for a document of up to 11 characters.
QString EnderecoBeneficiarioEntrega(const TVzCedente& cedente);
QString LinhaPagadorEntrega(const TVzSacado& sacado);
QString LinhaAvalista(const TVzSacadoAvalista& avalista);    // empty without a guarantor name
QString EnderecoAvalista(const TVzSacadoAvalista& avalista); // empty without a guarantor name

} // namespace FormatosBoleto
