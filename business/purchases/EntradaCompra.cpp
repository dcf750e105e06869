#include "EntradaCompra.h"

#include "MesmaNota.h"

#include "app/Global.h"
#include "app/Sistema.h"
#include "business/Rotinas.h"
#include "business/masterdata/RegistroProduto.h"
#include "platform/ui/Mensagens.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"

#include <QDate>

#include <exception>
#include <utility>

namespace {

QString Q(const char* texto) {
    return QString::fromUtf8(texto);
}

bool Editando(const Dataset& ds) {
    return ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert;
}

// A purchase's payables and freight payable carry its code: another purchase of the same number, series
// and carrier never shows them, and a correction of its header leaves none behind.
const QString CondicaoPagar = Q("COMPRA=:IDCOMPRA AND EMPRESA=:EMPRESA");

// The header's fields that tell its invoice: its supplier, number and series.
const std::initializer_list<const char*> CamposDaNota = {"FORNECEDOR", "NOTAFISCAL", "SERIE"};

// ATUALIZADO of a purchase posted to stock.
bool Baixado(const QString& atualizado) {
    return atualizado == Q("S") || atualizado == Q("SIM");
}

// The purchase (IDCOMPRA) and the other purchases of the company that are the same supplier's invoice
// (ParametrosNota).
const QString CompraEAsDaMesmaNota =
    Q("(CODIGO=:IDCOMPRA AND EMPRESA=:EMPRESA OR ") + CondicaoMesmaNota() + Q(")");

} // namespace

TEntradaCompra::TEntradaCompra(QObject* parent) : QObject(parent) {
    QryEntrada = new Dataset(GConexao, this);
    QryEntrada->setObjectName(Q("QryEntrada"));
    QryEntrada->SetSQL(Q("SELECT * FROM COMPRAS WHERE CODIGO=:IDCOMPRA AND EMPRESA=:EMPRESA"));
    QryEntradaItem = new Dataset(GConexao, this);
    QryEntradaItem->setObjectName(Q("QryEntradaItem"));
    QryEntradaItem->SetSQL(Q("SELECT * FROM COMPRAS_ITENS WHERE CODIGO=:IDCOMPRA ORDER BY ID"));
    QryCtaPagar = new Dataset(GConexao, this);
    QryCtaPagar->setObjectName(Q("QryCtaPagar"));
    QryFretePagar = new Dataset(GConexao, this);
    QryFretePagar->setObjectName(Q("QryFretePagar"));
    for (const auto& [ds, origem] : {std::pair{QryCtaPagar, "COMPRA"}, std::pair{QryFretePagar, "FRETE"}}) {
        ds->SetSQL(Q("SELECT * FROM FIN_CTAPAGAR WHERE ") + CondicaoPagar +
                   Q(" AND ORIGEM=:ORIGEM ORDER BY VENCIMENTO, CODIGO"));
        ds->ParamByName(Q("ORIGEM")).SetAsString(QLatin1String(origem));
    }

    QryEntrada->OnNewRecord = [this](Dataset& ds) {
        if (Forma != TFormaEntrada::Manual) return;
        ds.FieldByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
        ds.FieldByName(Q("CFOP")).SetAsInteger(1102);
        ds.FieldByName(Q("DATA")).SetAsDate(QDate::currentDate());
        ds.FieldByName(Q("DATAENTRADA")).SetAsDate(QDate::currentDate());
        ds.FieldByName(Q("ORIGEM")).SetAsString(Q("MANUAL"));
        ds.FieldByName(Q("ATUALIZADO")).SetAsString(Q("N"));
    };
    QryEntrada->BeforePost = [this](Dataset&) { CabecalhoAntesDeGravar(); };
    QryEntrada->AfterPost = [this](Dataset&) {
        AtualizarParametros();
        // Read again: the database carries a correction of the supplier, carrier, number or series over to
        // the purchase's payables, and of the supplier, number, series or dates to its items.
        for (Dataset* ds : {QryEntradaItem, QryCtaPagar, QryFretePagar})
            if (ds->Active() && ds->State() == DatasetState::Browse) ds->Refresh();
    };
    QryEntradaItem->BeforePost = [this](Dataset& ds) { ItemAntesDeGravar(ds); };
    for (Dataset::Evento* antes :
         {&QryEntradaItem->BeforeInsert, &QryEntradaItem->BeforeEdit, &QryEntradaItem->BeforeDelete})
        *antes = [this](Dataset&) { RecusarItemDeCompraBaixada(); };
    QryCtaPagar->BeforePost = [this](Dataset& ds) { PagarAntesDeGravar(ds, false); };
    QryFretePagar->BeforePost = [this](Dataset& ds) { PagarAntesDeGravar(ds, true); };
    for (Dataset* ds : {QryCtaPagar, QryFretePagar})
        ds->BeforeEdit = [this](Dataset& d) { RecusarFaturaPaga(d, Q("mudá-la")); };
    Desativar();
}

