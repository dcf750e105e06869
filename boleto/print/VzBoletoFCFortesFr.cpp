/*
 * Builds the report layouts that draw a boleto, one pass of the detail bands per title. The
 * constructor assembles the standard A4 layout: two delivery-receipt variants, the payer receipt
 * and the compensation slip. Relatorio returns that layout or builds one of the others on first
 * use, and every layout shares PrepararRelatorio. Its data source, Registro, steps FIndice through
 * the list, or yields a single record when an individual index is set. Before a band prints, the
 * functor from PrepararBanda refreshes FValores for the current title, the bar code if the band
 * has one, and the logos; the band's elements then read FValores through lambdas at draw time.
 */
#include "VzBoletoFCFortesFr.h"

#include "DesenhoBoleto.h"
#include "FormatosBoleto.h"
#include "VzBoletoFCFortes.h"
#include "boleto/VzBoleto.h"
#include "platform/core/Excecoes.h"

#include <QFileInfo>
#include <QRegularExpression>

using namespace DesenhoBoleto;

namespace {

constexpr double Largura = 203.2;   // band width
constexpr double Divisa = 150;      // left area | right column
constexpr double AlturaCabeca = 12; // logo, bank code and the head text

} // namespace

TVzBoletoFCFortesFr::TVzBoletoFCFortesFr(TVzBoletoFCFortes& boletoFC) : FBoletoFC(boletoFC) {
    // Only the standard layout is built eagerly; the other layouts wait for Relatorio.
    MontarLayoutBoleto();
}

TVzTitulo& TVzBoletoFCFortesFr::Titulo() const {
    // A non-negative individual index overrides FIndice, so every record then reads the same
    // title.
    const int indice =
        FBoletoFC.IndiceImprimirIndividual() < 0 ? FIndice : FBoletoFC.IndiceImprimirIndividual();
    return FBoletoFC.VzBoleto()->ListadeBoletos()[indice];
}

bool TVzBoletoFCFortesFr::Registro(int numero) {
    // Record numbers start at 1: record 1 sets FIndice to 0. Returning false ends the data, so an
    // empty list produces no record. With an individual index, only record 1 exists.
    FIndice = numero - 1;
    if (FBoletoFC.IndiceImprimirIndividual() >= 0) return numero <= 1;
    return numero <= FBoletoFC.VzBoleto()->ListadeBoletos().Count();
}

TRelatorio& TVzBoletoFCFortesFr::Relatorio(TVzBolLayOut layout) {
    using TMontar = void (TVzBoletoFCFortesFr::*)(TRelatorio&);
    // Each alternative layout is created once per form and kept in its unique_ptr. The shared data
    // source is attached before the layout's own bands are added.
    const auto montado = [this](std::unique_ptr<TRelatorio>& r, TMontar montar) -> TRelatorio& {
        if (!r) {
            r = std::make_unique<TRelatorio>();
            PrepararRelatorio(*r);
            (this->*montar)(*r);
        }
        return *r;
    };
    switch (layout) {
    case TVzBolLayOut::lCarne:
        return montado(FBoletoCarne, &TVzBoletoFCFortesFr::MontarCarne);
    case TVzBolLayOut::lReciboTopo:
        return montado(FBoletoReciboTopo, &TVzBoletoFCFortesFr::MontarReciboTopo);
    case TVzBolLayOut::lFaturaDetal:
        return montado(FLayoutFaturaDetal, &TVzBoletoFCFortesFr::MontarFaturaDetal);
    case TVzBolLayOut::lTermica80mm:
        return montado(FLayoutTermica, &TVzBoletoFCFortesFr::MontarTermica);
    default:
        // Only the standard layout toggles the receipts: each variant is shown for its own layout
        // value, and any other value hides both.
        FComprovanteEntrega->Visivel = layout == TVzBolLayOut::lPadraoEntrega;
        FComprovanteEntrega2->Visivel = layout == TVzBolLayOut::lPadraoEntrega2;
        return FLayoutBoleto;
    }
}

void TVzBoletoFCFortesFr::PrepararRelatorio(TRelatorio& r) {
    r.ImprimirSeVazio = false;
    r.Dados = TFonteDados([this](int numero) { return Registro(numero); });
    // Resets the position before each print, so a reused report starts again at the first title.
    r.AntesImprimir = [this](TRelatorio&) { FIndice = 0; };
}

