#include "NotaFiscal.h"

#include "nfe/issuing/EnvioNFe.h"
#include "nfe/issuing/ReservaEnvioNFe.h"

#include "app/Global.h"
#include "app/Parametros.h"
#include "app/Sistema.h"
#include "business/Rotinas.h"
#include "business/masterdata/ConsultasFiscais.h"
#include "business/masterdata/RegistroCliente.h"
#include "business/masterdata/RegistroProduto.h"
#include "business/sales/GeracaoParcelas.h"
#include "business/sales/VendaExpressa.h"
#include "nfe/document/FuncoesFiscais.h"
#include "platform/core/Formatos.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Mensagens.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

QString Q(const char* s) {
    return QString::fromUtf8(s);
}

Currency R(Currency valor, int decimais) {
    return valor.RoundABNT(decimais);
}

// 0 stands for "none" on screen; the row keeps NULL.
QVariant Codigo(int codigo) {
    return codigo > 0 ? QVariant(codigo) : QVariant();
}

QVariant Data(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

const QString GTextoConcluida = Q("Venda já foi concluida. Não é permitido alterar.");

int RegimeEmpresa() {
    return GParametros ? GParametros->Empresa.REGIME_TRIB : 0;
}

// Whether the customer is an ICMS contributor as the invoice names it (a customer not found counts as one,
// the invoice's default).
bool ClienteContribuinte(int cliente) {
    const std::optional<TRegistroCliente> c = LerCliente(ConexaoSessao(), cliente);
    return !c || TICMSVenda::Contribuinte(c->Classificacao, c->ContribuinteICMS);
}

// Whether the customer is no ICMS contributor as the invoice names it: a final consumer.
bool ClienteNaoContribuinte(const TRegistroCliente& c) {
    return TICMSVenda::NaoContribuinte(c.Classificacao, c.ContribuinteICMS, c.UF);
}

// Whether the document's sale to its customer is an operation inside the issuer's state, as its invoice
// states it (a customer not found counts as one of the state).
bool OperacaoInternaNota(const TCabecalhoNotaFiscal& n, const std::optional<TRegistroCliente>& c) {
    return !c || TICMSVenda::OperacaoInterna(GParametros ? GParametros->Empresa.UF : QString(), c->UF,
                                             ClienteNaoContribuinte(*c), n.CFOP);
}

bool OperacaoInternaNota(const TCabecalhoNotaFiscal& n) {
    return OperacaoInternaNota(n, LerCliente(ConexaoSessao(), n.Cliente));
}

// The document's model as a number (an NF-e unless it says 65).
int ModeloNota(const TCabecalhoNotaFiscal& n) {
    return n.Modelo.trimmed().toInt();
}

// Whether an item of the document's interstate sale to a final consumer who is no contributor must carry the
// destination state's ICMS, which the program does not work out. Only an issuer outside the Simples Nacional
// is asked it, and its invoice states the product's CST; an entry is a sale whose OPERACAO says "E".
bool ICMSUFDestExigidoNota(const TCabecalhoNotaFiscal& n, const QVector<TItemNotaFiscal>& itens) {
    const TdfCRT crt = TICMSVenda::CRT(RegimeEmpresa());
    const TdfTipoNFe tpNF = n.Operacao == Q("E") ? tnEntrada : tnSaida;
    return std::any_of(itens.begin(), itens.end(), [&](const TItemNotaFiscal& i) {
        const std::optional<TRegistroProduto> p = ProdutoDigitado(i.Produto, i.IDProduto);
        return ICMSUFDestExigido(crt, tpNF, TICMSVenda::CST(p ? p->IDCSTICMS : QString()), i.CFOP);
    });
}

// Why a change of the sale, as its row holds it now, is refused.
enum class TRecusa {
    Nenhuma,
    Inexistente,
    Cancelada,
    Inutilizada,
    OutroPosto,
    SemResposta,
    Concluida, // "Alterar", "Gravar" and the items
    // "Excluir"
    VendaCancelada,
    Faturada,
    Enviada,
    Denegada, // its NF-e's use denied: final, as a voided number
};

// A cancelled invoice or a voided number is final, and a sale another seat sends or whose batch has no
// recorded answer waits for it, even in developer mode; otherwise a concluded or sent sale is changed only in
// developer mode, and deleted neither when invoiced nor when sent.
TRecusa Julgar(const TVendaGravada& g, bool excluir) {
    if (!g.Existe) return TRecusa::Inexistente;
    if (g.Operacao == Q("C")) return TRecusa::Cancelada;
    if (g.Operacao == Q("I")) return TRecusa::Inutilizada;
    if (g.Transmitido == Q("DENEGADA")) return TRecusa::Denegada;
    if (g.OutroPosto) return TRecusa::OutroPosto;
    if (g.SemResposta) return TRecusa::SemResposta;
    if (ModoDesenvolvedorAtivo()) return TRecusa::Nenhuma;
    if (!excluir)
        return g.Status == Q("S") || g.Transmitido == Q("SIM") ? TRecusa::Concluida : TRecusa::Nenhuma;
    if (g.Status == Q("C")) return TRecusa::VendaCancelada;
    if (g.NotaFiscal > 0 && g.Status == Q("S")) return TRecusa::Faturada;
    if (g.Transmitido == Q("SIM")) return TRecusa::Enviada;
    return TRecusa::Nenhuma;
}

// Tells the refusal (true), each in its own box; false for none.
bool Dizer(TRecusa recusa, int codigo) {
    switch (recusa) {
    case TRecusa::Nenhuma:
        return false;
    case TRecusa::Inexistente:
        MensagemAlerta(
            Q("A venda %1 não existe mais: foi excluída em outro computador ou em outra tela.").arg(codigo));
        break;
    case TRecusa::Cancelada:
        MensagemAtencao(Q("Essa Nota Fiscal já foi cancelada."));
        break;
    case TRecusa::Inutilizada:
        MensagemAtencao(Q("Essa Nota Fiscal já foi Inutilizada."));
        break;
    case TRecusa::Denegada:
        MensagemAtencao(TextoVendaDenegada());
        break;
    case TRecusa::OutroPosto:
        MensagemAlerta(TextoEnvioEmOutroPosto());
        break;
    case TRecusa::SemResposta:
        MensagemAlerta(TextoEnvioSemResposta());
        break;
    case TRecusa::Concluida:
        MensagemAlerta(GTextoConcluida);
        break;
    case TRecusa::VendaCancelada:
        MensagemAlerta(Q("Venda já foi Cancelada. "));
        break;
    case TRecusa::Faturada:
        AvisoSistemaErro(
            Q("Venda já foi faturada. Não é permitido excluir.\r\n\r\nVocê poderá somente cancelar a NF-e."));
        break;
    case TRecusa::Enviada:
        AvisoSistema(Q("Esta Nota Fiscal Eletrônica já foi enviada para a SEFAZ. \r\n\r\nNão é permitido "
                       "excluir. Somente \"Cancelar\"."));
        break;
    }
    return true;
}

// A concluded sale whose NF-e was refused, neither authorised nor denied nor awaiting an answer, nor taken
// by another seat: "Alterar" may reopen it to be corrected and sent again.
bool Reabrivel(const TVendaGravada& g) {
    return Julgar(g, false) == TRecusa::Concluida && g.Status == Q("S") && g.Recusada;
}

// The copy says what its row holds of the columns that only their own writers change.
void CopiarEstado(const TVendaGravada& g, TCabecalhoNotaFiscal& n) {
    n.NotaFiscal = g.NotaFiscal;
    n.Status = g.Status;
    n.Operacao = g.Operacao;
    n.NFeTransmitido = g.Transmitido;
}

// A command's write on a saved sale, in one transaction holding its row: `julgar` judges the row as it is
// then, and `escrever` runs only when nothing stands against it; another seat's send, cancellation or
// conclusion lands before or after, never between the judgement and the write. A refusal is told (false).
bool NaVendaGravada(int codigo, const std::function<TRecusa(const TVendaGravada&)>& julgar,
                    const std::function<void(const TVendaGravada&)>& escrever) {
    TRecusa recusa = TRecusa::Nenhuma;
    RepetirEmConflito([&] {
        Transaction t(ConexaoSessao());
        const TVendaGravada g = TNotaFiscal::LerGravada(codigo, true);
        recusa = julgar(g);
        if (recusa != TRecusa::Nenhuma) return;
        escrever(g);
        t.Commit();
    });
    return !Dizer(recusa, codigo);
}

TRecusa JulgarAlteracao(const TVendaGravada& g) {
    return Julgar(g, false);
}

QString OuPadrao(const QString& texto, const char* padrao) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? Q(padrao) : t;
}

