/*
 * Builders that fill Qt layouts from initializer lists, so a screen's constructor reads as its
 * contents in order. Pecas is the core: Fila and Pilha wrap it around a new box layout, and Linhas
 * and Tabela do the same for form and grid layouts. The remaining helpers derive a field's caption
 * from its buddy label, size edits by character widths, and keep one grid column stretching as the
 * model changes.
 */
#include "Forma.h"

#include "AreaRolagem.h"

#include <QAbstractItemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Forma {

QBoxLayout* Pecas(QBoxLayout* layout, std::initializer_list<TPeca> pecas) {
    for (const TPeca& p : pecas) {
        // A control is added with its stretch factor. Otherwise a layout is added. A piece with
        // neither becomes a stretch with the piece's factor.
        if (p.Controle)
            layout->addWidget(p.Controle, p.Estica);
        else if (p.Layout)
            layout->addLayout(p.Layout, p.Estica);
        else
            layout->addStretch(p.Estica);
    }
    return layout;
}

QHBoxLayout* Fila(std::initializer_list<TPeca> pecas) {
    auto* fila = new QHBoxLayout;
    Pecas(fila, pecas);
    return fila;
}

QVBoxLayout* Pilha(std::initializer_list<TPeca> pecas) {
    auto* pilha = new QVBoxLayout;
    Pecas(pilha, pecas);
    return pilha;
}

QFormLayout* Linhas(QFormLayout* form, std::initializer_list<TLinha> linhas) {
    for (const TLinha& l : linhas) {
        // A captioned line pairs the caption with its control or layout. Without a caption, the
        // piece spans the whole row.
        if (l.Rotulada && l.Peca.Controle)
            form->addRow(l.Rotulo, l.Peca.Controle);
        else if (l.Rotulada)
            form->addRow(l.Rotulo, l.Peca.Layout);
        else if (l.Peca.Controle)
            form->addRow(l.Peca.Controle);
        else
            form->addRow(l.Peca.Layout);
    }
    return form;
}

QFormLayout* Linhas(std::initializer_list<TLinha> linhas) {
    return Linhas(new QFormLayout, linhas);
}

QGridLayout* Tabela(QGridLayout* grade, int colunas, std::initializer_list<TLinha> linhas) {
    // Each line placed adds two items, a label and its control or layout, so half the count is the
    // number of pairs already present. A later call therefore continues where the last one
    // stopped.
    int n = grade->count() / 2;
    for (const TLinha& l : linhas) {
        // Example: with colunas 2 and 3 pairs already placed, n = 3 goes to row 1, caption in
        // column 2 and control in column 3.
        grade->addWidget(new QLabel(l.Rotulo), n / colunas, (n % colunas) * 2);
        if (l.Peca.Controle)
            grade->addWidget(l.Peca.Controle, n / colunas, (n % colunas) * 2 + 1);
        else
            grade->addLayout(l.Peca.Layout, n / colunas, (n % colunas) * 2 + 1);
        ++n;
    }
    return grade;
}

QGroupBox* Grupo(const QString& titulo, QWidget* pai, QLayout* conteudo, const QString& nome) {
    auto* grupo = new QGroupBox(titulo, pai);
    if (!nome.isEmpty()) grupo->setObjectName(nome);
    grupo->setLayout(conteudo);
    return grupo;
}

QWidget* Junto(QWidget* pai, QHBoxLayout* fila) {
    auto* junto = new QWidget(pai);
    // With no margin of its own, the row lines up with the form's other fields.
    fila->setContentsMargins(0, 0, 0, 0);
    junto->setLayout(fila);
    return junto;
}

QVBoxLayout* PaginaRolagem(QTabWidget* abas, const QString& titulo) {
    auto* pagina = new QWidget(abas);
    auto* fora = new QVBoxLayout(pagina);
    fora->setContentsMargins(0, 0, 0, 0);
    auto* conteudo = new QWidget;
    auto* coluna = new QVBoxLayout(conteudo);
    // The outer layout has no margins, so the TAreaRolagem fills the tab. Callers add their
    // controls to the returned column inside conteudo.
    fora->addWidget(new TAreaRolagem(conteudo, pagina));
    abas->addTab(pagina, titulo);
    return coluna;
}

QString LegendaDoRotulo(const QWidget* campo) {
    // Every QLabel in the field's window is searched. The first one whose buddy is this field and
    // whose cleaned text is not empty wins; for example "&Data:" gives "Data".
    for (const QLabel* l : campo->window()->findChildren<QLabel*>())
        if (l->buddy() == campo) {
            QString t = l->text();
            t.remove(QLatin1Char('&'));
            // Trailing colons and spaces are stripped in any mix, so "Nome : " becomes "Nome".
            while (t.endsWith(QLatin1Char(':')) || t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            if (!t.isEmpty()) return t;
        }
    return {};
}

int LarguraDigitos(const QWidget* campo, int caracteres) {
    // The width of a zero times the count, plus 14 pixels for frame and margins. Example: a
    // 7-pixel zero and 8 digits give 70.
    return campo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * caracteres + 14;
}

QLineEdit* NomeAoLado(QWidget* pai, const QString& coluna) {
    auto* nome = new QLineEdit(pai);
    nome->setObjectName(QStringLiteral("edtNome") + coluna);
    nome->setReadOnly(true);
    // Room for 28 'M' characters, the widest common letter.
    nome->setMinimumWidth(nome->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 28);
    return nome;
}

void ColunaQueEstica(QTableView* grade, const QString& legenda) {
    QHeaderView* cabecalho = grade->horizontalHeader();
    // Every column is sized to its contents, and the last section does not stretch, so only the
    // column matching the caption takes the spare room.
    cabecalho->setStretchLastSection(false);
    cabecalho->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto aplicar = [grade, legenda] {
        QAbstractItemModel* m = grade->model();
        if (!m) return;
        // The header text must equal the caption exactly. Columns that do not match go back to
        // sizing to their contents.
        for (int c = 0; c < m->columnCount(); ++c)
            grade->horizontalHeader()->setSectionResizeMode(
                c, m->headerData(c, Qt::Horizontal).toString() == legenda ? QHeaderView::Stretch
                                                                          : QHeaderView::ResizeToContents);
    };
    // The signals are connected only on the model present at this call, so the grid needs its
    // model before this is called for the stretch to be kept. aplicar also runs once right away.
    if (QAbstractItemModel* m = grade->model()) {
        QObject::connect(m, &QAbstractItemModel::modelReset, grade, aplicar);
        QObject::connect(m, &QAbstractItemModel::columnsInserted, grade, aplicar);
        QObject::connect(m, &QAbstractItemModel::headerDataChanged, grade, aplicar);
    }
    aplicar();
}

} // namespace Forma