std::function<bool(TBanda&)> TVzBoletoFCFortesFr::PrepararBanda(bool barras) {
    return [this, barras](TBanda& b) {
        // The bar code is read only for bands that draw it: the slip and the second delivery
        // receipt, which shows the digitable line.
        LerValores();
        if (barras) LerCodigoBarras();
        FBoletoFC.CarregaLogo(FLogo, FBoletoFC.VzBoleto()->Banco().Numero());
        // The company logo: the title's picture file when it exists, otherwise none.
        FLogoEmpresa = QImage();
        Titulo().CarregaLogoEmp(FLogoEmpresa);
        // The bank name is drawn only when no logo picture is available.
        const QString nomeBanco = FLogo.isNull() ? FBoletoFC.VzBoleto()->Banco().Nome() : QString();
        for (TElemento& e : b.Elementos) {
            if (e.Nome == ElementoLogo) e.Figura = FLogo;
            if (e.Nome == ElementoNomeBanco) e.Texto = nomeBanco;
            if (e.Nome == QLatin1String("logoEmpresa")) e.Figura = FLogoEmpresa;
        }
        return true;
    };
}

std::function<QString()> TVzBoletoFCFortesFr::Valor(TCampo campo) {
    // The member is read when the element draws, so it shows whatever LerValores last stored.
    return [this, campo] { return FValores.*campo; };
}

QString TVzBoletoFCFortesFr::Instrucoes() {
    const TVzTitulo& titulo = Titulo();
    // Starts from the title's own message and passes it, with the title, to
    // AdicionarMensagensPadroes before joining the lines with line breaks.
    FMensagemPadrao = titulo.Mensagem();
    FBoletoFC.VzBoleto()->AdicionarMensagensPadroes(titulo, FMensagemPadrao);
    return FMensagemPadrao.join(QLatin1Char('\n'));
}

void TVzBoletoFCFortesFr::LerValores() {
    const TVzTitulo& t = Titulo();
    TVzBoleto& boleto = *FBoletoFC.VzBoleto();
    TVzBanco& banco = boleto.Banco();
    const TVzSacado& s = t.Sacado();
    TValores& v = FValores;
    v.CodigoBanco = FormatosBoleto::CodigoBanco(banco.Numero(), banco.Digito());
    v.LocalPagamento = t.LocalPagamento();
    v.Vencimento = FormatosBoleto::Vencimento(t);
    v.VencimentoSempre = FormatosBoleto::Data(t.Vencimento());
    v.ValorSempre = FormatosBoleto::Dinheiro(t.ValorDocumento());
    v.Beneficiario = FormatosBoleto::LinhaBeneficiario(boleto.Cedente());
    v.EnderecoBeneficiario = FormatosBoleto::EnderecoBeneficiario(boleto.Cedente());
    v.EnderecoBeneficiarioEntrega = FormatosBoleto::EnderecoBeneficiarioEntrega(boleto.Cedente());
    v.CodigoCedente = banco.MontarCampoCodigoCedente(t);
    v.DataDocumento = FormatosBoleto::Data(t.DataDocumento());
    v.NumeroDocumento = t.NumeroDocumento();
    v.EspecieDoc = t.EspecieDoc();
    v.Aceite = FormatosBoleto::Aceite(t);
    v.DataProcessamento = FormatosBoleto::DataProcessamento(t, boleto.Hoje());
    v.NossoNumero = banco.MontarCampoNossoNumero(t);
    v.Carteira = banco.MontarCampoCarteira(t);
    v.EspecieMoeda = FormatosBoleto::EspecieMoeda(t);
    v.ValorDocumento = FormatosBoleto::ValorDocumento(t);
    v.Instrucoes = Instrucoes();
    v.Pagador = s.NomeSacado;
    v.PagadorEntrega = FormatosBoleto::LinhaPagadorEntrega(s);
    v.EnderecoPagador = FormatosBoleto::EnderecoPagador(s);
    v.CNPJCPF = s.CNPJCPF;
    v.Avalista = FormatosBoleto::LinhaAvalista(s.SacadoAvalista);
    v.EnderecoAvalista = FormatosBoleto::EnderecoAvalista(s.SacadoAvalista);
    v.Orientacoes = banco.OrientacoesBanco().join(QLatin1Char('\n'));
    // Called last, so it runs after every field above has been filled for this title.
    LerValoresOutrosLayouts();
}