constexpr const char* GColunasCabecalho =
    "EMPRESA, NOTAFISCAL, CLIENTE, VENDEDOR, FORMAPAGTO, TRANSPORTADORA, TABELA, FRETE, FRETE_QUANTIDADE, "
    "FRETE_ESPECIE, FRETE_MARCA, FRETE_NUMERO, FRETE_PBRUTO, FRETE_PLIQUIDO, EMISSAO, DATA_ENTRADASAIDA, "
    "HORA, "
    "OPERACAO, MODELO, SERIE, TIPONF, CUPOM, STATUS, CFOP, PEDIDO, CONFERENCIA, OBS1, OBS2, VLR_FRETE, "
    "VLR_SEGURO, VLR_DESPESAS_ASSESSORIAS, VLR_DESCONTO, QTDE_PRODUTOS, VALOR_PRODUTOS, ICMS_VALOR, "
    "ICMS_BASECALCULO, TOTAL_NF, NFE_TRANSMITIDO";

Params ParametrosCabecalho(const TCabecalhoNotaFiscal& n) {
    return {{Q("CODIGO"), n.Codigo},
            {Q("EMPRESA"), EmpresaSessao()},
            {Q("NOTAFISCAL"), n.NotaFiscal},
            {Q("CLIENTE"), Codigo(n.Cliente)},
            {Q("VENDEDOR"), Codigo(n.Vendedor)},
            {Q("FORMAPAGTO"), Codigo(n.FormaPagto)},
            {Q("TRANSPORTADORA"), Codigo(n.Transportadora)},
            {Q("TABELA"), n.Tabela},
            {Q("FRETE"), n.Frete},
            {Q("FRETE_QUANTIDADE"), n.FreteQuantidade},
            {Q("FRETE_ESPECIE"), n.FreteEspecie},
            {Q("FRETE_MARCA"), n.FreteMarca},
            {Q("FRETE_NUMERO"), n.FreteNumero},
            {Q("FRETE_PBRUTO"), QVariant::fromValue(n.FretePBruto)},
            {Q("FRETE_PLIQUIDO"), QVariant::fromValue(n.FretePLiquido)},
            {Q("EMISSAO"), Data(n.Emissao)},
            {Q("DATA_ENTRADASAIDA"), Data(n.DataEntradaSaida)},
            {Q("HORA"), n.Hora.isValid() ? QVariant(n.Hora) : QVariant()},
            {Q("OPERACAO"), n.Operacao},
            {Q("MODELO"), n.Modelo},
            {Q("SERIE"), n.Serie},
            {Q("TIPONF"), n.TipoNF},
            {Q("CUPOM"), n.Cupom},
            {Q("STATUS"), n.Status},
            {Q("CFOP"), Codigo(n.CFOP)},
            {Q("PEDIDO"), n.Pedido},
            {Q("CONFERENCIA"), n.Conferencia},
            {Q("OBS1"), n.Obs1},
            {Q("OBS2"), n.Obs2},
            {Q("VLR_FRETE"), QVariant::fromValue(n.VlrFrete)},
            {Q("VLR_SEGURO"), QVariant::fromValue(n.VlrSeguro)},
            {Q("VLR_DESPESAS_ASSESSORIAS"), QVariant::fromValue(n.VlrDespesas)},
            {Q("VLR_DESCONTO"), QVariant::fromValue(n.VlrDesconto)},
            {Q("QTDE_PRODUTOS"), QVariant::fromValue(n.QtdeProdutos)},
            {Q("VALOR_PRODUTOS"), QVariant::fromValue(n.ValorProdutos)},
            {Q("ICMS_VALOR"), QVariant::fromValue(n.ICMSValor)},
            {Q("ICMS_BASECALCULO"), QVariant::fromValue(n.ICMSBaseCalculo)},
            {Q("TOTAL_NF"), QVariant::fromValue(n.TotalNF)},
            {Q("NFE_TRANSMITIDO"), n.NFeTransmitido}};
}

