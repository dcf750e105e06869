/*
 * Helpers shared by the printouts: a scoped status window, the printer component's settings moved
 * onto a report's print options and margins, the PDF path, logo loading and placing, text fitting
 * and phone formatting. The TDFeReportFortes members keep no state of their own. Each one reads
 * its arguments and writes only the report element, image or options it is given. A
 * TStatusRelatorio kept on the stack around layout or PDF work closes its window from the
 * destructor on any exit, exceptions included.
 */
#include "nfe/issuing/danfe/DFeReportFortes.h"

#include "platform/ui/Mensagens.h"

#include "nfe/transmission/VzDFeReport.h"
#include "platform/core/Excecoes.h"
#include "platform/core/Texto.h"
#include "platform/report/MedidaTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

TStatusRelatorio::TStatusRelatorio(const TVzDFeReport& impressora, const QString& titulo,
                                   const QString& texto)
    : FAtivo(impressora.MostraStatus) {
    // MostraStatus is read once here and stored. The destructor uses the stored flag, so a window
    // that was opened is still closed even if the setting changes meanwhile.
    if (FAtivo) MostrarStatusNFe(titulo, texto, true);
}

TStatusRelatorio::~TStatusRelatorio() {
    if (FAtivo) MostrarStatusNFe({}, {}, false);
}

TOpcoesImpressao TDFeReportFortes::AjustarReport(const TVzDFeReport& danfe) {
    TOpcoesImpressao opcoes;
    // The dialog is asked for only when setup is on and no preview is shown. Copies stay at the
    // options' default unless the component gives a positive count.
    opcoes.MostrarDialogo = danfe.MostraSetup && !danfe.MostraPreview;
    opcoes.Impressora = danfe.Impressora;
    if (danfe.NumCopias() > 0) opcoes.Copias = danfe.NumCopias();
    return opcoes;
}

void TDFeReportFortes::AjustarMargem(TRelatorio& relatorio, const TVzDFeReport& danfe) {
    relatorio.Pagina.Margens =
        QMarginsF(danfe.MargemEsquerda, danfe.MargemSuperior, danfe.MargemDireita, danfe.MargemInferior);
}