void TEntradaCompra::Ativar() {
    // The items have no company of their own: the header's code binds them.
    for (Dataset* ds : {QryEntrada, QryCtaPagar, QryFretePagar})
        ds->ParamByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->Open();
}

void TEntradaCompra::Desativar() {
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->Close();
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->ParamByName(Q("IDCOMPRA")).SetAsInteger(0);
    for (Dataset* ds : {QryEntrada, QryCtaPagar, QryFretePagar})
        ds->ParamByName(Q("EMPRESA")).SetAsInteger(0);
}

void TEntradaCompra::NovaManual() {
    Forma = TFormaEntrada::Manual;
    QryEntrada->Cancel();
    Desativar();
    Ativar();
    QryEntrada->ParamByName(Q("IDCOMPRA")).SetAsInteger(0);
    QryEntrada->Append();
    for (Dataset* ds : {QryEntradaItem, QryCtaPagar, QryFretePagar}) {
        ds->Close();
        ds->Open();
    }
}

bool TEntradaCompra::Carregar(int codigo) {
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->Cancel();
    Desativar();
    QryEntrada->ParamByName(Q("IDCOMPRA")).SetAsInteger(codigo);
    QryEntrada->ParamByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    for (Dataset* ds : {QryCtaPagar, QryFretePagar})
        ds->ParamByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    QryEntrada->Open();
    if (QryEntrada->IsEmpty()) {
        QryEntrada->Close();
        return false;
    }
    Forma = QryEntrada->FieldByName(Q("ORIGEM")).AsString().trimmed() == Q("XML")
                ? TFormaEntrada::XMLFornecedor
                : TFormaEntrada::Manual;
    AtualizarParametros();
    for (Dataset* ds : {QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->Open();
    return true;
}

bool TEntradaCompra::TemCompra() const {
    return QryEntrada->Active() && !QryEntrada->IsEmpty() && QryEntrada->State() != DatasetState::Insert &&
           Codigo() > 0;
}

int TEntradaCompra::Codigo() const {
    return QryEntrada->Active() && !QryEntrada->IsEmpty() ? QryEntrada->FieldByName(Q("CODIGO")).AsInteger()
                                                          : 0;
}

QString TEntradaCompra::NotaFiscal() const {
    return QryEntrada->Active() ? QryEntrada->FieldByName(Q("NOTAFISCAL")).AsString() : QString();
}

bool TEntradaCompra::CabecalhoEditavel() const {
    if (!QryEntrada->Active() || QryEntrada->IsEmpty()) return false;
    if (QryEntrada->State() == DatasetState::Insert) return true;
    return QryEntrada->FieldByName(Q("ORIGEM")).AsString().trimmed() != Q("XML") &&
           QryEntrada->FieldByName(Q("ATUALIZADO")).AsString().trimmed() != Q("S");
}

void TEntradaCompra::AtualizarParametros() {
    if (!QryEntrada->Active() || QryEntrada->State() == DatasetState::Insert || QryEntrada->IsEmpty()) return;
    const auto campo = [this](const char* nome) -> Field& { return QryEntrada->FieldByName(Q(nome)); };
    FornecedorRec.IDFornec = campo("FORNECEDOR").AsInteger();
    FornecedorRec.Transporta.IDTransp = campo("TRANSPORTADORA").AsInteger();
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->ParamByName(Q("IDCOMPRA")).SetAsInteger(campo("CODIGO").AsInteger());
}

void TEntradaCompra::GravarCabecalhoPendente() {
    GravarCabecalho();
    if (Codigo() <= 0) {
        MensagemAviso(Q("Grave os dados da Nota Fiscal antes de incluir itens e faturas."));
        Abort();
    }
}

void TEntradaCompra::RecusarItemDeCompraBaixada() {
    // Judged as stored: another seat may have posted it since the screen read it.
    if (!TemCompra() || !Baixado(AtualizadoGravado(false))) return;
    MensagemAviso(
        Q("Esta compra já foi baixada no estoque.\r\nFaça o estorno dela (\"Estornar\") antes de incluir, "
          "mudar ou excluir itens dela."));
    Abort();
}

void TEntradaCompra::ItemAntesDeGravar(Dataset& ds) {
    GravarCabecalhoPendente();
    // A row typed before another seat posted the purchase stays as typed.
    RecusarItemDeCompraBaixada();
    const QString produto = ds.FieldByName(Q("PRODUTO")).AsString().trimmed().toUpper();
    // The item names the product the clerk chose: a pick counts while the text is still its reference.
    int escolhido = ds.FieldByName(Q("IDPRODUTO")).AsInteger();
    if (escolhido > 0) {
        const auto p = LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), escolhido);
        if (!p || ChaveProdutoItem(*p).compare(produto, Qt::CaseInsensitive) != 0) escolhido = 0;
    }
    const auto registro =
        ProdutoDigitado(produto, escolhido, QryEntrada->FieldByName(Q("FORNECEDOR")).AsInteger());
    if (produto.isEmpty() || !registro) {
        // The row stays as typed: the clerk corrects it, or gives it up.
        MensagemAviso(Q("Produto ") + produto + Q(" não existe... Verifique."));
        Abort();
    }
    // The text that names it: a product typed by its code keeps its reference.
    ds.FieldByName(Q("PRODUTO")).SetAsString(ChaveProdutoItem(*registro));
    ds.FieldByName(Q("IDPRODUTO")).SetAsInteger(registro->Codigo);
    ds.FieldByName(Q("DESCRICAO")).SetAsString(registro->Descricao);
    // The database gives it the purchase's supplier, number, model, series and dates as stored then
    // (COMPRAS_ITENS_BIUD1), not as this screen last read them.
    ds.FieldByName(Q("CODIGO")).SetValue(QryEntrada->FieldByName(Q("CODIGO")).Value());
}