void EscreverCabecalho(TCabecalhoNotaFiscal& n) {
    const QStringList colunas = Q(GColunasCabecalho).split(Q(", "));
    if (n.Codigo <= 0) {
        n.Codigo = ConexaoSessao().QueryValue(Q("SELECT GEN_ID(GEN_VENDAS_ID, 1) FROM RDB$DATABASE")).toInt();
        ConexaoSessao().ExecSQL(Q("INSERT INTO VENDAS (CODIGO, %1) VALUES (:CODIGO, :%2)")
                                    .arg(colunas.join(Q(", ")), colunas.join(Q(", :"))),
                                ParametrosCabecalho(n));
        return;
    }
    // The number, STATUS, OPERACAO and NFE_TRANSMITIDO of a saved sale have their own writers (numbering,
    // SPNFE_PROCESSAR, the send, the cancellation and the voiding): a copy never writes them back.
    static const QStringList proprias{Q("NOTAFISCAL"), Q("STATUS"), Q("OPERACAO"), Q("NFE_TRANSMITIDO")};
    QStringList sets;
    for (const QString& c : colunas)
        if (!proprias.contains(c)) sets << c + Q("=:") + c;
    AlterarRegistro(
        ConexaoSessao(),
        Q("UPDATE VENDAS SET %1 WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA").arg(sets.join(Q(", "))),
        ParametrosCabecalho(n), Q("a venda %1"), n.Codigo);
}

QString Texto(const Dataset& q, const char* campo) {
    return q.FieldByName(Q(campo)).AsString();
}

Currency Moeda(const Dataset& q, const char* campo) {
    return q.FieldByName(Q(campo)).AsCurrency();
}

int Inteiro(const Dataset& q, const char* campo) {
    return q.FieldByName(Q(campo)).AsInteger();
}

std::unique_ptr<Dataset> Abrir(const QString& sql, int codigo) {
    Params p{{Q("CODIGO"), codigo}};
    if (sql.contains(Q(":EMPRESA"))) p.ParamByName(Q("EMPRESA")).SetValue(EmpresaSessao());
    return AbrirQuery(sql, p);
}

void GravarItemNoBanco(const TCabecalhoNotaFiscal& n, TItemNotaFiscal& i) {
    const Params p{{Q("ID"), i.ID},
                   {Q("CODIGO"), n.Codigo},
                   {Q("EMPRESA"), EmpresaSessao()},
                   {Q("NOTAFISCAL"), n.NotaFiscal},
                   {Q("MODELO"), n.Modelo},
                   {Q("SERIE"), n.Serie},
                   {Q("TIPONF"), n.TipoNF},
                   {Q("EMISSAO"), Data(n.Emissao)},
                   {Q("OPERACAO"), n.Operacao},
                   {Q("CLIENTE"), Codigo(n.Cliente)},
                   {Q("VENDEDOR"), Codigo(n.Vendedor)},
                   {Q("TABELA"), n.Tabela},
                   {Q("FORMAPAGTO"), Codigo(n.FormaPagto)},
                   {Q("TRANSPORTADORA"), Codigo(n.Transportadora)},
                   {Q("PRODUTO"), i.Produto},
                   {Q("IDPRODUTO"), Codigo(i.IDProduto)},
                   {Q("DESCRICAO"), i.Descricao},
                   {Q("NCM"), i.NCM},
                   {Q("CEST"), i.CEST},
                   {Q("CFOP"), Codigo(i.CFOP)},
                   {Q("UND"), i.Und},
                   {Q("QUANTIDADE"), QVariant::fromValue(i.Quantidade)},
                   {Q("VLR_UNIT"), QVariant::fromValue(i.ValorUnitario)},
                   {Q("DESCONTO"), QVariant::fromValue(i.Desconto)},
                   {Q("VLR_DESCONTO"), QVariant::fromValue(i.ValorDesconto)},
                   {Q("VLR_TOTAL"), QVariant::fromValue(i.ValorTotal)},
                   {Q("ICMS"), QVariant::fromValue(i.ICMS)},
                   {Q("VLR_ICMS"), QVariant::fromValue(i.ValorICMS)}};
    const QStringList colunas =
        Q("EMPRESA, NOTAFISCAL, MODELO, SERIE, TIPONF, EMISSAO, OPERACAO, CLIENTE, VENDEDOR, TABELA, "
          "FORMAPAGTO, TRANSPORTADORA, PRODUTO, IDPRODUTO, DESCRICAO, NCM, CEST, CFOP, UND, QUANTIDADE, "
          "VLR_UNIT, DESCONTO, VLR_DESCONTO, VLR_TOTAL, ICMS, VLR_ICMS")
            .split(Q(", "));
    if (i.ID <= 0) {
        i.ID =
            ConexaoSessao().QueryValue(Q("SELECT GEN_ID(GEN_VENDAS_ITENS_ID, 1) FROM RDB$DATABASE")).toInt();
        Params comID = p;
        comID.ParamByName(Q("ID")).SetValue(i.ID);
        ConexaoSessao().ExecSQL(Q("INSERT INTO VENDAS_ITENS (ID, CODIGO, %1) VALUES (:ID, :CODIGO, :%2)")
                                    .arg(colunas.join(Q(", ")), colunas.join(Q(", :"))),
                                comID);
        return;
    }
    QStringList sets;
    for (const QString& c : colunas)
        sets << c + Q("=:") + c;
    AlterarRegistro(ConexaoSessao(),
                    Q("UPDATE VENDAS_ITENS SET %1 WHERE ID=:ID AND CODIGO=:CODIGO").arg(sets.join(Q(", "))),
                    p, Q("o item %1 da venda"), i.ID);
}

} // namespace

bool ModoDesenvolvedorAtivo() {
#ifdef VELORA_DEVELOPER_MODE
    return GModoDesenvolvedor;
#else
    return false;
#endif
}

TCabecalhoNotaFiscal TNotaFiscal::Nova() {
    TCabecalhoNotaFiscal n;
    if (GParametros) {
        const TParametros& p = *GParametros;
        if (p.Venda.Cliente > 0) n.Cliente = p.Venda.Cliente;
        if (p.Venda.IDPagto > 0) n.FormaPagto = p.Venda.IDPagto;
        if (p.Venda.Vendedor > 0) n.Vendedor = p.Venda.Vendedor;
        n.Frete = QString::number(p.Frete.Padrao);
    }
    n.FreteEspecie = Q("CAIXA");
    n.Emissao = n.DataEntradaSaida = QDate::currentDate();
    n.Hora = QTime::currentTime();
    n.Operacao = Q("S");
    n.Cupom = n.Status = Q("N");
    // The issue screen's document kind is always "NFE".
    n.Modelo = GParametros ? GParametros->NFE.Modelo : Q("1");
    n.Serie = GParametros ? GParametros->NFE.Serie : Q("1");
    n.TipoNF = Q("NFE");
    n.NFeTransmitido = Q("NAO");
    return n;
}