QString TDFeReportFortes::AjustarFiltroPDF(const QString& arquivo) {
    const QString nome = arquivo.trimmed();
    if (nome.isEmpty()) throw EVeloraErro(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    const QFileInfo info(nome);
    // A bare name goes to the application's folder, or to the current folder when that path is
    // empty, and no folder is created for it. A name with a '/' is made absolute, and its folder
    // is made with mkpath.
    if (!nome.contains(QLatin1Char('/'))) {
        QString pasta = QCoreApplication::applicationDirPath();
        if (pasta.isEmpty()) pasta = QDir::currentPath();
        return pasta + QLatin1Char('/') + nome;
    }
    const QString pasta = info.absolutePath();
    if (!QDir().mkpath(pasta))
        throw EVeloraErro(QStringLiteral("Erro ao gerar PDF. Diretório: ") + pasta +
                          QStringLiteral(" não pode ser criado"));
    return info.absoluteFilePath();
}

bool TDFeReportFortes::CarregarLogo(QImage& imagem, const QString& logo) {
    imagem = QImage();
    if (logo.trimmed().isEmpty()) return false;
    // An existing file is loaded by its path. Any other text is taken as the image's own bytes,
    // one Latin-1 character per byte.
    if (QFileInfo(logo).isFile()) return imagem.load(logo);
    if (!imagem.loadFromData(logo.toLatin1())) {
        imagem = QImage();
        return false;
    }
    return true;
}

void TDFeReportFortes::DiminuirFonteSeNecessario(TElemento& memo, int minimo) {
    QFont fonte = memo.Fonte;
    // A minimum of zero or less becomes one point.
    const double menor = minimo <= 0 ? 1 : minimo;
    const QString texto = memo.TextoAtual();
    while (fonte.pointSizeF() > menor && MedidaTexto::Largura(fonte, texto) > memo.Area.width())
        fonte.setPointSizeF(fonte.pointSizeF() - 1);
    memo.Fonte = fonte;
}

QString TDFeReportFortes::EspacejarTextoGrafico(const QString& texto, double larguraMm, const QFont& fonte) {
    const QStringList partes = texto.split(QLatin1Char('|'));
    const int marcas = int(partes.size()) - 1;
    // base is the length without the '|' marks, so each mark is replaced by blanks and never kept.
    const int base = int(texto.size()) - marcas;
    // The text widened to `tamanho` characters: blanks spread over the marks, the remainder to the last.
    const auto alargar = [&](int tamanho) {
        const int brancos = std::max(0, tamanho - base);
        if (marcas == 0) return texto + QString(brancos, QLatin1Char(' '));
        QString s = partes[0];
        for (int i = 1; i <= marcas; ++i) {
            // Example: "A|B|C" at size 8 has base 3, so five blanks go over two marks. 5/2 = 2 go
            // to each mark and the 5%2 = 1 extra goes to the last, giving "A  B   C".
            const int n = brancos / marcas + (i > marcas - brancos % marcas ? 1 : 0);
            s += QString(n, QLatin1Char(' ')) + partes[i];
        }
        return s;
    };
    int tamanho = int(texto.size());
    // Sizes grow one character at a time, starting from the text's own length, until the width is
    // reached. The size before that is returned, so a text already too wide comes back with one
    // blank per mark.
    do {
        ++tamanho;
    } while (MedidaTexto::Largura(fonte, alargar(tamanho)) < larguraMm);
    return alargar(tamanho - 1);
}

void TDFeReportFortes::AjustarLogo(TElemento& imagem, const TExpandeLogoMarcaConfig& config) {
    imagem.Ajuste = config.Esticar       ? TAjusteImagem::Esticar
                    : config.Dimensionar ? TAjusteImagem::Proporcional
                                         : TAjusteImagem::Natural;
    // Stretch wins over proportional. The place and size are replaced only when some measure is
    // positive, and then all four are taken, in report pixels converted by Px.
    if (config.Altura > 0 || config.Esquerda > 0 || config.Topo > 0 || config.Largura > 0)
        imagem.Area = QRectF(Px(config.Esquerda), Px(config.Topo), Px(config.Largura), Px(config.Altura));
}

QString FormatarFone(const QString& fone) {
    QString d = Texto::SomenteNumeros(fone);
    const bool comZero = d.startsWith(QLatin1Char('0'));
    // Whether the number began with a zero is noted before every leading zero is dropped.
    while (d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    if (d.isEmpty()) return {};
    // Over twelve digits, the first two are kept as the country code and the zeros after them are
    // dropped. For example, "55011987654321" becomes "5511987654321" and prints as
    // "+55(11)98765-4321".
    if (d.size() > 12) {
        QString resto = d.mid(2);
        while (resto.startsWith(QLatin1Char('0')))
            resto.remove(0, 1);
        d = d.left(2) + resto;
    }
    const int n = int(d.size());
    QString mascara;
    if (n == 9)
        mascara = QStringLiteral("*****-****");
    else if (n == 10)
        mascara = comZero && d.mid(1, 2) == QLatin1String("00") ? QStringLiteral("****-***-****")
                                                                : QStringLiteral("(**)****-****");
    else if (n == 11)
        mascara = QStringLiteral("(**)*****-****");
    else if (n == 12)
        mascara = QStringLiteral("+**(**)****-****");
    else if (n > 12)
        mascara = QStringLiteral("+**(**)*****-****");
    else
        mascara = QStringLiteral("****-****");
    QString saida = mascara;
    // Digits fill the mask's '*' slots from the right. Any slots left when the digits run out
    // become '0'.
    int k = n - 1;
    for (int i = int(mascara.size()) - 1; i >= 0; --i)
        if (mascara[i] == QLatin1Char('*')) saida[i] = k >= 0 ? d[k--] : QLatin1Char('0');
    return saida;
}