bool TEntradaCompra::CabecalhoMudou(std::initializer_list<const char*> campos) const {
    const Dataset& h = *QryEntrada;
    if (h.State() != DatasetState::Edit) return false;
    for (const char* c : campos)
        if (h.FieldByName(Q(c)).Value() != h.ValorLido(Q(c))) return true;
    return false;
}

bool TEntradaCompra::NotaDoCabecalhoMudou() const {
    return QryEntrada->State() == DatasetState::Insert || CabecalhoMudou(CamposDaNota);
}

void TEntradaCompra::GravarCabecalho() {
    FNotaRecusada.clear();
    if (!Editando(*QryEntrada)) return;
    if (!NotaDoCabecalhoMudou()) {
        QryEntrada->Post();
        return;
    }
    // Before the transaction, whose failure gives the header back as typed: a refusal for a paid payable
    // puts back the keys it was paid on.
    CabecalhoAntesDeGravar();
    // The refusal is shown once the transaction is over: the issuer is not held while the clerk reads it.
    QString recusa;
    try {
        Dataset::GravarJuntos({QryEntrada}, [this, &recusa] {
            const Params nota = ParametrosNota();
            QString emitente = nota.ValorDe(Q("DOCUMENTO_EMITENTE")).toString();
            if (emitente.isEmpty()) emitente = Q("F") + nota.ValorDe(Q("IDFORNECEDOR")).toString();
            const bool reservado = ReservarEmitente(emitente);
            recusa = reservado ? NotaDeOutraCompra(nota)
                               : Q("Uma nota deste fornecedor está sendo gravada em outro computador neste "
                                   "momento, e esta compra não foi gravada. Tente de novo em instantes.");
            if (reservado && !recusa.isEmpty()) FNotaRecusada = ChavesDaNota();
            if (!recusa.isEmpty()) Abort();
            QryEntrada->Post();
            LiberarEmitente(emitente);
        });
    } catch (const EAbort&) {
        if (!recusa.isEmpty()) MensagemAviso(recusa);
        throw;
    }
}