bool TNotaFiscal::Carregar(int codigo, TCabecalhoNotaFiscal& n) {
    auto q = Abrir(Q("SELECT * FROM VENDAS WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"), codigo);
    if (q->IsEmpty()) return false;
    n = TCabecalhoNotaFiscal();
    n.Codigo = codigo;
    n.NotaFiscal = Inteiro(*q, "NOTAFISCAL");
    n.Cliente = Inteiro(*q, "CLIENTE");
    n.Vendedor = Inteiro(*q, "VENDEDOR");
    n.FormaPagto = Inteiro(*q, "FORMAPAGTO");
    n.Transportadora = Inteiro(*q, "TRANSPORTADORA");
    n.Tabela = Inteiro(*q, "TABELA");
    n.CFOP = Inteiro(*q, "CFOP");
    n.Pedido = Inteiro(*q, "PEDIDO");
    n.Conferencia = Inteiro(*q, "CONFERENCIA");
    n.Frete = Texto(*q, "FRETE");
    n.FreteQuantidade = Inteiro(*q, "FRETE_QUANTIDADE");
    n.FreteEspecie = Texto(*q, "FRETE_ESPECIE");
    n.FreteMarca = Texto(*q, "FRETE_MARCA");
    n.FreteNumero = Texto(*q, "FRETE_NUMERO");
    n.FretePBruto = Moeda(*q, "FRETE_PBRUTO");
    n.FretePLiquido = Moeda(*q, "FRETE_PLIQUIDO");
    n.Emissao = q->FieldByName(Q("EMISSAO")).AsDate();
    n.DataEntradaSaida = q->FieldByName(Q("DATA_ENTRADASAIDA")).AsDate();
    n.Hora = q->FieldByName(Q("HORA")).AsTime();
    n.Operacao = Texto(*q, "OPERACAO");
    n.Modelo = Texto(*q, "MODELO");
    n.Serie = Texto(*q, "SERIE");
    n.TipoNF = Texto(*q, "TIPONF");
    n.Cupom = Texto(*q, "CUPOM");
    n.Status = Texto(*q, "STATUS");
    n.NFeTransmitido = Texto(*q, "NFE_TRANSMITIDO");
    n.ChaveAcesso = Texto(*q, "NFE_CHAVEACESSO").trimmed();
    n.Obs1 = Texto(*q, "OBS1");
    n.Obs2 = Texto(*q, "OBS2");
    n.VlrFrete = Moeda(*q, "VLR_FRETE");
    n.VlrSeguro = Moeda(*q, "VLR_SEGURO");
    n.VlrDespesas = Moeda(*q, "VLR_DESPESAS_ASSESSORIAS");
    n.VlrDesconto = Moeda(*q, "VLR_DESCONTO");
    n.QtdeProdutos = Moeda(*q, "QTDE_PRODUTOS");
    n.ValorProdutos = Moeda(*q, "VALOR_PRODUTOS");
    n.ICMSValor = Moeda(*q, "ICMS_VALOR");
    n.ICMSBaseCalculo = Moeda(*q, "ICMS_BASECALCULO");
    n.TotalNF = Moeda(*q, "TOTAL_NF");
    n.STValor = Moeda(*q, "ICMS_BASECALCULO_SUBSTITUICAO_V");
    n.IPIValor = Moeda(*q, "IPI_VALOR");
    n.SimplesValor = Moeda(*q, "SIMPLESNACIONAL_VALOR");
    return true;
}

QVector<TItemNotaFiscal> TNotaFiscal::Itens(int codigo) {
    QVector<TItemNotaFiscal> itens;
    auto q = Abrir(Q("SELECT I.* FROM VENDAS_ITENS I JOIN VENDAS V ON V.CODIGO = I.CODIGO "
                     "WHERE V.EMPRESA=:EMPRESA AND I.CODIGO=:CODIGO ORDER BY I.ID"),
                   codigo);
    for (q->First(); !q->Eof(); q->Next()) {
        TItemNotaFiscal i;
        i.ID = Inteiro(*q, "ID");
        i.Produto = Texto(*q, "PRODUTO");
        i.IDProduto = Inteiro(*q, "IDPRODUTO");
        i.Descricao = Texto(*q, "DESCRICAO");
        i.NCM = Texto(*q, "NCM");
        i.CEST = Texto(*q, "CEST");
        i.Und = Texto(*q, "UND");
        i.CFOP = Inteiro(*q, "CFOP");
        i.Quantidade = Moeda(*q, "QUANTIDADE");
        i.ValorUnitario = Moeda(*q, "VLR_UNIT");
        i.Desconto = Moeda(*q, "DESCONTO");
        i.ValorDesconto = Moeda(*q, "VLR_DESCONTO");
        i.ValorTotal = Moeda(*q, "VLR_TOTAL");
        i.ICMS = Moeda(*q, "ICMS");
        i.ValorICMS = Moeda(*q, "VLR_ICMS");
        itens.append(i);
    }
    return itens;
}

bool TNotaFiscal::ValidarCabecalho(const TCabecalhoNotaFiscal& n) {
    if (n.CFOP <= 0) {
        MensagemAtencao(Q("Informe o campo CFOP"));
        return false;
    }
    if (n.Cliente <= 0) {
        MensagemAtencao(Q("Informe o campo Cliente"));
        return false;
    }
    return true;
}

TSomaItens TNotaFiscal::SomarItens(int codigo) {
    TSomaItens s;
    // In the invoice's order: the last item takes what the sharing of the charges left.
    auto q =
        Abrir(Q("SELECT IDPRODUTO, QUANTIDADE, VLR_UNIT, VLR_DESCONTO, VLR_TOTAL, ICMS FROM VENDAS_ITENS "
                "WHERE CODIGO=:CODIGO ORDER BY ID"),
              codigo);
    // A product on several lines is read once, by the code the item keeps.
    QHash<int, std::optional<TRegistroProduto>> produtos;
    for (q->First(); !q->Eof(); q->Next()) {
        s.Quantidade += Moeda(*q, "QUANTIDADE");
        s.Descontos += Moeda(*q, "VLR_DESCONTO");
        s.Totais += Moeda(*q, "VLR_TOTAL");
        const int id = Inteiro(*q, "IDPRODUTO");
        auto produto = produtos.constFind(id);
        if (produto == produtos.cend())
            produto = produtos.insert(id, LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), id));
        s.ICMS.append(TICMSVenda::Item(
            Moeda(*q, "QUANTIDADE"), Moeda(*q, "VLR_UNIT"), Moeda(*q, "VLR_DESCONTO"), Moeda(*q, "ICMS"),
            *produto ? (*produto)->IDCSTICMS : QString(), *produto ? (*produto)->IDCSOSNICMS : QString()));
    }
    return s;
}

