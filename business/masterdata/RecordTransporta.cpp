/*
 * Copies a CAD_CLIENTES row into the invoice-party fields that suppliers and carriers share, and
 * loads a carrier by its code.
 */
#include "RecordTransporta.h"

#include "business/Rotinas.h"
#include "platform/core/Texto.h"
#include "platform/core/Validador.h"
#include "platform/db/Dataset.h"

void TDadosParte::CopiarParte(const Dataset& q) {
    auto s = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsString(); };
    auto i = [&](const char* c) { return q.FieldByName(QString::fromLatin1(c)).AsInteger(); };
    CNPJCPF = Validador::FormatarCNPJouCPF(s("CPF_CNPJ"));
    idEstrangeiro.clear();
    xNome = s("NOME");
    xLgr = s("ENDERECO");
    nro = s("NUMERO");
    xCpl = s("COMPLEMENTO");
    xBairro = s("BAIRRO");
    cMun = i("IDCIDADE");
    xMun = s("NOMECIDADE");
    cUF = i("CODIGOUF");
    UF = s("UF");
    // Only the digits of the CEP are kept before toInt: "01310-100" becomes 1310100, and the
    // leading zero is gone from the int.
    CEP = Texto::SomenteNumeros(s("CEP")).toInt();
    // The country is always Brazil (1058) here, and idEstrangeiro is cleared.
    cPais = 1058;
    xPais = QStringLiteral("BRASIL");
    // The phone is the area-code digits followed by the number as stored.
    fone = Texto::SomenteNumeros(s("DDD_FONE")) + s("FONE");
    IE = s("RG_IE");
    email = s("EMAIL");
}

void RecordTransporta::TTransporta::GetByID(int aIDCliente) {
    if (aIDCliente == 0) return;
    auto q = CriarQuery();
    q->SetSQL(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO=:CODIGO"));
    q->ParamByName(QStringLiteral("CODIGO")).SetAsInteger(aIDCliente);
    q->Open();
    if (!q->IsEmpty()) {
        Limpar();
        CopiarParte(*q);
        IDTransp = q->FieldByName(QStringLiteral("CODIGO")).AsInteger();
        // Replaces the formatted document that CopiarParte set with the stored text as is.
        CNPJCPF = q->FieldByName(QStringLiteral("CPF_CNPJ")).AsString();
        indIEDest = q->FieldByName(QStringLiteral("CONTRIBUINTEICMS")).AsInteger();
    }
    LiberarQuery(q);
}