QString TEntradaCompra::NotaDeOutraCompra(const Params& nota) const {
    const ResultSet outra =
        ConexaoSessao().Query(Q("SELECT FIRST 1 CODIGO, TRIM(ORIGEM), TRIM(ATUALIZADO) FROM COMPRAS WHERE ") +
                                  CondicaoMesmaNota() + Q(" AND CODIGO<>:IDCOMPRA ORDER BY CODIGO"),
                              nota);
    if (outra.Linhas.empty()) return {};
    const QVector<QVariant>& compra = outra.Linhas.front();
    return Q("Nota Fiscal %1 já está lançada na compra %2, %3 e %4.\r\nEsta compra não foi gravada: "
             "clique no botão \"Procurar\" e abra a compra %2.")
        .arg(QryEntrada->FieldByName(Q("NOTAFISCAL")).AsString().trimmed(), compra.at(0).toString(),
             compra.at(1).toString() == Q("XML") ? Q("importada do XML do fornecedor") : Q("digitada"),
             Baixado(compra.at(2).toString()) ? Q("já baixada no estoque") : Q("ainda não baixada"));
}

void TEntradaCompra::CabecalhoAntesDeGravar() {
    Dataset& h = *QryEntrada;
    // The purchase's payables carry its supplier, carrier, number and series, and a paid one keeps those it
    // was paid on: they stay as read while one is paid (the database refuses it too, but only after the
    // save); what else was typed stays for the next save.
    static const auto chaves = {"FORNECEDOR", "TRANSPORTADORA", "NOTAFISCAL", "SERIE"};
    if (!CabecalhoMudou(chaves)) return;
    const QString pagas = AvisoFaturasPagas(
        JulgarFaturas(Faturas(), false).Pagas,
        Q("mudar o fornecedor, a transportadora, o número ou a série da nota desta compra"));
    if (pagas.isEmpty()) return;
    for (const char* c : chaves)
        h.FieldByName(Q(c)).SetValue(h.ValorLido(Q(c)));
    MensagemAviso(pagas);
    Abort();
}

void TEntradaCompra::RecusarFaturaPaga(Dataset& ds, const QString& antesDe) {
    if (ds.IsEmpty() || ds.State() == DatasetState::Insert) return;
    // Judged as stored: another seat may have paid it since the screen read it.
    const QString paga = AvisoFaturasPagas(JulgarFaturas(Fatura(ds), false).Pagas, antesDe);
    if (paga.isEmpty()) return;
    if (ds.State() == DatasetState::Edit) ds.Cancel();
    ds.Refresh();
    MensagemAviso(paga);
    Abort();
}

void TEntradaCompra::PagarAntesDeGravar(Dataset& ds, bool frete) {
    GravarCabecalhoPendente();
    RecusarFaturaPaga(ds, Q("mudá-la"));
    const QString nota = QryEntrada->FieldByName(Q("NOTAFISCAL")).AsString();
    const QString origem = frete ? Q("FRETE") : Q("COMPRA");
    ds.FieldByName(Q("EMPRESA")).SetAsInteger(EmpresaSessao());
    ds.FieldByName(Q("COMPRA")).SetAsInteger(Codigo());
    ds.FieldByName(Q("FORNECEDOR"))
        .SetAsInteger(frete ? FornecedorRec.Transporta.IDTransp : FornecedorRec.IDFornec);
    ds.FieldByName(Q("NOTAFISCAL")).SetAsString(nota);
    ds.FieldByName(Q("SERIENF")).SetValue(QryEntrada->FieldByName(Q("SERIE")).Value());
    ds.FieldByName(Q("DATA")).SetValue(QryEntrada->FieldByName(Q("DATA")).Value());
    ds.FieldByName(Q("TIPO")).SetAsString(Q("PAGAR"));
    ds.FieldByName(Q("ORIGEM")).SetAsString(origem);
    // Only the settlement and its reversal change a stored payable's QUITADO. The purchase gives a payable
    // its history when it makes it; a stored one keeps its own, which the database carries over to a
    // corrected number while it is still the purchase's (COMPRAS_AU1, run by the header's save above).
    if (ds.State() != DatasetState::Insert) return;
    ds.FieldByName(Q("QUITADO")).SetAsString(Q("N"));
    ds.FieldByName(Q("HISTORICO"))
        .SetAsString(ConexaoSessao()
                         .QueryValue(Q("SELECT FN_COMPRA_HISTORICO(:ORIGEM, :NOTA) FROM RDB$DATABASE"),
                                     {{Q("ORIGEM"), origem}, {Q("NOTA"), nota}})
                         .toString());
}