void TVzBoletoFCFortesFr::LerCodigoBarras() {
    const TVzTitulo& t = Titulo();
    TVzBanco& banco = FBoletoFC.VzBoleto()->Banco();
    const QString codigo = banco.MontarCodigoBarras(t);
    // A code the paying bank cannot read must not leave here as a blank or a shortened symbol.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{44}$"));
    // Exactly 44 digits are required; a 43-digit code or one with a letter throws with the
    // document number and the code. The expression is compiled once, on first use.
    if (!digitos.match(codigo).hasMatch())
        throw EVeloraErro(QStringLiteral("Código de barras inválido para o título %1: \"%2\"")
                              .arg(t.NumeroDocumento(), codigo));
    FValores.CodigoBarras = codigo;
    // The digitable line is derived only from a code that passed the check.
    FValores.LinhaDigitavel = banco.MontarLinhaDigitavel(codigo, t);
}

void TVzBoletoFCFortesFr::MontarCabeca(TBanda& b) {
    // The head row: logo from 0 to 47 mm, bank code from 47 to 72, and free text from 73 onward.
    LogoBanco(b, {0, 0.5, 47, 11});
    Linha(b, 47, 2, 47, AlturaCabeca);
    b.Adicionar(TElemento::Campo(
        {47, 1, 25, 11}, [this] { return FValores.CodigoBanco; }, Fonte(30, true), Qt::AlignCenter));
    Linha(b, 72, 2, 72, AlturaCabeca);
}

void TVzBoletoFCFortesFr::MontarComprovanteEntrega(TBanda& b) {
    const auto valor = [this](TCampo campo) { return Valor(campo); };
    const QFont f9 = Fonte(9), f9n = Fonte(9, true);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    MontarCabeca(b);
    b.Adicionar(TElemento::Rotulo({73, 2, 129, 10}, QStringLiteral("Comprovante de Entrega"), Fonte(16),
                                  Qt::AlignRight | Qt::AlignBottom));
    double y = AlturaCabeca;
    Caixa(b, {0, y, 110, 7}, QStringLiteral("Beneficiário"), valor(&TValores::Beneficiario), f9);
    Caixa(b, {110, y, 40, 7}, QStringLiteral("Agencia / Codigo Beneficiário"),
          valor(&TValores::CodigoCedente), f9, direita);
    // The reasons box spans the right column from 150 to 203.2 and is 30 tall, covering the three
    // 7 mm rows and the 9 mm signature row: 12 to 42.
    MontarMotivosNaoEntrega(b, {Divisa, y, Largura - Divisa, 30}, 3);
    y += 7;
    Caixa(b, {0, y, 110, 7}, QStringLiteral("Pagador"), valor(&TValores::Pagador), f9n);
    Caixa(b, {110, y, 40, 7}, QStringLiteral("Nosso Número"), valor(&TValores::NossoNumero), f9, direita);
    y += 7;
    Caixa(b, {0, y, 30, 7}, QStringLiteral("Vencimento"), valor(&TValores::VencimentoSempre), f9n);
    Caixa(b, {30, y, 45, 7}, QStringLiteral("Número do Documento"), valor(&TValores::NumeroDocumento), f9n);
    Caixa(
        b, {75, y, 20, 7}, QStringLiteral("Espécie"), [] { return QStringLiteral("R$"); }, f9n);
    Caixa(b, {95, y, 55, 7}, QStringLiteral("Valor do Documento"), valor(&TValores::ValorSempre), f9n);
    y += 7;
    // The signature row starts at y = 33 and is 9 tall. Its boxes start at 60, 80, 110 and 125 and
    // close at 150.
    MontarRecebimento(b, y, {60, 80, 110, 125}, 150, 9);
    y += 9;
    Caixa(b, {0, y, Divisa, 8}, QStringLiteral("Local de Pagamento"), valor(&TValores::LocalPagamento), f9n);
    Caixa(b, {Divisa, y, Largura - Divisa, 8}, QStringLiteral("Data do Processamento"),
          valor(&TValores::DataProcessamento), f9n);
    // The cut line sits just inside the bottom of the 53.7 mm band.
    LinhaCorte(b, 53.2);
}

