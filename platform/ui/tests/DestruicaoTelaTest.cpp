#include "platform/ui/DestruicaoTela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen whose field, when left, runs the screen's own work: wired to the screen itself and, as the
// look-up fields are, to a control of the screen.
class TTelaComCampo : public QWidget {
public:
    explicit TTelaComCampo(int& chamadas) : FChamadas(chamadas) {
        auto* layout = new QHBoxLayout(this);
        Campo = new QLineEdit(this);
        auto* vizinho = new QLineEdit(this);
        layout->addWidget(Campo);
        layout->addWidget(vizinho);
        connect(Campo, &QLineEdit::editingFinished, this, [this] { Trabalhar(); });
        connect(Campo, &QLineEdit::editingFinished, vizinho, [this] { Trabalhar(); });
    }
    ~TTelaComCampo() override { DesligarTela(this); }

    QLineEdit* Campo;

private:
    void Trabalhar() { ++FChamadas; }
    int& FChamadas;
};

} // namespace

// A screen destroyed while shown, with the focus in a field the user typed into: the field loses the
// focus as the window goes, and nothing of the screen's work runs on a screen being taken apart.
TEST(DestruicaoTela, TelaDestruidaAbertaNaoRodaOTrabalhoDosCampos) {
    int chamadas = 0;
    // Shown, active, the focus in its field and something typed there.
    const auto aberta = [&chamadas](const QString& digitado) {
        auto tela = std::make_unique<TTelaComCampo>(chamadas);
        tela->show();
        QApplication::setActiveWindow(tela.get());
        tela->Campo->setFocus();
        tela->Campo->setText(digitado);
        return tela;
    };
    auto tela = aberta(QStringLiteral("3"));
    ASSERT_EQ(QApplication::focusWidget(), tela->Campo);
    tela.reset();
    EXPECT_EQ(chamadas, 0);

    // Closed first, as the user closes it, the screen still does its work on leaving the field.
    auto outra = aberta(QStringLiteral("4"));
    ASSERT_EQ(QApplication::focusWidget(), outra->Campo);
    outra->close();
    EXPECT_EQ(chamadas, 2);
}