void TEntradaCompra::Alterar() {
    if (QryEntrada->Active() && !QryEntrada->IsEmpty() && !Editando(*QryEntrada)) QryEntrada->Edit();
}

void TEntradaCompra::Gravar() {
    // Each dataset holds at most one pending record; the header goes first, since the others carry its
    // code, supplier and number.
    GravarCabecalho();
    for (Dataset* ds : {QryEntradaItem, QryCtaPagar, QryFretePagar})
        if (Editando(*ds)) ds->Post();
}

void TEntradaCompra::GravarDigitado() {
    if (QryEntrada->State() == DatasetState::Insert && !QryEntrada->Modified()) QryEntrada->Cancel();
    Gravar();
}

bool TEntradaCompra::NotaRecusada() const {
    return Editando(*QryEntrada) && !FNotaRecusada.isEmpty() && FNotaRecusada == ChavesDaNota();
}

QVariantList TEntradaCompra::ChavesDaNota() const {
    QVariantList chaves;
    for (const char* c : CamposDaNota)
        chaves << QryEntrada->FieldByName(Q(c)).Value();
    return chaves;
}

void TEntradaCompra::Cancelar() {
    if (!Editando(*QryEntrada)) return;
    for (Dataset* ds : {QryEntrada, QryEntradaItem, QryCtaPagar, QryFretePagar})
        ds->Cancel();
    if (Codigo() < 1) Desativar();
}

Params TEntradaCompra::ParametrosNota() const {
    const auto campo = [this](const char* nome) { return QryEntrada->FieldByName(Q(nome)); };
    Params nota = ParametrosMesmaNota(campo("FORNECEDOR").AsInteger(), campo("NOTAFISCAL").AsString(),
                                      campo("SERIE").AsString());
    nota.ParamByName(Q("IDCOMPRA")).SetAsInteger(Codigo());
    return nota;
}

bool TEntradaCompra::NotaBaixada(bool travar) const {
    const Params nota = ParametrosNota();
    // With `travar`, the purchase and the invoice's other purchases are held until the posting commits, taken
    // in one statement, so that every seat takes them in the same order and none waits holding its own: one
    // posting this purchase or a copy of it waits, and then finds it posted. One changed while this waited is
    // judged as it now stands.
    const std::exception_ptr conflito =
        travar ? TravarLinhas(ConexaoSessao(), Q("COMPRAS"), CompraEAsDaMesmaNota, nota) : nullptr;
    const bool baixada = ConexaoSessao()
                             .QueryValue(Q("SELECT COUNT(*) FROM COMPRAS WHERE ") + CompraEAsDaMesmaNota +
                                             Q(" AND TRIM(ATUALIZADO) IN ('S', 'SIM')"),
                                         nota)
                             .toInt() > 0;
    if (conflito && !baixada) std::rethrow_exception(conflito);
    return baixada;
}

bool TEntradaCompra::Baixada() const {
    return NotaBaixada(false);
}

bool TEntradaCompra::ConfirmarCompra() {
    return MoverEstoque(true);
}

bool TEntradaCompra::Estornar() {
    return MoverEstoque(false);
}

bool TEntradaCompra::MoverEstoque(bool baixar) {
    if (!TemCompra()) return false;
    Gravar();
    // Posting is refused while the invoice is posted, by this purchase or by a copy of it typed again; the
    // reversal, while this purchase is not posted as stored, whatever its number and series read.
    const auto recusa = [&](bool travar) {
        const bool baixada = baixar ? NotaBaixada(travar) : Baixado(AtualizadoGravado(travar));
        if (baixada != baixar) return QString();
        return Q("Nota Fiscal ") + NotaFiscal() +
               (baixar ? Q(" já foi importada e baixada.")
                       : Q(" não foi baixada.") + Q("\r\n") + Q("Não é possivel fazer estorno."));
    };
    if (const QString r = recusa(false); !r.isEmpty()) {
        MensagemAviso(r);
        return false;
    }
    if (baixar)
        if (const QString u = AvisoUnidades(); !u.isEmpty()) MensagemAtencao(u);
    if (!MensagemConfirmacao(baixar ? Q("Confirma o a baixa da compra?")
                                    : Q("Confirma o estorno da compra?")))
        return false;
    {
        Transaction t(ConexaoSessao());
        // Judged again once asked, the purchases read held until the commit: another seat may have posted
        // or reversed it (or posted the same invoice entered twice) while the question was open.
        if (const QString r = recusa(true); !r.isEmpty()) {
            t.Rollback();
            QryEntrada->Refresh();
            MensagemAviso(r);
            return false;
        }
        ConexaoSessao().ExecSQL(
            Q("EXECUTE PROCEDURE SPCOMPRA_ESTOQUE(:NCOMPRA, :ACAO)"),
            {{Q("NCOMPRA"), Codigo()}, {Q("ACAO"), baixar ? Q("BAIXAR") : Q("ESTORNAR")}});
        t.Commit();
    }
    QryEntrada->Refresh();
    MensagemAviso(baixar ? Q("Compra foi baixada.") : Q("Compra foi estornada."));
    return true;
}