void TVzBoletoFCFortesFr::MontarComprovanteEntrega2(TBanda& b) {
    const auto valor = [this](TCampo campo) { return Valor(campo); };
    const QFont f9 = Fonte(9), f9n = Fonte(9, true);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;
    const double d = Largura - Divisa;
    MontarCabeca(b);
    b.Adicionar(TElemento::Rotulo({73, 0.5, 129, 5}, QStringLiteral("Comprovante de Entrega"), Fonte(11),
                                  Qt::AlignRight | Qt::AlignVCenter));
    b.Adicionar(TElemento::Campo({73, 5.5, 129, 6.5}, valor(&TValores::LinhaDigitavel), Fonte(16),
                                 Qt::AlignRight | Qt::AlignVCenter));
    double y = AlturaCabeca;
    Caixa(
        b, {0, y, 100, 10}, QStringLiteral("Beneficiário"),
        [this] { return FValores.Beneficiario + QLatin1Char('\n') + FValores.EnderecoBeneficiarioEntrega; },
        f9);
    Caixa(
        b, {0, y + 10, 100, 10}, QStringLiteral("Pagador"),
        [this] { return FValores.PagadorEntrega + QLatin1Char('\n') + FValores.EnderecoPagador; }, f9);
    // Two columns of reasons fill 100 to 150, from the head down to y = 39.
    MontarMotivosNaoEntrega(b, {100, y, 50, 27}, 2);
    const struct {
        const char* legenda;
        QString TValores::*campo;
        bool negrito;
    } direitas[] = {{"Vencimento", &TValores::VencimentoSempre, true},
                    {"Nosso Número", &TValores::NossoNumero, false},
                    {"Valor do Documento", &TValores::ValorSempre, true},
                    {"( - ) Desconto / Abatimento", nullptr, false},
                    {"( + ) Mora / Multa / Juros", nullptr, false},
                    {"( + ) Outros Acrescimos", nullptr, false},
                    {"( = ) Valor Cobrado", nullptr, false}};
    double yd = y;
    for (const auto& c : direitas) {
        // Rows with a value are 6.5 tall and empty rows 5. That gives 3 × 6.5 + 4 × 5 = 39.5, so
        // the column runs from 12 to 51.5.
        const double altura = c.campo ? 6.5 : 5;
        if (c.campo)
            Caixa(b, {Divisa, yd, d, altura}, QString::fromUtf8(c.legenda), valor(c.campo),
                  c.negrito ? Fonte(c.campo == &TValores::VencimentoSempre ? 11 : 9, true) : f9, direita);
        else
            Caixa(b, {Divisa, yd, d, altura}, QString::fromUtf8(c.legenda));
        yd += altura;
    }
    // Skips the beneficiary and payer boxes, 10 mm each, down to y = 32.
    y += 20;
    Caixa(b, {0, y, 25, 7}, QStringLiteral("Data do Documento"), valor(&TValores::DataDocumento), f9n);
    Caixa(b, {25, y, 30, 7}, QStringLiteral("Número do Documento"), valor(&TValores::NumeroDocumento), f9n,
          centro);
    Caixa(
        b, {55, y, 15, 7}, QStringLiteral("Espécie"), [] { return QStringLiteral("R$"); }, f9n, centro);
    Caixa(b, {70, y, 30, 7}, QStringLiteral("Agencia / Codigo Beneficiário"), valor(&TValores::CodigoCedente),
          f9n);
    y += 7;
    // At y = 39 the signature row is 11 tall, so the closing line below lies at 50.
    MontarRecebimento(b, y, {45, 60, 110, 125}, 150, 11);
    Caixa(b, {80, y, 30, 11}, QStringLiteral("Data do Processamento"), valor(&TValores::DataProcessamento),
          f9n);
    Linha(b, 0, y + 11, Largura, y + 11);
    LinhaCorte(b, 53.2);
}

