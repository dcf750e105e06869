// The booklet, receipt-on-top, detailed-invoice and thermal layouts of the boleto report form.
#include "DesenhoBoleto.h"
#include "FormatosBoleto.h"
#include "VzBoletoFCFortes.h"
#include "VzBoletoFCFortesFr.h"
#include "boleto/VzBoleto.h"
#include "platform/report/FontesRelatorio.h"

using namespace DesenhoBoleto;

namespace {

// Alignments shared by every layout below. Direita also centres vertically, while Topo keeps
// multi-line text at the box's top-left.
const Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment Centro = Qt::AlignCenter;
const Qt::Alignment Topo = Qt::AlignLeft | Qt::AlignTop;

// Pads to at least three digits, so installment 3 prints as "003". A number above 999 keeps all
// its digits, because rightJustified does not truncate here.
QString Zeros3(int n) {
    return QString::number(n).rightJustified(3, QLatin1Char('0'));
}

// Keeps empty parts, so each one still adds a separator: {"Rua A", "", "Centro"} gives "Rua A
// Centro" with two spaces.
QString Juntar(std::initializer_list<QString> partes, const QString& separador = QStringLiteral(" ")) {
    return QStringList(partes).join(separador);
}

// An address printed in 9 points, or in 8 points when it has 74 characters or more.
void FonteDoEndereco(TElemento& e) {
    // Replaces any earlier hook on the element. It measures the text that is about to print, so
    // the size is chosen again for each title. The hook always returns true, so it changes only
    // the font.
    e.AntesImprimir = [](TElemento& el) {
        el.Fonte = FontesRelatorio::Fonte(QStringLiteral("Arial"), el.TextoAtual().size() >= 74 ? 8 : 9);
        return true;
    };
}

// The text comes from the function at the moment the element prints, so lambdas that read FValores
// or the title show the current title. Returns the element so callers can set AjustarFonte or
// QuebraLinha on it.
TElemento& Texto(TBanda& b, const QRectF& r, std::function<QString()> valor, const QFont& fonte,
                 Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    return b.Adicionar(TElemento::Campo(r, std::move(valor), fonte, alinhamento));
}

TElemento& Rotulo(TBanda& b, const QRectF& r, const QString& texto, const QFont& fonte,
                  Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    return b.Adicionar(TElemento::Rotulo(r, texto, fonte, alinhamento));
}

// The image starts as an empty QImage. Apart from its rectangle, only the name "logoEmpresa" set
// here tells this element apart from other images in the band.
void LogoEmpresa(TBanda& b, const QRectF& r) {
    b.Adicionar(TElemento::Imagem(r, QImage())).Nome = QStringLiteral("logoEmpresa");
}

// The text of the software house, rotated to read upwards in the left margin.
void TextoVertical(TBanda& b, const QRectF& r, std::function<QString()> valor) {
    // The label is created with empty text and then given the value function, so its text is
    // worked out at print time. A rotation of 90 is why callers give it tall, narrow rectangles
    // such as 3.6 by 34 mm.
    TElemento& e = Rotulo(b, r, {}, Fonte(9), Qt::AlignCenter);
    e.Rotacao = 90;
    e.Valor = std::move(valor);
}

TElemento& Barras(TBanda& b, const QRectF& r, std::function<QString()> valor) {
    // Interleaved 2 of 5 symbology, created with no data. The bars are drawn from the value
    // function when the element prints.
    TElemento& e = b.Adicionar(TElemento::CodigoBarras(r, TTipoCodigoBarras::Intercalado2de5, {}));
    e.Valor = std::move(valor);
    return e;
}

// The head of a form beside a stub: bank logo, the bank code between two lines, the digitable line.
void CabecaFicha(TBanda& b, double x, double fim, double altura, std::function<QString()> codigo,
                 std::function<QString()> linha, const QFont& fonteLinha) {
    // Geometry measured from x: the logo takes 33 mm, separators at x+34 and x+54 frame the 20 mm
    // bank code, and the digitable line runs from x+55 to fim, shrunk to fit. In the booklet (x
    // 40, fim 200) the separators fall at 74 and 94 mm and the line gets 105 mm.
    LogoBanco(b, {x, 0.5, 33, altura - 0.5});
    Linha(b, x + 34, 1, x + 34, altura);
    Texto(b, {x + 34, 0.5, 20, altura - 0.5}, std::move(codigo), Fonte(24, true), Centro);
    Linha(b, x + 54, 1, x + 54, altura);
    Texto(b, {x + 55, 1, fim - x - 55, altura - 1}, std::move(linha), fonteLinha, Direita).AjustarFonte =
        true;
}

// The foot of a stub: the bank's guidance, "Recibo do Pagador" and "Autenticar no Verso".
void PeCanhoto(TBanda& b, double y, double largura, double altura, std::function<QString()> orientacoes,
               const QFont& recibo) {
    // The guidance wraps inside altura, and two 3.3 mm labels follow below it. The foot therefore
    // takes altura + 6.6 mm from y.
    Texto(b, {0.5, y, largura - 1, altura}, std::move(orientacoes), Fonte(7), Topo).QuebraLinha = true;
    y += altura;
    Rotulo(b, {0.5, y, largura - 1, 3.3}, QStringLiteral("Recibo do Pagador"), recibo);
    Rotulo(b, {0.5, y + 3.3, largura - 1, 3.3}, QStringLiteral("Autenticar no Verso"), Fonte(8));
}

// Caption-only boxes stacked down a column.
double CaixasVazias(TBanda& b, double x, double y, double largura, double altura,
                    std::initializer_list<const char*> legendas) {
    // Returns the y just below the last box. Callers size this column to match the instructions
    // box beside it: three 8 mm boxes cover 24 mm, and five 3 mm boxes cover 15 mm.
    for (const char* legenda : legendas) {
        Caixa(b, {x, y, largura, altura}, QString::fromUtf8(legenda));
        y += altura;
    }
    return y;
}

} // namespace