QString TEntradaCompra::AvisoUnidades() const {
    // Each item's product by its code, else (an item an earlier release wrote) by its text.
    const ResultSet itens = ConexaoSessao().Query(
        Q("SELECT TRIM(I.PRODUTO), TRIM(I.DESCRICAO), TRIM(I.UND), TRIM(P.UNIDADE) FROM COMPRAS_ITENS I JOIN "
          "CAD_PRODUTOS P ON P.CODIGO = (SELECT L.CODIGO FROM SP_PRODUTO_DA_LINHA(:EMPRESA, I.IDPRODUTO, "
          "I.PRODUTO) L) WHERE I.CODIGO = :COMPRA ORDER BY I.ID"),
        {{Q("EMPRESA"), EmpresaSessao()}, {Q("COMPRA"), Codigo()}});
    QStringList linhas;
    for (const auto& l : itens.Linhas) {
        const QString unidade = l[2].toString(), doProduto = l[3].toString();
        // An item or a product with no unit states none to compare: a typed item is in its product's.
        if (unidade.isEmpty() || doProduto.isEmpty() || MesmaUnidade(unidade, doProduto)) continue;
        linhas << Q("Produto %1 (%2): na nota em %3, no cadastro em %4.")
                      .arg(l[0].toString(), l[1].toString(), unidade, doProduto);
    }
    if (linhas.isEmpty()) return {};
    return Q("A unidade destes itens não é a do cadastro do produto, e a baixa soma ao estoque a quantidade "
             "deles como está na nota:\r\n\r\n") +
           linhas.join(Q("\r\n")) + Q("\r\n\r\nConfira as quantidades antes de confirmar a baixa.");
}

QString TEntradaCompra::AtualizadoGravado(bool travar) const {
    return ConexaoSessao()
        .QueryValue(travar ? Q("SELECT COALESCE(ATUALIZADO,'N') FROM COMPRAS WHERE CODIGO=:C AND EMPRESA=:E "
                               "WITH LOCK")
                           : Q("SELECT COALESCE(ATUALIZADO,'N') FROM COMPRAS WHERE CODIGO=:C AND EMPRESA=:E"),
                    {{Q("C"), Codigo()}, {Q("E"), EmpresaSessao()}})
        .toString()
        .trimmed();
}

bool TEntradaCompra::RecusarBaixada(const QString& atualizado) {
    if (!Baixado(atualizado)) return false;
    MensagemAviso(Q("Nota Fiscal ") + NotaFiscal() +
                  Q(" já foi baixada no estoque.\r\nFaça o estorno antes de excluir."));
    return true;
}

Params TEntradaCompra::Faturas() const {
    return {{Q("IDCOMPRA"), Codigo()}, {Q("EMPRESA"), EmpresaSessao()}};
}

Params TEntradaCompra::Fatura(const Dataset& ds) {
    return {{Q("CODIGO"), ds.FieldByName(Q("CODIGO")).AsInteger()}, {Q("EMPRESA"), EmpresaSessao()}};
}

TEntradaCompra::TFaturasJulgadas TEntradaCompra::JulgarFaturas(const Params& faturas, bool travar) const {
    TFaturasJulgadas j;
    // A purchase's payables by its code, one payable by its own.
    const QString condicao =
        faturas.FindParam(Q("CODIGO")) ? Q("CODIGO=:CODIGO AND EMPRESA=:EMPRESA") : CondicaoPagar;
    // Another seat holds one, or changed it while this waited: judged below as it now stands.
    if (travar && TravarLinhas(ConexaoSessao(), Q("FIN_CTAPAGAR"), condicao, faturas)) j.Travadas = false;
    for (const auto& l : ConexaoSessao()
                             .Query(Q("SELECT DOCUMENTO FROM FIN_CTAPAGAR WHERE ") + condicao +
                                        Q(" AND QUITADO IN ('S', 'SIM') ORDER BY VENCIMENTO, CODIGO"),
                                    faturas)
                             .Linhas)
        j.Pagas << l[0].toString().trimmed();
    return j;
}