void TNotaFiscal::CalcularTotais(TCabecalhoNotaFiscal& n, const TSomaItens& s) {
    // The invoice states each charge to the cent: the sale bills the same.
    n.VlrFrete = R(n.VlrFrete, 2);
    n.VlrSeguro = R(n.VlrSeguro, 2);
    n.VlrDespesas = R(n.VlrDespesas, 2);
    n.VlrDesconto = s.Descontos;
    n.QtdeProdutos = s.Quantidade;
    n.ValorProdutos = s.Totais;
    const TICMSVendaItens icms = TICMSVenda::Calcular(RegimeEmpresa(), ModeloNota(n),
                                                      !s.ICMS.isEmpty() && ClienteContribuinte(n.Cliente),
                                                      s.ICMS, n.VlrFrete, n.VlrSeguro, n.VlrDespesas);
    n.ICMSValor = icms.Valor;
    n.ICMSBaseCalculo = icms.Base;
    n.TotalNF = n.STValor + n.ValorProdutos + n.VlrFrete + n.VlrSeguro + n.IPIValor + n.VlrDespesas;
}

bool TNotaFiscal::Gravar(TCabecalhoNotaFiscal& n) {
    if (!ValidarCabecalho(n)) return false;
    if (n.CFOP <= 0) n.CFOP = std::max(CFOPVendaCliente(n.Cliente), 0);
    if (n.Codigo <= 0) {
        Transaction t(ConexaoSessao());
        CalcularTotais(n, TSomaItens());
        EscreverCabecalho(n);
        t.Commit();
        return true;
    }
    TVendaGravada gravada;
    if (!NaVendaGravada(n.Codigo, JulgarAlteracao, [&](const TVendaGravada& g) {
            CalcularTotais(n, SomarItens(n.Codigo));
            EscreverCabecalho(n);
            gravada = g;
        }))
        return false;
    CopiarEstado(gravada, n);
    return true;
}

void TNotaFiscal::GravarTotais(TCabecalhoNotaFiscal& n) {
    Transaction t(ConexaoSessao());
    CalcularTotais(n, SomarItens(n.Codigo));
    EscreverCabecalho(n);
    t.Commit();
}

Currency TNotaFiscal::ValorBruto(const TItemNotaFiscal& i) {
    return TICMSVenda::ValorBruto(i.Quantidade, i.ValorUnitario);
}

// The unit price keeps its four decimals: the gross value is quantity x price rounded once to cents (the
// invoice's vProd). The discount is taken per unit in cents, then for the quantity, and the item's total
// is the gross value less it, so the sale, its instalments and the invoice add up the same cents.
void TNotaFiscal::CalcularItem(TItemNotaFiscal& i) {
    if (i.Quantidade <= Currency()) i.Quantidade = Currency::FromInt64(1);
    const Currency descontoUnitario = R(R(i.ValorUnitario, 4) * R(i.Desconto, 2) / 100, 2);
    i.ValorDesconto = R(descontoUnitario * R(i.Quantidade, 4), 2);
    i.ValorTotal = ValorBruto(i) - i.ValorDesconto;
}

void TNotaFiscal::CalcularICMSItem(TItemNotaFiscal& i, int modelo, bool contribuinte) {
    const Currency q = R(i.Quantidade, 4);
    const Currency descontoUnitario = R(i.ValorDesconto / q, 4);
    const Currency liquido = R(R(i.ValorUnitario, 4) - descontoUnitario, 4);
    const Currency icmsUnitario = R(liquido * R(i.ICMS, 4) / 100, 4);
    i.ValorICMS = R(q * icmsUnitario, 3);
    // The invoice states ICMS only for the items whose code carries it: the sale says the same. The product
    // is found as the invoice finds it, by the item's product code.
    const std::optional<TRegistroProduto> produto =
        LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), i.IDProduto);
    if (!TICMSVenda::ComICMS(RegimeEmpresa(), modelo, contribuinte, produto ? produto->IDCSTICMS : QString(),
                             produto ? produto->IDCSOSNICMS : QString()))
        i.ValorICMS = Currency();
}

void TNotaFiscal::CarregarDadosProduto(TItemNotaFiscal& i, bool clienteMesmaUF,
                                       const QString& unidadePadrao) {
    if (i.Produto.isEmpty() || i.Produto == Q("0")) return;
    if (i.IDProduto < 1) i.IDProduto = CodigoProdutoReferencia(i.Produto);
    // The item's own product completes it (one of several with that reference, picked in the search).
    const TRegistroProduto p =
        LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), i.IDProduto).value_or(TRegistroProduto{});
    if (i.Descricao.isEmpty()) i.Descricao = p.Descricao;
    if (i.NCM.isEmpty()) i.NCM = p.IDNCM;
    if (i.CEST.isEmpty()) i.CEST = p.IDCEST;
    if (i.ICMS.IsZero()) i.ICMS = p.ICMS;
    if (i.Und.isEmpty()) i.Und = p.Unidade.isEmpty() ? unidadePadrao : p.Unidade;
    if (i.Quantidade <= Currency()) i.Quantidade = Currency::FromInt64(1);
    if (i.CFOP < 1) i.CFOP = CFOPProduto(i.IDProduto, clienteMesmaUF);
    if (i.ValorUnitario <= Currency()) i.ValorUnitario = p.PrcVenda;
}

