/*
 * Reads money a user typed into a plain edit and, when the text does not read, names that edit by
 * the caption the user sees. The caption comes from the first source that gives a non-empty text:
 * the form's own caption for the control, then a label just before it in a form or grid, then the
 * placeholder, then the object name. An unreadable value shows one warning, selects the text in
 * the edit and aborts the action.
 */
#include "ValorDigitado.h"

#include "Forma.h"
#include "Mensagens.h"
#include "dbcontroles/LigacaoCampo.h"

#include "platform/core/Excecoes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The mnemonic ampersand is dropped before trimming, and each trailing colon goes in turn, so
// "&Valor ::" becomes "Valor".
QString ValorDigitadoSemDoisPontos(QString t) {
    t.remove(QLatin1Char('&'));
    t = t.trimmed();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t.trimmed();
}

// The label placed just before the control in its parent's form or grid.
const QLabel* ValorDigitadoRotuloAoLado(const QWidget* controle) {
    const QWidget* pai = controle->parentWidget();
    if (!pai) return nullptr;
    // Layouts nested under the parent are searched too. A form layout counts only if it holds the
    // control as a field with a QLabel for it. A grid layout counts only if the cell just to the
    // left holds a QLabel.
    for (const QLayout* l : pai->findChildren<QLayout*>()) {
        if (auto* form = qobject_cast<const QFormLayout*>(l))
            if (auto* r = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(controle))))
                return r;
        if (auto* grade = qobject_cast<const QGridLayout*>(l)) {
            const int i = grade->indexOf(controle);
            if (i < 0) continue;
            int linha, coluna, linhas, colunas;
            grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            // A control in the first column has no cell to its left.
            if (coluna == 0) continue;
            if (QLayoutItem* antes = grade->itemAtPosition(linha, coluna - 1))
                if (auto* r = qobject_cast<const QLabel*>(antes->widget())) return r;
        }
    }
    return nullptr;
}

} // namespace

QString LegendaControle(const QWidget* controle) {
    if (const QString t = Forma::LegendaDoRotulo(controle); !t.isEmpty()) return t;
    if (const QLabel* l = ValorDigitadoRotuloAoLado(controle)) {
        const QString t = ValorDigitadoSemDoisPontos(l->text());
        if (!t.isEmpty()) return t;
    }
    if (auto* e = qobject_cast<const QLineEdit*>(controle); e && !e->placeholderText().isEmpty())
        return ValorDigitadoSemDoisPontos(e->placeholderText());
    return controle->objectName();
}

Currency ValorDigitado(QLineEdit* edit) {
    const QString texto = edit->text().trimmed();
    // An empty or all-blank edit gives the default Currency with no message.
    if (texto.isEmpty()) return {};
    bool ok = false;
    const Currency valor = Currency::LerDigitado(texto, &ok);
    if (ok) return valor;
    MensagemAviso(MensagemValorInvalido(texto, FieldType::Currency, LegendaControle(edit)));
    edit->setFocus();
    edit->selectAll();
    Abort();
}