QString TEntradaCompra::AvisoFaturasPagas(const QStringList& pagas, const QString& antesDe) {
    if (pagas.isEmpty()) return {};
    // Paid only through the payable settlement, and reversed only there: the clerk is told which, and where.
    return NomearDocumentos(pagas, Q("A fatura %1 desta compra está paga: estorne o pagamento dela "),
                            Q("As faturas %1 desta compra estão pagas: estorne os pagamentos delas ")) +
           Q("(Financeiro > Pagar - Baixar, \"Estornar\") antes de ") + antesDe + Q(".");
}

QString TEntradaCompra::AvisoFaturasEmUso(const QString& acao) {
    return Q("Uma fatura desta compra está sendo paga ou alterada em outro computador neste momento, e ") +
           acao + Q(". Tente de novo em instantes.");
}

bool TEntradaCompra::ExcluirFatura(Dataset& ds) {
    if (ds.State() == DatasetState::Insert || ds.IsEmpty()) {
        ds.Cancel();
        return true;
    }
    QString recusa;
    {
        Transaction t(ConexaoSessao());
        // Held until the delete commits: a payment another seat makes meanwhile waits, and then finds the
        // payable gone; one made before is named.
        const TFaturasJulgadas j = JulgarFaturas(Fatura(ds), true);
        recusa = !j.Pagas.isEmpty() ? AvisoFaturasPagas(j.Pagas, Q("excluí-la"))
                 : !j.Travadas      ? AvisoFaturasEmUso(Q("ela não foi excluída"))
                                    : QString();
        if (recusa.isEmpty()) {
            ds.Delete();
            t.Commit();
            return true;
        }
    }
    ds.Refresh();
    MensagemAviso(recusa);
    return false;
}

bool TEntradaCompra::Excluir() {
    if (!TemCompra()) return false;
    const int codigo = Codigo();
    // Read from the database, not the screen: another seat may have posted it or paid it meanwhile.
    if (RecusarBaixada(AtualizadoGravado(false))) return false;
    const QString antesDe = Q("excluir a compra");
    if (const QString pagas = AvisoFaturasPagas(JulgarFaturas(Faturas(), false).Pagas, antesDe);
        !pagas.isEmpty()) {
        MensagemAviso(pagas);
        return false;
    }
    if (!MensagemConfirmacao(Q("Excluir este registro?"))) return false;
    {
        Transaction t(ConexaoSessao());
        // And again once asked, the purchase and its payables held until the delete commits: a posting or a
        // payment by another seat while the question was open keeps the purchase, shown as it now is, and a
        // payment tried while the delete runs waits, and then finds the payable gone.
        const QString atualizado = AtualizadoGravado(true);
        const TFaturasJulgadas faturas =
            atualizado.isEmpty() ? TFaturasJulgadas{} : JulgarFaturas(Faturas(), true);
        const QString pagas = AvisoFaturasPagas(faturas.Pagas, antesDe);
        if (atualizado.isEmpty() || Baixado(atualizado) || !pagas.isEmpty() || !faturas.Travadas) {
            t.Rollback();
            if (!Carregar(codigo)) {
                Desativar();
                MensagemAviso(Q("Esta compra foi excluída por outro usuário."));
                return false;
            }
            if (!RecusarBaixada(atualizado))
                MensagemAviso(!pagas.isEmpty() ? pagas : AvisoFaturasEmUso(Q("a compra não foi excluída")));
            return false;
        }
        for (Dataset* ds : {QryEntradaItem, QryCtaPagar, QryFretePagar})
            ds->Cancel();
        // Its items and its own payables go with it (their keys cascade); no other purchase's.
        ConexaoSessao().ExecSQL(Q("DELETE FROM COMPRAS WHERE CODIGO=:C AND EMPRESA=:E"),
                                {{Q("C"), codigo}, {Q("E"), EmpresaSessao()}});
        t.Commit();
    }
    Desativar();
    return true;
}