QString TNotaFiscal::RecusaCST(const TCabecalhoNotaFiscal& n, const QString& produto, int idProduto) {
    // The item's product, or the one its text names: by reference in any case, or by code.
    const std::optional<TRegistroProduto> p = ProdutoDigitado(produto, idProduto);
    if (!p) return {};
    const std::optional<TRegistroCliente> c = LerCliente(ConexaoSessao(), n.Cliente);
    const bool contribuinte = !c || TICMSVenda::Contribuinte(c->Classificacao, c->ContribuinteICMS);
    const QString cst = TICMSVenda::CSTRecusado(RegimeEmpresa(), ModeloNota(n), contribuinte, p->IDCSTICMS);
    const QString csosn =
        TICMSVenda::CSOSNRecusado(RegimeEmpresa(), c && ClienteNaoContribuinte(*c), p->IDCSOSNICMS);
    if (cst.isEmpty() && csosn.isEmpty()) return {};
    const QString recusa =
        cst.isEmpty()
            ? Q("O produto %1 - %2 tem o CSOSN %3 do ICMS, que não pode ir na NF-e do cliente %4 - %5, "
                "que não é contribuinte do ICMS (a SEFAZ recusa: 600 - CSOSN incompatível na operação com "
                "Não Contribuinte).\r\n\r\nAltere o CSOSN no cadastro do produto ou escolha outro produto.")
            : Q("O produto %1 - %2 tem o CST %3 do ICMS, que não pode ir na NF-e do cliente %4 - %5, "
                "que não é contribuinte do ICMS.\r\n\r\nAltere o CST no cadastro do produto ou escolha "
                "outro produto.");
    return recusa.arg(ChaveProdutoItem(*p), p->Descricao, cst.isEmpty() ? csosn : cst)
        .arg(n.Cliente)
        .arg(c ? c->Nome.trimmed() : QString());
}

QString TNotaFiscal::RecusaCSTItens(const TCabecalhoNotaFiscal& n) {
    for (const TItemNotaFiscal& i : Itens(n.Codigo))
        if (const QString recusa = RecusaCST(n, i.Produto, i.IDProduto); !recusa.isEmpty()) return recusa;
    return {};
}

QString TNotaFiscal::RecusaOperacao(const TCabecalhoNotaFiscal& n) {
    const std::optional<TRegistroCliente> c = LerCliente(ConexaoSessao(), n.Cliente);
    if (!c) return {};
    const bool interna = OperacaoInternaNota(n, c);
    const QVector<TItemNotaFiscal> itens = Itens(n.Codigo);
    if (!interna && ClienteNaoContribuinte(*c) && ICMSUFDestExigidoNota(n, itens))
        return Q("A NF-e do cliente %1 - %2, de outro estado (%3) e não contribuinte do ICMS, é uma venda "
                 "interestadual a consumidor final (CFOP %4): fora do Simples Nacional, ela exige o ICMS "
                 "da UF de destino (grupo ICMSUFDest, a partilha do DIFAL), que o sistema não calcula, e a "
                 "SEFAZ a recusaria.\r\n\r\n"
                 "Se a venda foi feita no estabelecimento, informe na nota um CFOP de operação "
                 "interna (5.xxx) e nos itens também.")
            .arg(n.Cliente)
            .arg(c->Nome.trimmed(), c->UF.trimmed())
            .arg(n.CFOP);
    const QString operacao = interna ? Q("interna") : Q("interestadual");
    for (const TItemNotaFiscal& i : itens)
        if (interna ? CFOPInterestadual(i.CFOP) : CFOPInterno(i.CFOP))
            return Q("O item %1 - %2 tem o CFOP %3, de operação %4, e a NF-e do cliente %5 - %6 é "
                     "uma operação %7 (CFOP %8): a SEFAZ a recusaria.\r\n\r\nAltere o CFOP do item "
                     "para um de operação %7.")
                .arg(i.Produto, i.Descricao)
                .arg(i.CFOP)
                .arg(interna ? Q("interestadual") : Q("interna"))
                .arg(n.Cliente)
                .arg(c->Nome.trimmed(), operacao)
                .arg(n.CFOP);
    return {};
}

bool TNotaFiscal::GravarItem(TCabecalhoNotaFiscal& n, TItemNotaFiscal& i) {
    if (!ItensAbertos(n.Codigo)) return false;
    // The product picked or named on screen, by reference or by code, is the one the row keeps.
    const auto produto = ProdutoDigitado(i.Produto, i.IDProduto);
    if (!produto) {
        MensagemInformacao(Q("Produto informado \"%1\" não existe").arg(i.Produto));
        return false;
    }
    if (const QString recusa = RecusaCST(n, i.Produto, produto->Codigo); !recusa.isEmpty()) {
        MensagemAlerta(recusa);
        return false;
    }
    i.Produto = ChaveProdutoItem(*produto);
    i.IDProduto = produto->Codigo;
    // The product's own unit first; "UN" only for a product without one.
    CarregarDadosProduto(i, OperacaoInternaNota(n), Q("UN"));
    CalcularItem(i);
    CalcularICMSItem(i, ModeloNota(n), ClienteContribuinte(n.Cliente));
    // Judged again under the row's lock; the header's totals go on the header as the row holds it.
    const int id = i.ID;
    TCabecalhoNotaFiscal gravado;
    if (!NaVendaGravada(n.Codigo, JulgarAlteracao, [&](const TVendaGravada&) {
            i.ID = id;
            gravado = {};
            Carregar(n.Codigo, gravado);
            GravarItemNoBanco(gravado, i);
            CalcularTotais(gravado, SomarItens(gravado.Codigo));
            EscreverCabecalho(gravado);
        }))
        return false;
    n = gravado;
    return true;
}

bool TNotaFiscal::AlterarItem(TCabecalhoNotaFiscal& n, int item, const QString& campo, const QString& texto) {
    const QVector<TItemNotaFiscal> itens = Itens(n.Codigo);
    const auto atual =
        std::find_if(itens.begin(), itens.end(), [item](const TItemNotaFiscal& x) { return x.ID == item; });
    if (atual == itens.end()) return false;
    TItemNotaFiscal i = *atual;
    const QString t = texto.trimmed();
    if (campo == Q("PRODUTO")) {
        if (t.isEmpty()) return false;
        // Another product completes the item again; the text goes as typed, to be found as stored.
        if (const auto p = ProdutoDigitado(t); !p || p->Codigo != i.IDProduto) {
            TItemNotaFiscal novo;
            novo.ID = i.ID;
            novo.Produto = t;
            novo.Quantidade = i.Quantidade;
            novo.Desconto = i.Desconto;
            i = novo;
        }
    } else if (campo == Q("DESCRICAO")) {
        i.Descricao = t;
    } else if (campo == Q("NCM")) {
        i.NCM = t;
    } else if (campo == Q("CEST")) {
        i.CEST = t;
    } else if (campo == Q("UND")) {
        i.Und = t.toUpper();
    } else if (campo == Q("CFOP")) {
        i.CFOP = int(NumeroDigitado(t).Trunc());
    } else if (campo == Q("QUANTIDADE")) {
        i.Quantidade = NumeroDigitado(t);
    } else if (campo == Q("VLR_UNIT")) {
        i.ValorUnitario = NumeroDigitado(t);
    } else if (campo == Q("DESCONTO")) {
        i.Desconto = NumeroDigitado(t);
    } else if (campo == Q("ICMS")) {
        i.ICMS = NumeroDigitado(QString(t).remove(QLatin1Char('%')));
    } else {
        return false;
    }
    return GravarItem(n, i);
}