// "Recebemos o Titulo com as características acima" and the signature boxes: "Data" at the first and
// third position, "Assinatura" at the second and fourth.
void TVzBoletoFCFortesFr::MontarRecebimento(TBanda& b, double y, const std::array<double, 4>& posicoes,
                                            double fim, double altura) {
    Linha(b, 0, y, fim, y);
    b.Adicionar(TElemento::Rotulo({0.8, y + 0.5, posicoes[0] - 1.6, 4}, QStringLiteral("Recebemos o Titulo "),
                                  Fonte(9)));
    b.Adicionar(TElemento::Rotulo({0.8, y + 4.5, posicoes[0] - 1.6, 4},
                                  QStringLiteral("com as características acima"), Fonte(9, true)))
        .AjustarFonte = true;
    for (std::size_t i = 0; i < posicoes.size(); ++i) {
        // The last box closes at fim. For {60, 80, 110, 125} and 150 the widths are 20, 30, 15 and
        // 25.
        const double fimCaixa = i + 1 < posicoes.size() ? posicoes[i + 1] : fim;
        Caixa(b, {posicoes[i], y, fimCaixa - posicoes[i], altura},
              i % 2 == 0 ? QStringLiteral("Data") : QStringLiteral("Assinatura"));
    }
}

void TVzBoletoFCFortesFr::MontarMotivosNaoEntrega(TBanda& b, const QRectF& area, int colunas,
                                                  bool comAcento) {
    static const char* const motivos[] = {"[   ] Mudou-se",
                                          "[   ] Recusado",
                                          "[   ] Desconhecido",
                                          "[   ] Ausente",
                                          "[   ] Não procurado",
                                          "[   ] Falecido",
                                          "[   ] Não existe nº. indicado",
                                          "[   ] Endereço insuficiente",
                                          "[   ] Outros (anotar no verso)"};
    Linha(b, area.left(), area.top(), area.right(), area.top());
    Linha(b, area.left(), area.top(), area.left(), area.bottom());
    b.Adicionar(TElemento::Rotulo(
                    {area.left() + 0.8, area.top() + 0.3, area.width() - 1.6, 6},
                    comAcento ? QStringLiteral("Motivo de não entrega. (Para uso da empresa entregadora)")
                              : QStringLiteral("Motivo de nao entrega. (Para uso da empresa entregadora)"),
                    Fonte(8, true), Qt::AlignLeft | Qt::AlignTop))
        .QuebraLinha = true;
    // Rows are the nine reasons divided by the columns, rounded up: 3 columns give 3 rows and 2
    // give 5. Filling goes down each column first, so with 2 columns the second one holds 4
    // reasons.
    const int linhas = (9 + colunas - 1) / colunas;
    const double largura = (area.width() - 1) / colunas;
    // 7 mm stay for the heading. A 30 mm box with 3 rows gives (30 − 7) / 3 ≈ 7.67 mm per reason.
    const double altura = (area.height() - 7) / linhas;
    for (int i = 0; i < 9; ++i) {
        const int coluna = i / linhas, linha = i % linhas;
        TElemento& e = b.Adicionar(TElemento::Rotulo(
            {area.left() + 0.8 + coluna * largura, area.top() + 7 + linha * altura, largura - 0.5, altura},
            QString::fromUtf8(motivos[i]), Fonte(8)));
        e.AjustarFonte = true;
    }
}