// Fills the FValores fields that only these layouts read, using the current title, its beneficiary
// and its payer. The Valor bindings and FValores lambdas below read these fields when the bands
// print, so they show whatever this last left there.
void TVzBoletoFCFortesFr::LerValoresOutrosLayouts() {
    const TVzTitulo& t = Titulo();
    const TVzCedente& c = FBoletoFC.VzBoleto()->Cedente();
    const TVzSacado& s = t.Sacado();
    const TVzSacadoAvalista& a = s.SacadoAvalista;
    TValores& v = FValores;
    // Parcela and TotalParcelas go into two adjacent boxes, so installment 3 of 12 reads "003 /
    // 012".
    v.Parcela = Zeros3(t.Parcela()) + QStringLiteral(" /");
    v.TotalParcelas = Zeros3(t.TotalParcelas());
    // One-line, space-joined beneficiary address. The booklet, receipt-on-top and thermal forms
    // print it.
    v.EnderecoBeneficiarioCurto =
        Juntar({c.Logradouro(), c.NumeroRes(), c.Complemento(), c.Bairro(), c.Cidade(), c.UF(), c.CEP()});
    // The payer's address is split in two: first the street part, then CEP, city and state. The
    // booklet prints these on separate lines, while the receipt-on-top form joins them with a
    // space.
    v.RuaPagador = Juntar({s.Logradouro, s.Numero, s.Complemento, s.Bairro});
    v.CidadePagador = Juntar({s.CEP, s.Cidade, s.UF});
    v.NomeAvalista = a.NomeAvalista;
    // The same text as FormatosBoleto::LinhaAvalista, followed by the guarantor's address. It is
    // empty when the guarantor has no name.
    v.BlocoAvalista = a.NomeAvalista.isEmpty()
                          ? QString()
                          : a.NomeAvalista + QStringLiteral(" - ") +
                                FormatosBoleto::PrefixoDocumento(a.Pessoa) + QLatin1Char(' ') + a.CNPJCPF +
                                QLatin1Char(' ') + FormatosBoleto::EnderecoAvalista(a);
    v.CarteiraTitulo = t.Carteira();
    // Banco do Brasil shows its modality after the wallet: 17/19.
    v.CarteiraModalidade = t.Carteira();
    // Applies only to bank number 1 with a non-blank modality. The modality is trimmed and read as
    // an integer, so wallet "17" with modality "019" becomes "17/19". Other banks keep the plain
    // wallet.
    if (FBoletoFC.VzBoleto()->Banco().Numero() == 1 && !c.Modalidade().trimmed().isEmpty())
        v.CarteiraModalidade += QLatin1Char('/') + QString::number(c.Modalidade().trimmed().toInt());
    // There is no fallback to today here. An unset processing date reaches FormatosBoleto::Data as
    // an invalid date and prints as its zero date, unlike FormatosBoleto::DataProcessamento, which
    // substitutes today.
    v.DataProcessamentoGravada = FormatosBoleto::Data(t.DataProcessamento().date());
}