bool TNotaFiscal::Encerrada(const QString& operacao, const QString& transmitido) {
    const QString o = operacao.trimmed().toUpper();
    return Dizer(o == Q("C")                              ? TRecusa::Cancelada
                 : o == Q("I")                            ? TRecusa::Inutilizada
                 : transmitido.trimmed() == Q("DENEGADA") ? TRecusa::Denegada
                                                          : TRecusa::Nenhuma,
                 0);
}

TVendaGravada TNotaFiscal::LerGravada(int codigo, bool bloquear) {
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT COALESCE(NOTAFISCAL, 0), STATUS, OPERACAO, NFE_TRANSMITIDO, IIF(") +
            CondicaoSemEnvioEmOutroPosto() +
            Q(", 0, 1), COALESCE(NFE_SEM_RESPOSTA, ''), COALESCE(NFE_SITUACAOCODIGO, 0), NFE_SITUACAOSEFAZ "
              "FROM VENDAS WHERE CODIGO=:CODIGO AND EMPRESA=:EMPRESA") +
            (bloquear ? Q(" WITH LOCK") : QString()),
        {{Q("CODIGO"), codigo}, {Q("EMPRESA"), EmpresaSessao()}});
    TVendaGravada g;
    if (r.Linhas.empty()) return g;
    const auto& l = r.Linhas[0];
    g.Existe = true;
    g.NotaFiscal = l[0].toInt();
    g.Status = OuPadrao(l[1].toString(), "N");
    g.Operacao = OuPadrao(l[2].toString(), "S");
    g.Transmitido = OuPadrao(l[3].toString(), "NAO");
    g.OutroPosto = l[4].toInt() == 1;
    g.SemResposta = l[5].toString().trimmed() == Q("S");
    const int situacao = l[6].toInt();
    const QString motivo = l[7].toString().trimmed();
    g.Situacao = situacao > 0 ? Q("%1 - %2").arg(situacao).arg(motivo) : motivo;
    g.Recusada = g.Transmitido == Q("NAO") && !g.Situacao.isEmpty();
    return g;
}

bool TNotaFiscal::Desatualizada(const TCabecalhoNotaFiscal& n) {
    if (n.Codigo <= 0) return false;
    const TVendaGravada g = LerGravada(n.Codigo);
    return !g.Existe || g.NotaFiscal != n.NotaFiscal || g.Status != OuPadrao(n.Status, "N") ||
           g.Operacao != OuPadrao(n.Operacao, "S") || g.Transmitido != OuPadrao(n.NFeTransmitido, "NAO");
}

QString TNotaFiscal::TextoDesatualizada(int codigo) {
    return Q("A venda %1 foi alterada em outro computador ou em outra tela depois de aberta aqui (numerada, "
             "concluída, enviada, cancelada ou inutilizada). O que foi digitado não foi gravado; a venda é "
             "mostrada agora como está gravada.")
        .arg(codigo);
}

bool TNotaFiscal::RetidaSemResposta(int codigo) {
    // A seat still connected sending it (or recording an event of it) decides what its invoice says: nothing
    // of the sale changes meanwhile, and that send's own refusal is the one told.
    const TVendaGravada g = LerGravada(codigo);
    return Dizer(g.OutroPosto    ? TRecusa::OutroPosto
                 : g.SemResposta ? TRecusa::SemResposta
                                 : TRecusa::Nenhuma,
                 codigo);
}

bool TNotaFiscal::PodeAlterar(const TCabecalhoNotaFiscal& n) {
    if (n.Codigo <= 0) return !Encerrada(n.Operacao);
    const TVendaGravada g = LerGravada(n.Codigo);
    if (!Reabrivel(g)) return !Dizer(Julgar(g, false), n.Codigo);
    // Concluded and refused, its NF-e neither issued nor awaited: reopened to be corrected and sent again.
    if (!MensagemConfirmacao(
            Q("A NF-e desta venda foi rejeitada: %1\r\n\r\nDeseja reabrir a venda para "
              "corrigi-la e enviá-la de novo? O estoque baixado volta; as parcelas ficam como "
              "estão (refaça-as em \"Faturas\" - F7 se o total mudar).")
                .arg(g.Situacao)))
        return false;
    // Judged again under the lock: one no longer to be reopened is judged as "Alterar" judges any other.
    return NaVendaGravada(
        n.Codigo,
        [](const TVendaGravada& agora) {
            return Reabrivel(agora) ? TRecusa::Nenhuma : JulgarAlteracao(agora);
        },
        [&](const TVendaGravada& agora) {
            if (Reabrivel(agora)) ProcessarVenda(n.Codigo, "ABRIR");
        });
}

bool TNotaFiscal::ItensAbertos(int codigo) {
    // The row as it is now: another seat may have concluded, sent or cancelled it since it was shown.
    return !Dizer(Julgar(LerGravada(codigo), false), codigo);
}

bool TNotaFiscal::Excluir(const TCabecalhoNotaFiscal& n) {
    // Refused before the question by the row as it is now, and judged again under its lock once answered.
    if (Dizer(Julgar(LerGravada(n.Codigo), true), n.Codigo)) return false;
    // An instalment paid, or printed or handed to a bank, keeps the sale: named before the question.
    if (const QString parcelas = TGeracaoParcelas::RecusaExclusaoVenda(n.Codigo); !parcelas.isEmpty()) {
        MensagemAlerta(parcelas);
        return false;
    }
    if (!MensagemConfirmacao(Q("Tem certeza que deseja excluir este registro?"))) return false;
    try {
        return NaVendaGravada(
            n.Codigo, [](const TVendaGravada& g) { return Julgar(g, true); },
            [&](const TVendaGravada&) {
                // The database deletes a sale invoiced or sent only for a transaction that says it is the
                // developer's.
                if (ModoDesenvolvedorAtivo())
                    ConexaoSessao().QueryValue(Q("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', "
                                                 "'MODO_DESENVOLVEDOR', 'S') FROM RDB$DATABASE"));
                ProcessarVenda(n.Codigo, "EXCLUIR");
            });
    } catch (const EDatabaseError& e) {
        // The database refuses while another seat sends the sale's NF-e (told as a second send is told), and
        // while a batch of it has no recorded answer.
        for (const QString& recusaBanco : {TextoEnvioEmOutroPosto(), TextoEnvioSemResposta()})
            if (e.Mensagem().contains(recusaBanco)) {
                MensagemAlerta(recusaBanco);
                return false;
            }
        // An instalment paid or printed by another seat after the question.
        if (const QString parcelas = TGeracaoParcelas::RecusaExclusaoVenda(n.Codigo);
            !parcelas.isEmpty() && e.Recusa() == parcelas) {
            MensagemAlerta(parcelas);
            return false;
        }
        throw;
    }
}