void TVzBoletoFCFortesFr::MontarCorpo(TBanda& b, bool ficha) {
    const auto valor = [this](TCampo campo) { return Valor(campo); };
    const QFont f9 = Fonte(9), f11 = Fonte(11), f12 = Fonte(12), f12n = Fonte(12, true);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;
    const double d = Largura - Divisa;

    // Head: bank logo, bank code, and the receipt's title or the digitable line.
    MontarCabeca(b);
    // The slip shows the digitable line in the head, and the receipt shows its title.
    if (ficha)
        b.Adicionar(TElemento::Campo({73, 2, 129, 10}, valor(&TValores::LinhaDigitavel), Fonte(17),
                                     Qt::AlignRight | Qt::AlignBottom));
    else
        b.Adicionar(TElemento::Rotulo({73, 2, 129, 10}, QStringLiteral("Recibo do Pagador"), Fonte(16),
                                      Qt::AlignRight | Qt::AlignBottom));

    double y = AlturaCabeca;
    Caixa(b, {0, y, Divisa, 9}, QStringLiteral("Local de Pagamento"), valor(&TValores::LocalPagamento), f9);
    Caixa(b, {Divisa, y, d, 9}, QStringLiteral("Vencimento"), valor(&TValores::Vencimento), f12n, direita);
    y += 9;
    Caixa(
        b, {0, y, Divisa, 12}, QStringLiteral("Beneficiário"),
        [this] { return FValores.Beneficiario + QLatin1Char('\n') + FValores.EnderecoBeneficiario; }, f9);
    Caixa(b, {Divisa, y, d, 12}, QStringLiteral("Agência / Código Beneficiário"),
          valor(&TValores::CodigoCedente), f12, direita);
    y += 12;
    Caixa(b, {0, y, 30, 9}, QStringLiteral("Data do Documento"), valor(&TValores::DataDocumento), f12,
          centro);
    Caixa(b, {30, y, 40, 9},
          ficha ? QStringLiteral("Número do Documento") : QStringLiteral("Numero do Documento"),
          valor(&TValores::NumeroDocumento), f12, centro);
    Caixa(b, {70, y, 25, 9}, ficha ? QStringLiteral("Espécie Doc.") : QStringLiteral("Especie Doc."),
          valor(&TValores::EspecieDoc), f12, centro);
    Caixa(b, {95, y, 15, 9}, QStringLiteral("Aceite"), valor(&TValores::Aceite), f12, centro);
    Caixa(b, {110, y, 40, 9}, QStringLiteral("Data do Processamento"), valor(&TValores::DataProcessamento),
          f12, centro);
    Caixa(b, {Divisa, y, d, 9}, QStringLiteral("Nosso Número"), valor(&TValores::NossoNumero), f12, direita);
    y += 9;
    Caixa(b, {0, y, 30, 9}, QStringLiteral("Uso do Banco"));
    Caixa(b, {30, y, 25, 9}, QStringLiteral("Carteira"), valor(&TValores::Carteira), f12, centro);
    Caixa(b, {55, y, 20, 9}, ficha ? QStringLiteral("Espécie Moeda") : QStringLiteral("Especie"),
          valor(&TValores::EspecieMoeda), f12, centro);
    Caixa(b, {75, y, 40, 9}, QStringLiteral("Quantidade"));
    Caixa(b, {115, y, 35, 9}, QStringLiteral("Valor"));
    Caixa(b, {Divisa, y, d, 9}, QStringLiteral("( = ) Valor do Documento"), valor(&TValores::ValorDocumento),
          f12n, direita);
    y += 9;
    Caixa(b, {0, y, Divisa, 28}, QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"));
    // A fixed-width font lets instruction lines laid out with spaces keep their columns.
    b.Adicionar(TElemento::Campo({1, y + Legenda + 0.5, 140, 24}, valor(&TValores::Instrucoes),
                                 Fonte(11, false, QStringLiteral("Courier New")),
                                 Qt::AlignLeft | Qt::AlignTop))
        .QuebraLinha = true;
    // Five 5.6 mm rows add up to 28, so the right column ends level with the 28 mm instructions
    // box.
    for (const char* legenda :
         {"( - ) Desconto / Abatimento", "( - ) Outras Deducoes", "( + ) Mora / Multa / Juros",
          "( + ) Outros Acrescimos", "( = ) Valor Cobrado"}) {
        Caixa(b, {Divisa, y, d, 5.6}, QString::fromUtf8(legenda));
        y += 5.6;
    }
    Caixa(
        b, {0, y, Divisa, 10}, ficha ? QStringLiteral("Pagador") : QStringLiteral("Pagador:"),
        [this] { return FValores.Pagador + QLatin1Char('\n') + FValores.EnderecoPagador; }, f11);
    Caixa(b, {Divisa, y, d, 10}, QStringLiteral("CPF / CNPJ"), valor(&TValores::CNPJCPF), f12);
    y += 10;
    Caixa(
        b, {0, y, Divisa, 9}, QStringLiteral("Sacador/Avalista:"),
        [this] {
            // With no guarantor the box stays blank instead of showing a lone line break.
            return FValores.Avalista.isEmpty()
                       ? QString()
                       : FValores.Avalista + QLatin1Char('\n') + FValores.EnderecoAvalista;
        },
        f11);
    Caixa(b, {Divisa, y, d, 9}, QStringLiteral("Código de Baixa"));
    y += 9;
    // The body ends at y = 98: 12 + 9 + 12 + 9 + 9 + 28 + 10 + 9.
    Linha(b, 0, y, Largura, y);
}

void TVzBoletoFCFortesFr::MontarLayoutBoleto() {
    TRelatorio& r = FLayoutBoleto;
    PrepararRelatorio(r);
    r.Pagina = TConfigPagina::A4();
    // Margins in the order left, top, right, bottom: 4, 5, 3 and 5.
    r.Pagina.Margens = QMarginsF(4, 5, 3, 5);

    // Bands print in the order they are added, once per record: second receipt, first receipt,
    // payer receipt, then slip.
    FComprovanteEntrega2 = &r.AdicionarBanda(TTipoBanda::Detalhe, 53.7);
    MontarComprovanteEntrega2(*FComprovanteEntrega2);
    // true because this receipt shows the digitable line, which comes from the bar code.
    FComprovanteEntrega2->AntesImprimir = PrepararBanda(true);
    FComprovanteEntrega = &r.AdicionarBanda(TTipoBanda::Detalhe, 53.7);
    MontarComprovanteEntrega(*FComprovanteEntrega);
    FComprovanteEntrega->AntesImprimir = PrepararBanda(false);

    TBanda& recibo = r.AdicionarBanda(TTipoBanda::Detalhe, 110.9);
    MontarCorpo(recibo, false);
    // The same 98 mm bottom that MontarCorpo reaches; the extra elements of the receipt and the
    // slip sit below it.
    const double fim = AlturaCabeca + 9 + 12 + 9 + 9 + 28 + 10 + 9;
    recibo.Adicionar(TElemento::Rotulo({1, fim + 0.5, 70, 11},
                                       QStringLiteral("Recebimento através do cheque número\n"
                                                      "                                           do banco.\n"
                                                      "Esta quitação só terá validade após o \n"
                                                      "pagamento do cheque pelo banco sacado."),
                                       Fonte(9), Qt::AlignLeft | Qt::AlignTop));
    recibo.Adicionar(TElemento::Campo(
        {71, fim + 0.5, 78, 11}, [this] { return FValores.Orientacoes; }, Fonte(8), Qt::AlignCenter));
    TElemento& divisor = recibo.Adicionar(TElemento::Linha({149.5, fim}, {149.5, fim + 10}));
    // The divider is drawn only when the bank gave orientations to sit beside the cheque text.
    divisor.AntesImprimir = [this](TElemento&) { return !FValores.Orientacoes.isEmpty(); };
    recibo.Adicionar(TElemento::Rotulo({Divisa + 0.8, fim + 0.2, Largura - Divisa - 1.6, Legenda},
                                       QStringLiteral("Autenticação Mecânica"), Fonte(8),
                                       Qt::AlignLeft | Qt::AlignTop));
    LinhaCorte(recibo, 110.4);
    recibo.AntesImprimir = PrepararBanda(false);

    TBanda& ficha = r.AdicionarBanda(TTipoBanda::Detalhe, 124.9);
    MontarCorpo(ficha, true);
    // The bars start 5 mm from the band's edge: zint's own quiet zone fills the first part of the box.
    TElemento& barras = ficha.Adicionar(
        TElemento::CodigoBarras({2.6, fim + 1.5, 100.4, 13}, TTipoCodigoBarras::Intercalado2de5, {}));
    // Read at draw time, after PrepararBanda has checked and stored this title's code.
    barras.Valor = [this] { return FValores.CodigoBarras; };
    ficha.Adicionar(TElemento::Rotulo({Divisa + 0.8, fim + 0.2, Largura - Divisa - 1.6, Legenda},
                                      QStringLiteral("Autenticação - Ficha de Compensação"), Fonte(8),
                                      Qt::AlignLeft | Qt::AlignTop));
    TElemento& softwareHouse =
        ficha.Adicionar(TElemento::Rotulo({-3.9, 34, 3.6, 60}, {}, Fonte(9), Qt::AlignCenter));
    softwareHouse.Rotacao = 90;
    softwareHouse.Valor = [this] { return FBoletoFC.SoftwareHouse(); };
    // true: this band draws the bar code and the digitable line.
    ficha.AntesImprimir = PrepararBanda(true);
}