void TVzBoletoFCFortesFr::MontarCarne(TRelatorio& r) {
    // Booklet: one 99.5 mm detail band per title, with the payer's stub on the left and the
    // compensation form from 40 mm. Every band in this file that carries a bar code is prepared
    // with PrepararBanda(true), and the others with false.
    r.Pagina = TConfigPagina::A4();
    r.Pagina.Margens = QMarginsF(5, 2, 5, 0);
    TBanda& b = r.AdicionarBanda(TTipoBanda::Detalhe, 99.5);
    b.AntesImprimir = PrepararBanda(true);
    const QFont f9 = Fonte(9), f9n = Fonte(9, true), f8 = Fonte(8), f11 = Fonte(11);

    // Stub: the payer keeps it.
    constexpr double L = 37, H = 5.5;
    // The stub column is L = 37 mm wide, with 5.5 mm rows starting at 8.5 mm, just below the 7.5
    // mm bank logo.
    LogoBanco(b, {0, 0.5, L, 7.5});
    double y = 8.5;
    Caixa(b, {0, y, L, H}, QStringLiteral("Parcela"));
    // Values start Legenda below each box's top. The installment is split near 18 mm: the number
    // is right-aligned and the total left-aligned, so the two meet in the middle.
    Texto(b, {0.8, y + Legenda, 17, H - Legenda}, Valor(&TValores::Parcela), f9n, Direita);
    Texto(b, {19, y + Legenda, 17, H - Legenda}, Valor(&TValores::TotalParcelas), f9n);
    y += H;
    // Stub rows in printing order. A null campo marks a row with no TValores field behind it.
    const struct {
        const char* legenda;
        TCampo campo;
        bool negrito;
    } canhoto[] = {
        {"Vencimento", &TValores::VencimentoSempre, true},
        {"Agência / Código Beneficiário", &TValores::CodigoCedente, false},
        {"Espécie", nullptr, false},
        {"Quantidade", nullptr, false},
        {"( = ) Valor do Documento", &TValores::ValorSempre, true},
        {"( - ) Desconto / Abatimento", nullptr, false},
        {"( + ) Mora / Multa", nullptr, false},
        {"( = ) Valor Cobrado", nullptr, false},
        {"Número Documento", &TValores::NumeroDocumento, false},
        {"Nosso Número", &TValores::NossoNumero, false},
    };
    for (const auto& c : canhoto) {
        const QString legenda = QString::fromUtf8(c.legenda);
        if (c.campo)
            Caixa(b, {0, y, L, H}, legenda, Valor(c.campo), c.negrito ? f9n : f9, Direita);
        else if (legenda == QLatin1String("Espécie"))
            Caixa(
                b, {0, y, L, H}, legenda, [] { return QStringLiteral("R$"); }, f9, Direita);
        else
            Caixa(b, {0, y, L, H}, legenda);
        // Ten rows of 5.5 mm take the stub from 14 to 69 mm, where the closing rule is drawn.
        y += H;
    }
    Linha(b, 0, y, L, y);
    Texto(
        b, {0.5, y + 0.3, L - 1, 10},
        [this] {
            // Reads the beneficiary at print time and combines it with the
            // EnderecoBeneficiarioCurto prepared by LerValoresOutrosLayouts.
            const TVzCedente& c = FBoletoFC.VzBoleto()->Cedente();
            return QStringLiteral("Beneficiário: ") + c.Nome() + QStringLiteral(" - ") +
                   FValores.EnderecoBeneficiarioCurto + QLatin1Char(' ') +
                   FormatosBoleto::PrefixoDocumento(c.TipoInscricao()) + c.CNPJCPF();
        },
        f8, Topo)
        .QuebraLinha = true;
    // The wrapped beneficiary block gets 10 mm plus a 0.5 mm gap. The two payer lines follow, and
    // the foot starts at 86.5 mm and ends at 98.1 mm, just above the cut at 99.
    y += 10.5;
    Texto(
        b, {0.5, y, L - 1, 3.5}, [this] { return QStringLiteral("Pagador: ") + FValores.Pagador; }, f8)
        .AjustarFonte = true;
    Texto(
        b, {0.5, y + 3.5, L - 1, 3.5}, [this] { return QStringLiteral("CPF/CNPJ: ") + FValores.CNPJCPF; }, f8)
        .AjustarFonte = true;
    PeCanhoto(b, y + 7, L, 5, Valor(&TValores::Orientacoes), Fonte(8, true));

    // Compensation form, from 40 mm.
    constexpr double X = 40, D = 160, F = 200;
    // Form columns: the wide boxes run from X = 40 to D = 160, and the right column from D to F =
    // 200. The left boxes of each row add up to D - X = 120 mm; on the document row that is 25 +
    // 35 + 17 + 13 + 30.
    CabecaFicha(b, X, F, 9, Valor(&TValores::CodigoBanco), Valor(&TValores::LinhaDigitavel), Fonte(15));
    y = 9;
    Caixa(b, {X, y, D - X, 7}, QStringLiteral("Local de Pagamento"), Valor(&TValores::LocalPagamento), f11);
    Caixa(b, {D, y, F - D, 7}, QStringLiteral("Vencimento"), Valor(&TValores::VencimentoSempre), f9n,
          Direita);
    y += 7;
    Caixa(b, {X, y, D - X, 7}, QStringLiteral("Beneficiário"), Valor(&TValores::Beneficiario), f9);
    // The short address shares the caption row of the Beneficiário box. It starts 20 mm in, beside
    // the caption, and shrinks to fit that row.
    Texto(b, {X + 20, y + 0.2, D - X - 21, Legenda}, Valor(&TValores::EnderecoBeneficiarioCurto), Fonte(8))
        .AjustarFonte = true;
    Caixa(b, {D, y, F - D, 7}, QStringLiteral("Agência / Código Beneficiario"),
          Valor(&TValores::CodigoCedente), f9, Direita);
    y += 7;
    Caixa(b, {X, y, 25, 7}, QStringLiteral("Data do Documento"), Valor(&TValores::DataDocumento), f9, Centro);
    Caixa(b, {X + 25, y, 35, 7}, QStringLiteral("Número do Documento"), Valor(&TValores::NumeroDocumento), f9,
          Centro);
    Caixa(b, {X + 60, y, 17, 7}, QStringLiteral("Espécie Doc."), Valor(&TValores::EspecieDoc), f9, Centro);
    Caixa(b, {X + 77, y, 13, 7}, QStringLiteral("Aceite"), Valor(&TValores::Aceite), f9, Centro);
    Caixa(b, {X + 90, y, D - X - 90, 7}, QStringLiteral("Data do Processamento"),
          Valor(&TValores::DataProcessamento), f9, Centro);
    Caixa(b, {D, y, F - D, 7}, QStringLiteral("Nosso Número"), Valor(&TValores::NossoNumero), f9, Direita);
    y += 7;
    Caixa(b, {X, y, 25, 7}, QStringLiteral("Uso do Banco"));
    Caixa(b, {X + 25, y, 25, 7}, QStringLiteral("Carteira"), Valor(&TValores::Carteira), f9, Centro);
    Caixa(
        b, {X + 50, y, 17, 7}, QStringLiteral("Espécie"), [] { return QStringLiteral("R$"); }, f9, Centro);
    Caixa(
        b, {X + 67, y, 28, 7}, QStringLiteral("Quantidade"), [] { return QStringLiteral("x"); }, f9, Direita);
    Caixa(b, {X + 95, y, D - X - 95, 7}, QStringLiteral("Valor"));
    Caixa(b, {D, y, F - D, 7}, QStringLiteral("( = ) Valor do Documento"), Valor(&TValores::ValorSempre), f9n,
          Direita);
    y += 7;
    // Three 8 mm boxes in the right column match the 24 mm instructions box.
    Caixa(b, {X, y, D - X, 24}, QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"),
          Valor(&TValores::Instrucoes), f9, Topo);
    CaixasVazias(b, D, y, F - D, 8,
                 {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"});
    y += 24;
    Caixa(b, {X, y, D - X, 13}, QStringLiteral("Pagador"));
    // Name, street and city appear on three lines in 11 points, within the 9.8 mm under the
    // caption.
    Texto(
        b, {X + 0.8, y + Legenda, D - X - 1.6, 9.8},
        [this] {
            return FValores.Pagador + QLatin1Char('\n') + FValores.RuaPagador + QLatin1Char('\n') +
                   FValores.CidadePagador;
        },
        f11, Topo);
    // The right column splits the 13 mm payer row into two 6.5 mm boxes.
    Caixa(b, {D, y, F - D, 6.5}, QStringLiteral("CPF / CNPJ do Sacado"), Valor(&TValores::CNPJCPF), f9);
    Caixa(b, {D, y + 6.5, F - D, 6.5}, QStringLiteral("Código de Baixa"));
    y += 13;
    // A caption-less 4 mm strip holds the guarantor label and the BlocoAvalista text, shrunk to
    // fit.
    Caixa(b, {X, y, F - X, 4}, {});
    Rotulo(b, {X + 0.8, y + 0.3, 22, 3.4}, QStringLiteral("Sacador/Avalista:"), f8);
    Texto(b, {X + 23, y + 0.3, F - X - 24, 3.4}, Valor(&TValores::BlocoAvalista), f8).AjustarFonte = true;
    y += 4;
    Linha(b, X, y, F, y);
    // The bar code is 123 by 15 mm and starts 1.5 mm below the rule at 78 mm, so it ends at 94.5
    // mm. The authentication labels sit to its right, from X + 126.
    Barras(b, {X, y + 1.5, 123, 15}, Valor(&TValores::CodigoBarras));
    Rotulo(b, {X + 126, y + 0.5, F - X - 126, 3.5}, QStringLiteral("Autenticação Mecânica"), f8);
    Rotulo(b, {X + 126, y + 4, F - X - 126, 3.5}, QStringLiteral("Ficha de Compensação"), Fonte(8, true));
    // The cut line falls at 99 mm, inside the 99.5 mm band and below both the stub foot and the
    // bar code.
    LinhaCorte(b, 99, 0, 200);
}

void TVzBoletoFCFortesFr::MontarReciboTopo(TRelatorio& r) {
    // Receipt on top: one 137.8 mm band per title, with a delivery-style receipt above a cut line
    // and the compensation form below it. W is the printable width used across the band, and D =
    // 150 is where the right column starts.
    r.Pagina = TConfigPagina::A4();
    r.Pagina.Margens = QMarginsF(4, 5, 3, 5);
    TBanda& b = r.AdicionarBanda(TTipoBanda::Detalhe, 137.8);
    b.AntesImprimir = PrepararBanda(true);
    const QFont f9 = Fonte(9), f9n = Fonte(9, true), f8 = Fonte(8), f11 = Fonte(11), f12n = Fonte(12, true);
    constexpr double W = 203.2, D = 150;

    // Upper part: the payer's receipt, delivered like a delivery receipt.
    LogoBanco(b, {0, 0.5, 47, 11});
    // The bank code box runs from 47 to 72 mm between two separators. The title and digitable line
    // take the rest of the row from 73 mm.
    Linha(b, 47, 2, 47, 12);
    Texto(
        b, {47, 1, 25, 11}, [this] { return FValores.CodigoBanco; }, Fonte(29, true), Centro);
    Linha(b, 72, 2, 72, 12);
    Rotulo(b, {73, 0.5, W - 73, 4.5}, QStringLiteral("Recibo do pagador"), f11, Direita);
    Texto(b, {73, 5, W - 73, 7}, Valor(&TValores::LinhaDigitavel), Fonte(15), Direita);
    double y = 12;
    Caixa(b, {0, y, 110, 7}, QStringLiteral("Beneficiário"), Valor(&TValores::Beneficiario), f9);
    Caixa(b, {110, y, D - 110, 7}, QStringLiteral("Agencia / Codigo Beneficiário"),
          Valor(&TValores::CodigoCedente), f9, Direita);
    // The right column from 150 mm holds the non-delivery reasons over 22 mm, with the bank's
    // wrapped guidance in the 7.5 mm below them.
    MontarMotivosNaoEntrega(b, {D, y, W - D, 22}, 3, true);
    Texto(b, {D + 0.8, y + 22.5, W - D - 1.6, 7.5}, Valor(&TValores::Orientacoes), f8, Centro).QuebraLinha =
        true;
    y += 7;
    Caixa(b, {0, y, 110, 7}, QStringLiteral("Pagador"), Valor(&TValores::Pagador), f9n);
    Caixa(b, {110, y, D - 110, 7}, QStringLiteral("Nosso Número"), Valor(&TValores::NossoNumero), f9,
          Direita);
    y += 7;
    Caixa(b, {0, y, 28, 7}, QStringLiteral("Vencimento"), Valor(&TValores::VencimentoSempre), f9n);
    Caixa(b, {28, y, 25, 7}, QStringLiteral("Para uso do banco"));
    Caixa(b, {53, y, 37, 7}, QStringLiteral("Número do Documento"), Valor(&TValores::NumeroDocumento), f9n);
    Caixa(b, {90, y, 20, 7}, QStringLiteral("Espécie"), Valor(&TValores::EspecieDoc), f9n);
    Caixa(b, {110, y, D - 110, 7}, QStringLiteral("Valor do Documento"), Valor(&TValores::ValorSempre), f9n,
          Direita);
    y += 7;
    Linha(b, 0, y, D, y);
    // The acknowledgement is split into two 4 mm labels, beside the 9 mm Data and Assinatura
    // boxes.
    Rotulo(b, {0.8, y + 0.5, 58, 4}, QStringLiteral("Recebemos o Título / Ausente"), Fonte(9, true));
    Rotulo(b, {0.8, y + 4.5, 58, 4}, QStringLiteral("com as caracteristícas acima"), Fonte(9, true));
    Caixa(b, {60, y, 30, 9}, QStringLiteral("Data"));
    Caixa(b, {90, y, D - 90, 9}, QStringLiteral("Assinatura"));
    // A full-width rule at 42 mm closes the receipt. With the cut at 44 mm and the form starting
    // at 46 mm, there is a 2 mm gap on each side of the cut.
    Linha(b, 0, 42, W, 42);
    LinhaCorte(b, 44);

    // Lower part: the compensation form.
    y = 46;
    LogoBanco(b, {0, y, 47, 10});
    Linha(b, 47, y + 1.5, 47, y + 10);
    Texto(
        b, {47, y, 25, 10}, [this] { return FValores.CodigoBanco; }, Fonte(29, true), Centro);
    Linha(b, 72, y + 1.5, 72, y + 10);
    Texto(b, {73, y + 1, W - 73, 9}, Valor(&TValores::LinhaDigitavel), Fonte(15), Direita);
    y += 10;
    Caixa(b, {0, y, D, 7}, QStringLiteral("Local de Pagamento"), Valor(&TValores::LocalPagamento), f9);
    Caixa(b, {D, y, W - D, 7}, QStringLiteral("Vencimento"), Valor(&TValores::VencimentoSempre), f12n,
          Direita);
    y += 7;
    Caixa(b, {0, y, D, 10}, QStringLiteral("Beneficiário"));
    // The name in 12 points sits on the caption row, and the short address goes 6.6 mm down in the
    // same 10 mm box.
    Texto(b, {0.8, y + Legenda, D - 1.6, 3.6}, Valor(&TValores::Beneficiario), Fonte(12));
    FonteDoEndereco(Texto(b, {0.8, y + 6.6, D - 1.6, 3.3}, Valor(&TValores::EnderecoBeneficiarioCurto), f9));
    Caixa(b, {D, y, W - D, 10}, QStringLiteral("Agência / Código Beneficiário"),
          Valor(&TValores::CodigoCedente), Fonte(12), Direita);
    y += 10;
    Caixa(b, {0, y, 30, 7}, QStringLiteral("Data do Documento"), Valor(&TValores::DataDocumento), f9, Centro);
    Caixa(b, {30, y, 40, 7}, QStringLiteral("Número do Documento"), Valor(&TValores::NumeroDocumento), f9,
          Centro);
    Caixa(b, {70, y, 25, 7}, QStringLiteral("Espécie Doc."), Valor(&TValores::EspecieDoc), f9, Centro);
    Caixa(b, {95, y, 15, 7}, QStringLiteral("Aceite"), Valor(&TValores::Aceite), f9, Centro);
    // The only form here that shows the stored processing date without the fallback to today.
    Caixa(b, {110, y, D - 110, 7}, QStringLiteral("Data do Processamento"),
          Valor(&TValores::DataProcessamentoGravada), f9, Centro);
    Caixa(b, {D, y, W - D, 7}, QStringLiteral("Nosso Número"), Valor(&TValores::NossoNumero), f9, Direita);
    y += 7;
    // Shows the Banco do Brasil wallet/modality pair, where the other layouts show Carteira or
    // CarteiraTitulo.
    Caixa(b, {0, y, 30, 7}, QStringLiteral("Carteira"), Valor(&TValores::CarteiraModalidade), f9, Centro);
    Caixa(b, {30, y, 25, 7}, QStringLiteral("Espécie"), Valor(&TValores::EspecieMoeda), f9, Centro);
    Caixa(b, {55, y, 50, 7}, QStringLiteral("Quantidade"));
    Caixa(b, {105, y, D - 105, 7}, QStringLiteral("Valor"));
    Caixa(b, {D, y, W - D, 7}, QStringLiteral("( = ) Valor do Documento"), Valor(&TValores::ValorSempre), f9n,
          Direita);
    y += 7;
    Caixa(b, {0, y, D, 18},
          QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade "
                         "do beneficiário.)"),
          Valor(&TValores::Instrucoes), f9, Topo);
    // Three 6 mm boxes match the 18 mm instructions box.
    CaixasVazias(b, D, y, W - D, 6,
                 {"( - ) Desconto / Abatimento", "( + ) Juros / Multa", "( = ) Valor Cobrado"});
    y += 18;
    Caixa(b, {0, y, D, 10}, QStringLiteral("Pagador"));
    Texto(
        b, {0.8, y + Legenda, D - 1.6, 6.8},
        [this] {
            // The name goes on the first line. Street and city are joined by a space on the second
            // line, to fit the 6.8 mm text area.
            return FValores.Pagador + QLatin1Char('\n') + FValores.RuaPagador + QLatin1Char(' ') +
                   FValores.CidadePagador;
        },
        f9, Topo);
    Caixa(b, {D, y, W - D, 5}, QStringLiteral("CPF / CNPJ"));
    // The document number is right-aligned from D + 15, on the caption row of the 5 mm box.
    Texto(b, {D + 15, y + 0.3, W - D - 16, 4.4}, Valor(&TValores::CNPJCPF), f9, Direita);
    Caixa(b, {D, y + 5, W - D, 5}, QStringLiteral("Código de Baixa"));
    y += 10;
    Caixa(b, {0, y, W, 4}, {});
    Rotulo(b, {0.8, y + 0.3, 25, 3.4}, QStringLiteral("Pagador/Avalista:"), f8);
    // Prints only the guarantor's name, not the BlocoAvalista text that the booklet uses.
    Texto(b, {26, y + 0.3, W - 27, 3.4}, Valor(&TValores::NomeAvalista), f8);
    y += 4;
    Linha(b, 0, y, W, y);
    // The bars start 5 mm from the band's edge.
    Barras(b, {2.6, y + 0.5, 100.4, 12.5}, Valor(&TValores::CodigoBarras));
    Rotulo(b, {D + 0.8, y + 0.2, W - D - 1.6, Legenda},
           QStringLiteral("Autenticação Mecânica - Ficha de Compensação"), f8, Topo)
        .AjustarFonte = true;

    // Two titles share a page: the cut line across the page at 141.6 mm from its top edge, printed with
    // the first title of each page.
    const std::size_t inicioCorte = b.Elementos.size();
    // 141.6 mm from the page top minus the 5 mm top margin puts the cut 136.6 mm into the band.
    // Every element from inicioCorte on gets the hook below, however many LinhaCorte adds.
    LinhaCorte(b, 141.6 - r.Pagina.Margens.top(), 0, W);
    for (std::size_t i = inicioCorte; i < b.Elementos.size(); ++i)
        b.Elementos[i].AntesImprimir = [this](TElemento&) { return FIndice % 2 == 0; };
}

void TVzBoletoFCFortesFr::MontarFaturaDetal(TRelatorio& r) {
    // Detailed invoice: five detail bands per title, in this order: head, free-text detail,
    // payer's receipt, compensation form, and a back page for mailing.
    r.Pagina = TConfigPagina::A4();
    r.Pagina.Margens = QMarginsF(4, 5, 3, 5);
    const QFont f9 = Fonte(9), f9n = Fonte(9, true), f8 = Fonte(8), f11 = Fonte(11), f11n = Fonte(11, true);
    constexpr double W = 203.2, D = 150;
    // These lambdas fetch the beneficiary, payer and software house each time they are called, so
    // every field built on them follows the title being printed.
    const auto cedente = [this]() -> const TVzCedente& { return FBoletoFC.VzBoleto()->Cedente(); };
    const auto sacado = [this]() -> const TVzSacado& { return Titulo().Sacado(); };
    const auto softwareHouse = [this] { return FBoletoFC.SoftwareHouse(); };

    // 1. Invoice head.
    TBanda& cabeca = r.AdicionarBanda(TTipoBanda::Detalhe, 34.1);
    // Runs the shared preparation, then sets from Titulo().Verso() whether the back-page band
    // prints for this title. FVerso is assigned near the end of this method, before any band
    // prints.
    cabeca.AntesImprimir = [this, preparar = PrepararBanda(false)](TBanda& b) {
        preparar(b);
        FVerso->Visivel = Titulo().Verso();
        return true;
    };
    // The vertical text starts 3.9 mm left of the band, inside the 4 mm left margin. The detail
    // band repeats it further down.
    TextoVertical(cabeca, {-3.9, 0, 3.6, 34}, softwareHouse);
    LogoEmpresa(cabeca, {0, 0, 47, 11});
    Texto(cabeca, {50, 0, W - 50, 5}, Valor(&TValores::Beneficiario), Fonte(13, true));
    Texto(
        cabeca, {50, 5, W - 50, 3.5},
        [cedente] {
            return cedente().Logradouro() + QLatin1Char(' ') + cedente().NumeroRes() +
                   cedente().Complemento();
        },
        f9);
    Texto(
        cabeca, {50, 8.5, W - 50, 3.5},
        [cedente] {
            const TVzCedente& c = cedente();
            return QStringLiteral("CEP: ") + c.CEP() + QStringLiteral(", ") + c.Bairro() +
                   QStringLiteral(", ") + c.Cidade() + QStringLiteral(" - ") + c.UF();
        },
        f9);
    double y = 13;
    Caixa(cabeca, {0, y, 35, 8}, QStringLiteral("Data do Documento"), Valor(&TValores::DataDocumento), f9,
          Centro);
    // Competência comes straight from the title, with no TValores field behind it.
    Caixa(
        cabeca, {35, y, 35, 8}, QStringLiteral("Competência"), [this] { return Titulo().Competencia(); }, f9,
        Centro);
    // ValorSempre prefixed with "R$ ", in bold 11 points.
    Caixa(
        cabeca, {70, y, 50, 8}, QStringLiteral("Valor do Documento"),
        [this] { return QStringLiteral("R$ ") + FValores.ValorSempre; }, f11n, Centro);
    Caixa(cabeca, {120, y, 35, 8}, QStringLiteral("Vencimento"), Valor(&TValores::VencimentoSempre), f11n,
          Centro);
    Caixa(cabeca, {155, y, W - 155, 8}, QStringLiteral("Número do Documento"),
          Valor(&TValores::NumeroDocumento), f11n, Centro);
    y += 8;
    Caixa(cabeca, {0, y, D, 12.5}, QStringLiteral("Pagador"));
    Texto(cabeca, {0.8, y + Legenda, D - 1.6, 3.2}, Valor(&TValores::Pagador), f9n);
    Texto(
        cabeca, {0.8, y + 6.2, D - 1.6, 3},
        [sacado] { return sacado().Logradouro + QLatin1Char(' ') + sacado().Numero + sacado().Complemento; },
        f9);
    Texto(
        cabeca, {0.8, y + 9.2, D - 1.6, 3},
        [sacado] {
            const TVzSacado& s = sacado();
            return QStringLiteral("CEP: ") + s.CEP + QStringLiteral(", ") + s.Bairro + QStringLiteral(", ") +
                   s.Cidade + QStringLiteral(" - ") + s.UF;
        },
        f9);
    Caixa(cabeca, {D, y, W - D, 12.5}, QStringLiteral("Código de Baixa"), Valor(&TValores::NossoNumero), f9,
          Direita);
    Linha(cabeca, 0, 33.6, W, 33.6);

    // 2. Free-text detail, in a fixed-pitch font.
    TBanda& detalhe = r.AdicionarBanda(TTipoBanda::Detalhe, 97.4);
    Rotulo(detalhe, {0, 0.5, 80, 4}, QStringLiteral("Detalhamento do Boleto:"), Fonte(9, true));
    // The Detalhamento lines, one per row, in a fixed-pitch font so text laid out in columns keeps
    // its columns within the 92 mm box.
    Texto(
        detalhe, {0, 5, 191.6, 92}, [this] { return Titulo().Detalhamento().join(QLatin1Char('\n')); },
        Fonte(9, false, QStringLiteral("Courier New")), Topo);
    TextoVertical(detalhe, {-3.9, 20, 3.6, 60}, softwareHouse);

    // 3. Payer's receipt.
    TBanda& recibo = r.AdicionarBanda(TTipoBanda::Detalhe, 53.7);
    recibo.AntesImprimir = PrepararBanda(false);
    // MontarCabeca draws the head. A right-aligned title fills the spot where the form band shows
    // its digitable line.
    MontarCabeca(recibo);
    Rotulo(recibo, {73, 2, W - 73, 10}, QStringLiteral("Recibo do Pagador"), Fonte(15),
           Qt::AlignRight | Qt::AlignBottom);
    y = 12;
    Caixa(recibo, {0, y, D, 6}, QStringLiteral("Local de Pagamento"), Valor(&TValores::LocalPagamento), f9);
    Caixa(recibo, {D, y, W - D, 6}, QStringLiteral("Vencimento"), Valor(&TValores::VencimentoSempre), f9n,
          Direita);
    Caixa(recibo, {0, y + 6, D, 11}, QStringLiteral("Beneficiário"));
    Texto(recibo, {0.8, y + 6 + Legenda, D - 1.6, 3.4}, Valor(&TValores::Beneficiario), f9);
    FonteDoEndereco(Texto(
        recibo, {0.8, y + 12.6, D - 1.6, 3.8},
        [cedente] {
            const TVzCedente& c = cedente();
            return c.Logradouro() + QLatin1Char(' ') + c.NumeroRes() + QLatin1Char(' ') + c.Complemento() +
                   QStringLiteral("  CEP: ") + c.CEP() + QStringLiteral(",  ") + c.Bairro() +
                   QStringLiteral(", ") + c.Cidade() + QLatin1Char(' ') + c.UF();
        },
        f9));
    // The right column from y + 6 holds Nosso Número and Valor in 6 mm boxes, then three boxes of
    // 10/3 mm. It ends at y + 28, level with the Beneficiário and Pagador boxes on the left.
    Caixa(recibo, {D, y + 6, W - D, 6}, QStringLiteral("Nosso Número"), Valor(&TValores::NossoNumero), f9,
          Direita);
    Caixa(recibo, {0, y + 17, D, 11}, QStringLiteral("Pagador"));
    Texto(
        recibo, {0.8, y + 17 + Legenda, D - 1.6, 3.4},
        [this, sacado] {
            const TVzSacado& s = sacado();
            // The prefix follows the payer's Pessoa, whereas FormatosBoleto::LinhaPagadorEntrega
            // goes by the document's length.
            return s.NomeSacado + QStringLiteral("  ") +
                   (s.Pessoa == TVzPessoa::pJuridica ? QStringLiteral("CNPJ: ") : QStringLiteral("CPF: ")) +
                   s.CNPJCPF;
        },
        f9);
    Texto(
        recibo, {0.8, y + 23.6, D - 1.6, 3.4},
        [sacado] {
            const TVzSacado& s = sacado();
            return s.Logradouro + QLatin1Char(' ') + s.Numero + s.Complemento + QStringLiteral("  CEP: ") +
                   s.CEP + QStringLiteral(", ") + s.Bairro + QStringLiteral(", ") + s.Cidade +
                   QLatin1Char(' ') + s.UF;
        },
        f9);
    // Uses ValorDocumento here, not the ValorSempre shown in the head band.
    Caixa(recibo, {D, y + 12, W - D, 6}, QStringLiteral("Valor do Documento"),
          Valor(&TValores::ValorDocumento), f9n, Direita);
    CaixasVazias(recibo, D, y + 18, W - D, 10.0 / 3,
                 {"( - ) Desconto / Abatimento", "( + ) Mora / Multa / Juros", "( = ) Valor Cobrado"});
    y += 28;
    Caixa(recibo, {0, y, 30, 6.5}, QStringLiteral("Data do Documento"), Valor(&TValores::DataDocumento), f9n);
    Caixa(recibo, {30, y, 40, 6.5}, QStringLiteral("Número do Documento"), Valor(&TValores::NumeroDocumento),
          f9n);
    Caixa(recibo, {70, y, 25, 6.5}, QStringLiteral("Espécie Doc."), Valor(&TValores::EspecieDoc), f9n);
    Caixa(recibo, {95, y, 25, 6.5}, QStringLiteral("Carteira"), Valor(&TValores::CarteiraTitulo), f9n);
    Caixa(recibo, {120, y, W - 120, 6.5}, QStringLiteral("Agencia / Codigo Beneficiário"),
          Valor(&TValores::CodigoCedente), f9n);
    Linha(recibo, 0, y + 6.5, W, y + 6.5);
    Rotulo(recibo, {D + 0.8, y + 6.7, W - D - 1.6, Legenda}, QStringLiteral("Autenticação Mecânica"), f8,
           Topo);
    // The cut line falls at 53.2 mm, 0.5 mm above the end of the 53.7 mm receipt band.
    LinhaCorte(recibo, 53.2);

    // 4. Compensation form.
    TBanda& ficha = r.AdicionarBanda(TTipoBanda::Detalhe, 101.6);
    ficha.AntesImprimir = PrepararBanda(true);
    MontarCabeca(ficha);
    Texto(ficha, {73, 2, W - 73, 10}, Valor(&TValores::LinhaDigitavel), Fonte(17),
          Qt::AlignRight | Qt::AlignBottom);
    y = 12;
    Caixa(ficha, {0, y, D, 7}, QStringLiteral("Local de Pagamento"), Valor(&TValores::LocalPagamento), f11);
    // This due-date box uses Vencimento, while the receipt above uses VencimentoSempre.
    Caixa(ficha, {D, y, W - D, 7}, QStringLiteral("Vencimento"), Valor(&TValores::Vencimento), f11n, Direita);
    y += 7;
    Caixa(ficha, {0, y, D, 10}, QStringLiteral("Beneficiário"));
    Texto(ficha, {0.8, y + Legenda, D - 1.6, 3.4}, Valor(&TValores::Beneficiario), f11);
    Texto(
        ficha, {0.8, y + 6.4, D - 1.6, 3.4},
        [cedente] {
            const TVzCedente& c = cedente();
            return c.Logradouro() + QLatin1Char(' ') + c.NumeroRes() + QLatin1Char(' ') + c.Complemento() +
                   QStringLiteral(" CEP: ") + c.CEP() + QStringLiteral(", ") + c.Bairro() +
                   QStringLiteral(", ") + c.Cidade() + QLatin1Char(' ') + c.UF();
        },
        f9)
        .AjustarFonte = true;
    Caixa(ficha, {D, y, W - D, 10}, QStringLiteral("Agência / Código Cedente"),
          Valor(&TValores::CodigoCedente), f11, Direita);
    y += 10;
    Caixa(ficha, {0, y, 30, 7}, QStringLiteral("Data do Documento"), Valor(&TValores::DataDocumento), f11,
          Centro);
    Caixa(ficha, {30, y, 40, 7}, QStringLiteral("Número do Documento"), Valor(&TValores::NumeroDocumento),
          f11, Centro);
    Caixa(ficha, {70, y, 25, 7}, QStringLiteral("Espécie Doc."), Valor(&TValores::EspecieDoc), f11, Centro);
    Caixa(ficha, {95, y, 15, 7}, QStringLiteral("Aceite"), Valor(&TValores::Aceite), f11, Centro);
    Caixa(ficha, {110, y, D - 110, 7}, QStringLiteral("Data do Processamento"),
          Valor(&TValores::DataProcessamento), f11, Centro);
    Caixa(ficha, {D, y, W - D, 7}, QStringLiteral("Nosso Número"), Valor(&TValores::NossoNumero), f11,
          Direita);
    y += 7;
    Caixa(ficha, {0, y, 30, 7}, QStringLiteral("Uso do Banco"));
    Caixa(ficha, {30, y, 25, 7}, QStringLiteral("Carteira"), Valor(&TValores::CarteiraTitulo), f11, Centro);
    Caixa(ficha, {55, y, 20, 7}, QStringLiteral("Espécie Moeda"), Valor(&TValores::EspecieMoeda), f11,
          Centro);
    Caixa(ficha, {75, y, 40, 7}, QStringLiteral("Quantidade"));
    Caixa(ficha, {115, y, D - 115, 7}, QStringLiteral("Valor"));
    Caixa(ficha, {D, y, W - D, 7}, QStringLiteral("( = ) Valor do Documento"),
          Valor(&TValores::ValorDocumento), f11n, Direita);
    y += 7;
    Caixa(ficha, {0, y, D, 24}, QStringLiteral("Instruções - Texto de responsabilidade do beneficiario."),
          Valor(&TValores::Instrucoes), Fonte(11, false, QStringLiteral("Courier New")), Topo);
    // Four 6 mm boxes match the 24 mm instructions box.
    CaixasVazias(ficha, D, y, W - D, 6,
                 {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( + ) Outros Acrescimos",
                  "( = ) Valor Cobrado"});
    y += 24;
    Caixa(ficha, {0, y, W, 12}, QStringLiteral("Pagador"));
    // Name, street, and CEP/district/city/state on three lines across the full width, since this
    // form has nothing beside the payer box.
    Texto(
        ficha, {0.8, y + Legenda, W - 1.6, 8.8},
        [sacado] {
            const TVzSacado& s = sacado();
            return s.NomeSacado + QLatin1Char('\n') + s.Logradouro + QLatin1Char(' ') + s.Numero +
                   s.Complemento + QLatin1Char('\n') + QStringLiteral("CEP: ") + s.CEP +
                   QStringLiteral(", ") + s.Bairro + QStringLiteral(", ") + s.Cidade + QLatin1Char(' ') +
                   s.UF;
        },
        f9, Topo);
    y += 12;
    Caixa(ficha, {0, y, W, 4}, {});
    Rotulo(ficha, {0.8, y + 0.3, 25, 3.4}, QStringLiteral("Sacador/Avalista:"), f8);
    Texto(ficha, {26, y + 0.3, W - 27, 3.4}, Valor(&TValores::NomeAvalista), f8);
    y += 4;
    Linha(ficha, 0, y, W, y);
    Barras(ficha, {1, y + 1, 103, 13}, Valor(&TValores::CodigoBarras));
    Rotulo(ficha, {D + 0.8, y + 0.2, W - D - 1.6, Legenda},
           QStringLiteral("Autenticação - Ficha de Compensação"), f8, Topo);

    // 5. Back page for mailing, on a page of its own.
    TBanda& verso = r.AdicionarBanda(TTipoBanda::Detalhe, 277.5);
    // Kept so that the head band's hook can show or hide this band for each title.
    FVerso = &verso;
    verso.AntesImprimir = PrepararBanda(false);
    const QFont f13 = Fonte(13), f16 = Fonte(16);
    // The company logo and trade name appear twice, at 21 and at 101 mm.
    for (double topo : {21.0, 101.0}) {
        LogoEmpresa(verso, {10, topo, 47, 11});
        Texto(
            verso, {60, topo, 140, 11}, [cedente] { return cedente().FantasiaCedente(); }, f16);
    }
    // Mailing block: name, street with number and complement, district, city with state, and CEP,
    // one per line.
    Texto(
        verso, {20, 130, 170, 30},
        [sacado] {
            const TVzSacado& s = sacado();
            return QStringList{s.NomeSacado,
                               s.Logradouro + QStringLiteral("  ") + s.Numero + QStringLiteral("  ") +
                                   s.Complemento,
                               s.Bairro, s.Cidade + QLatin1Char(' ') + s.UF, s.CEP}
                .join(QLatin1Char('\n'));
        },
        f13, Topo);
    Rotulo(verso, {0, 170, W, 7}, QStringLiteral("Remetente"), f16, Centro);
    // The sender block uses the same line order, with the phone after the trade name.
    Texto(
        verso, {20, 178, 170, 30},
        [cedente] {
            const TVzCedente& c = cedente();
            return QStringList{c.FantasiaCedente() + QStringLiteral("  ") + c.Telefone(),
                               c.Logradouro() + QLatin1Char(' ') + c.NumeroRes() + QLatin1Char(' ') +
                                   c.Complemento(),
                               c.Bairro(), c.Cidade() + QLatin1Char(' ') + c.UF(), c.CEP()}
                .join(QLatin1Char('\n'));
        },
        f13, Topo);
    Rotulo(verso, {0, 215, W, 7}, QStringLiteral("Para uso dos Correios"), f16, Centro);
    const char* const correios[] = {"Mudou-se",
                                    "Endereço insuficiente",
                                    "Não existe o nº indicado",
                                    "Desconhecido",
                                    "Recusado",
                                    "Não procurado",
                                    "Ausente",
                                    "Falecido",
                                    "Inf. escrita pelo porteiro / síndico"};
    // Nine reasons in columns of five: i / 5 picks the column, 60 mm apart, and i % 5 picks the 5
    // mm row. So item 7, "Falecido", lands at 80, 234 mm. The third column, from 140 mm, holds the
    // reinstatement fields.
    for (int i = 0; i < 9; ++i)
        Rotulo(verso, {20.0 + (i / 5) * 60, 224.0 + (i % 5) * 5, 58, 5},
               QStringLiteral("[   ] ") + QString::fromUtf8(correios[i]), f9);
    Rotulo(verso, {140, 224, 60, 5}, QStringLiteral("Reintegrado ao Serviço Postal em:"), f9);
    Rotulo(verso, {140, 230, 60, 8}, QStringLiteral("/     /"), Fonte(21, true), Centro);
    Rotulo(verso, {140, 244, 60, 5}, QStringLiteral("Responsável / Visto"), f9, Centro);
}

void TVzBoletoFCFortesFr::MontarTermica(TRelatorio& r) {
    // An 80 mm roll printed across its length: each title on a page 240 mm long.
    r.Pagina.Tamanho = QSizeF(80, 240);
    r.Pagina.Orientacao = TConfigPagina::Paisagem;
    r.Pagina.Margens = QMarginsF(2, 2, 2, 0);
    TBanda& b = r.AdicionarBanda(TTipoBanda::Detalhe, 75.7);
    b.AntesImprimir = PrepararBanda(true);
    const QFont c8 = Fonte(8, true), f8 = Fonte(8), f9 = Fonte(9), f9n = Fonte(9, true),
                f12n = Fonte(12, true);
    // The software house text sits in the 2 mm left margin, starting 1.9 mm left of the band.
    TextoVertical(b, {-1.9, 5, 1.8, 60}, [this] { return FBoletoFC.SoftwareHouse(); });

    // Stub, 42 mm wide: the form's own values.
    constexpr double L = 42;
    LogoBanco(b, {0, 0, L, 7});
    // Captures b by reference. Draws the row's top rule and caption, and adds a right-aligned,
    // shrink-to-fit value only when valor is set, so the other rows keep just their caption.
    const auto linhaCanhoto = [&](double y, const char* legenda, std::function<QString()> valor,
                                  bool negrito) {
        Linha(b, 0, y, L, y);
        Rotulo(b, {0.5, y + 0.2, 20, 3.6}, QString::fromUtf8(legenda), c8);
        if (valor)
            Texto(b, {18, y + 0.2, L - 18.5, 3.6}, std::move(valor), negrito ? f9n : f9, Direita)
                .AjustarFonte = true;
    };
    // Rows are 4 mm here: the installment row starts at 7.5 mm, and the nine table rows after it
    // end at 47.5 mm.
    double y = 7.5;
    Linha(b, 0, y, L, y);
    Rotulo(b, {0.5, y + 0.2, 20, 3.6}, QStringLiteral("Parcela"), c8);
    Texto(b, {18, y + 0.2, 12, 3.6}, Valor(&TValores::Parcela), f9, Direita);
    Texto(b, {30.5, y + 0.2, L - 31, 3.6}, Valor(&TValores::TotalParcelas), f9);
    y += 4;
    const struct {
        const char* legenda;
        TCampo campo;
        bool negrito;
    } canhoto[] = {{"Vencimento", &TValores::Vencimento, true},
                   {"Ag./Cód. Ben.", &TValores::CodigoCedente, false},
                   {"Esp.", nullptr, false},
                   {"(=)Valor do Doc.", &TValores::ValorDocumento, true},
                   {"(-)Desc./Abat.", nullptr, false},
                   {"(+)Mora/Multa", nullptr, false},
                   {"(=)Valor Cobrado", nullptr, false},
                   {"Núm. Doc.", &TValores::NumeroDocumento, false},
                   {"Nosso Núm.", &TValores::NossoNumero, false}};
    // Fields come from TValores. Only the "Esp." row gets a fixed "R$" value, matched by its
    // legend text, so renaming that legend loses the value. The other rows without a field stay
    // caption-only.
    for (const auto& c : canhoto) {
        std::function<QString()> valor;
        if (c.campo)
            valor = Valor(c.campo);
        else if (QLatin1String(c.legenda) == QLatin1String("Esp."))
            valor = [] { return QStringLiteral("R$"); };
        linhaCanhoto(y, c.legenda, valor, c.negrito);
        y += 4;
    }
    Linha(b, 0, y, L, y);
    Texto(
        b, {0.5, y + 0.3, L - 1, 9},
        [this] { return FValores.Beneficiario + QLatin1Char(' ') + FValores.EnderecoBeneficiarioCurto; }, f8,
        Topo)
        .QuebraLinha = true;
    y += 9.5;
    Texto(b, {0.5, y, L - 1, 3.5}, Valor(&TValores::Pagador), f8).AjustarFonte = true;
    Texto(b, {0.5, y + 3.5, L - 1, 3.5}, Valor(&TValores::CNPJCPF), f8);
    PeCanhoto(b, y + 7.5, L, 6, Valor(&TValores::Orientacoes), c8);

    // Compensation form, from 45.5 mm.
    constexpr double X = 45.5, W = 235.7, D = 195;
    // The form runs from X = 45.5 to W = 235.7 mm, with the right column from D = 195 mm. Its head
    // is 8.5 mm tall.
    CabecaFicha(b, X, W, 8.5, Valor(&TValores::CodigoBanco), Valor(&TValores::LinhaDigitavel),
                Fonte(16, true));
    y = 8.5;
    // Reads y by reference on each call, so a row's boxes follow the latest y += and need only
    // their left and right edges. The font is shrunk to fit whenever Caixa returns an element.
    const auto caixa = [&](double x1, double x2, double alt, const char* legenda,
                           std::function<QString()> valor = {}, const QFont& fonte = Fonte(9),
                           Qt::Alignment al = Qt::AlignLeft | Qt::AlignVCenter) {
        TElemento* e =
            Caixa(b, {x1, y, x2 - x1, alt}, QString::fromUtf8(legenda), std::move(valor), fonte, al);
        if (e) e->AjustarFonte = true;
    };
    caixa(X, D, 6, "Local de Pagamento", Valor(&TValores::LocalPagamento));
    caixa(D, W, 6, "Vencimento", Valor(&TValores::Vencimento), f12n, Direita);
    y += 6;
    Caixa(b, {X, y, D - X, 8}, QStringLiteral("Beneficiário"));
    Texto(b, {X + 0.8, y + Legenda, D - X - 1.6, 2.5}, Valor(&TValores::Beneficiario), f8).AjustarFonte =
        true;
    Texto(b, {X + 0.8, y + 5.5, D - X - 1.6, 2.5}, Valor(&TValores::EnderecoBeneficiarioCurto), f8)
        .AjustarFonte = true;
    caixa(D, W, 8, "Ag./Cód. Ben.", Valor(&TValores::CodigoCedente), f9, Direita);
    y += 8;
    caixa(X, X + 28, 6, "Data do Documento", Valor(&TValores::DataDocumento), f9, Centro);
    caixa(X + 28, X + 70, 6, "Número do Documento", Valor(&TValores::NumeroDocumento), f9, Centro);
    caixa(X + 70, X + 92, 6, "Espécie Doc.", Valor(&TValores::EspecieDoc), f9, Centro);
    caixa(X + 92, X + 107, 6, "Aceite", Valor(&TValores::Aceite), f9, Centro);
    caixa(X + 107, D, 6, "Data do Processamento", Valor(&TValores::DataProcessamento), f9, Centro);
    caixa(D, W, 6, "Nosso Núm.", Valor(&TValores::NossoNumero), f9n, Direita);
    y += 6;
    caixa(X, X + 28, 6, "Uso do Banco");
    caixa(X + 28, X + 55, 6, "Carteira", Valor(&TValores::Carteira), f9, Centro);
    caixa(X + 55, X + 75, 6, "Moeda", Valor(&TValores::EspecieMoeda), f9, Centro);
    caixa(X + 75, X + 110, 6, "Quantidade", [] { return QStringLiteral(" "); });
    caixa(X + 110, D, 6, "Valor");
    caixa(D, W, 6, "( = ) Valor do Documento", Valor(&TValores::ValorDocumento), f9n, Direita);
    y += 6;
    Caixa(b, {X, y, D - X, 15}, QStringLiteral("Instruçðes (Texto de responsabilidade do beneficiário.)"),
          Valor(&TValores::Instrucoes), Fonte(8, true, QStringLiteral("Courier New")), Topo);
    // Five 3 mm boxes fill the 15 mm beside the instructions.
    CaixasVazias(b, D, y, W - D, 3,
                 {"( - ) Desconto / Abatimento", "( - ) Outras Deducoes", "( + ) Mora / Multa / Juros",
                  "( + ) Outros Acrescimos", "( = ) Valor Cobrado"});
    y += 15;
    Caixa(b, {X, y, D - X, 8}, QStringLiteral("Pagador"));
    // The payer name starts 12 mm into the box, on the caption row next to "Pagador". The address
    // takes the line below it.
    Texto(b, {X + 12, y + 0.3, D - X - 13, 3.5}, Valor(&TValores::Pagador), f8);
    Texto(b, {X + 0.8, y + 4, D - X - 1.6, 3.5}, Valor(&TValores::EnderecoPagador), f8).AjustarFonte = true;
    Caixa(b, {D, y, W - D, 4}, QStringLiteral("CPF / CNPJ"));
    Texto(b, {D + 12, y + 0.3, W - D - 12.5, 3.5}, Valor(&TValores::CNPJCPF), Fonte(8, true), Direita)
        .AjustarFonte = true;
    Caixa(b, {D, y + 4, W - D, 4}, QStringLiteral("Código de Baixa"));
    y += 8;
    Caixa(b, {X, y, W - X, 3.5}, {});
    Rotulo(b, {X + 0.8, y + 0.2, 12, 3.2}, QStringLiteral("Sacador/"), f8);
    Texto(
        b, {X + 13, y + 0.2, W - X - 14, 3.2},
        [this] {
            // Built from the title at print time rather than from BlocoAvalista. It is empty when
            // the guarantor has no name.
            const TVzSacadoAvalista& a = Titulo().Sacado().SacadoAvalista;
            if (a.NomeAvalista.isEmpty()) return QString();
            return a.NomeAvalista + QStringLiteral(" - ") + FormatosBoleto::PrefixoDocumento(a.Pessoa) +
                   QLatin1Char(' ') + a.CNPJCPF + a.Logradouro + QLatin1Char(' ') + a.Numero +
                   QLatin1Char(' ') + a.Complemento + QStringLiteral(" - ") + a.Bairro +
                   QStringLiteral(", ") + a.Cidade + QStringLiteral(" / ") + a.UF + QStringLiteral(" - ") +
                   a.CEP;
        },
        f8)
        .AjustarFonte = true;
    y += 3.5;
    Linha(b, X, y, W, y);
    // The bar code is 103 by 12 mm and starts 1 mm in from the form's left edge, 0.5 mm below the
    // last rule.
    Barras(b, {X + 1, y + 0.5, 103, 12}, Valor(&TValores::CodigoBarras));
    Rotulo(b, {D + 0.8, y + 0.2, W - D - 1.6, Legenda}, QStringLiteral("Autenticação - Ficha de Compensação"),
           f8, Topo)
        .AjustarFonte = true;
}