QString TNotaFiscal::VendaDoPedido(int pedido) {
    // A cancelled sale (or one whose number was voided, or whose NF-e was denied) lets its order go; any
    // other keeps it.
    const ResultSet r = ConexaoSessao().Query(
        Q("SELECT FIRST 1 CODIGO, COALESCE(NOTAFISCAL, 0) FROM VENDAS WHERE EMPRESA=:EMPRESA AND "
          "PEDIDO=:PEDIDO AND COALESCE(STATUS, 'N') <> 'C' AND COALESCE(OPERACAO, 'S') NOT IN ('C', 'I') "
          "AND COALESCE(NFE_TRANSMITIDO, 'NAO') <> 'DENEGADA' ORDER BY CODIGO"),
        {{Q("EMPRESA"), EmpresaSessao()}, {Q("PEDIDO"), pedido}});
    if (r.Linhas.empty()) return {};
    const int nota = r.Linhas[0][1].toInt();
    return Q("venda %1").arg(r.Linhas[0][0].toInt()) +
           (nota > 0 ? Q(" (Nota Fiscal %1)").arg(nota) : QString());
}

int TNotaFiscal::ImportarPedido(int pedido) {
    // The order is held until its sale is written, and read and asked for its sale under that hold: another
    // seat importing it at the same moment waits, then finds it in this sale. One that committed while this
    // seat waited is a conflict, tried again in a new transaction.
    std::optional<Transaction> t;
    RepetirEmConflito([&] {
        t.reset();
        t.emplace(ConexaoSessao());
        ConexaoSessao().Query(Q("SELECT 1 FROM PEDIDOS WHERE CODIGO=:PEDIDO AND EMPRESA=:EMPRESA WITH LOCK"),
                              {{Q("PEDIDO"), pedido}, {Q("EMPRESA"), EmpresaSessao()}});
    });
    auto cab = Abrir(Q("SELECT * FROM VIEW_PEDIDOSVENDAS WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO"), pedido);
    if (cab->IsEmpty()) return 0;
    const int cliente = Inteiro(*cab, "CLIENTE");
    if (ClienteBloqueado(cliente)) {
        t.reset();
        AvisoSistema(Q("Venda não autorizada!\r\nO cliente que você selecionou está com crédito bloqueado"));
        return 0;
    }
    if (const QString venda = VendaDoPedido(pedido); !venda.isEmpty()) {
        t.reset();
        MensagemAlerta(Q("O pedido %1 já está na %2. Cancele ou exclua essa venda para faturar o pedido "
                         "novamente.")
                           .arg(pedido)
                           .arg(venda));
        return 0;
    }
    TCabecalhoNotaFiscal n = Nova();
    n.Pedido = pedido;
    n.Conferencia = 0;
    n.Cliente = cliente;
    n.CFOP = std::max(CFOPVendaCliente(cliente), 0);
    n.Vendedor = Inteiro(*cab, "VENDEDOR");
    n.FormaPagto = Inteiro(*cab, "FORMA_PAGTO");
    n.Transportadora = Inteiro(*cab, "TRANSPORTADORA");
    n.FreteQuantidade = 0;
    n.FreteEspecie.clear();
    n.FreteMarca.clear();
    n.Obs1 = Q(".");

    // Told once the sale is written: a box left open would hold the order from the other seats.
    std::vector<std::function<void()>> avisos;
    EscreverCabecalho(n);
    auto itens = Abrir(
        Q("SELECT * FROM VIEW_PEDIDOSITENS WHERE EMPRESA=:EMPRESA AND CODIGO=:CODIGO ORDER BY ID"), pedido);
    const bool mesmaUF = OperacaoInternaNota(n);
    const bool contribuinte = ClienteContribuinte(n.Cliente);
    for (itens->First(); !itens->Eof(); itens->Next()) {
        TItemNotaFiscal i;
        i.Produto = Texto(*itens, "REFERENCIA");
        i.Descricao = Texto(*itens, "DESCRICAO");
        i.Quantidade = Moeda(*itens, "QUANTIDADE");
        i.ValorUnitario = R(Moeda(*itens, "VALOR_UNIT"), 4);
        i.Desconto = Moeda(*itens, "DESCONTO");
        // The product the order item was picked as, one of several of its reference; an item saved before
        // orders kept it is the one its reference names.
        const int idProduto = Inteiro(*itens, "IDPRODUTO");
        std::optional<TRegistroProduto> produto =
            idProduto > 0 ? LerProdutoCodigo(ConexaoSessao(), EmpresaSessao(), idProduto) : std::nullopt;
        if (!produto) produto = LerProduto(ConexaoSessao(), EmpresaSessao(), i.Produto);
        if (!produto || produto->Descricao.isEmpty()) {
            avisos.push_back([texto = Q("Produto informado \"%1\" não existe").arg(i.Produto)] {
                MensagemInformacao(texto);
            });
            continue;
        }
        i.IDProduto = produto->Codigo;
        i.NCM = produto->IDNCM;
        if (const QString recusa = RecusaCST(n, i.Produto, i.IDProduto); !recusa.isEmpty()) {
            avisos.push_back([recusa] { MensagemAlerta(recusa); });
            continue;
        }
        CarregarDadosProduto(i, mesmaUF);
        CalcularItem(i);
        // The order's own discount, so that the invoice comes to the order's total.
        i.ValorDesconto = Moeda(*itens, "VLR_DESCONTO");
        i.ValorTotal = ValorBruto(i) - i.ValorDesconto;
        CalcularICMSItem(i, ModeloNota(n), contribuinte);
        GravarItemNoBanco(n, i);
    }
    CalcularTotais(n, SomarItens(n.Codigo));
    n.Obs1 = DetalheCFOP(n.CFOP).replace(Q("%VSIMPLES%"), Formatos::Decimais(n.SimplesValor, 2)).toUpper();
    EscreverCabecalho(n);
    t->Commit();
    for (const auto& aviso : avisos)
        aviso();
    return n.Codigo;
}
