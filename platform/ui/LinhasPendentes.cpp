#include "LinhasPendentes.h"

#include "LogExcecao.h"
#include "Mensageiro.h"
#include "Mensagens.h"
#include "SaidaTela.h"

#include "dbcontroles/DelegadoGrade.h"
#include "dbcontroles/ModeloGrade.h"

#include "platform/core/Excecoes.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetModel.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

namespace {

Dataset* DatasetDaGrade(const QAbstractItemView& grade) {
    if (auto* m = qobject_cast<const TModeloGrade*>(grade.model())) return m->GetDataset();
    if (auto* m = qobject_cast<const DatasetModel*>(grade.model())) return m->GetDataset();
    return nullptr;
}

bool Editando(const Dataset& ds) {
    return ds.Active() && (ds.State() == DatasetState::Edit || ds.State() == DatasetState::Insert);
}

// While the rows are written, the boxes that say why one cannot be are held for the one question that
// follows; questions still reach the clerk. What a write that went through showed is shown after it.
class TMotivosRetidos {
public:
    TMotivosRetidos() {
        auto retido = std::make_unique<TMensageiroRetido>(*this);
        FRetido = retido.get();
        FAnterior = DefinirMensageiro(std::move(retido));
        FRetido->Anterior = FAnterior.get();
    }
    ~TMotivosRetidos() { DefinirMensageiro(std::move(FAnterior)); }
    TMotivosRetidos(const TMotivosRetidos&) = delete;
    TMotivosRetidos& operator=(const TMotivosRetidos&) = delete;

    // The reasons as the question tells them, without the boxes' greeting.
    QStringList Textos() const {
        const QString saudacao = TextoParaUsuario(QString());
        QStringList textos;
        for (const TCaixa& c : FCaixas)
            textos << (!saudacao.isEmpty() && c.Texto.startsWith(saudacao) ? c.Texto.mid(saudacao.size())
                                                                           : c.Texto)
                          .trimmed();
        return textos;
    }
    // Shows the boxes held, as they would have been shown.
    void Mostrar() {
        TMensageiro& m = *FAnterior;
        for (const TCaixa& c : std::exchange(FCaixas, {})) {
            if (c.Tipo == TCaixa::Aviso)
                m.Aviso(c.Texto);
            else if (c.Tipo == TCaixa::Erro)
                m.AvisoErro(c.Titulo, c.Texto);
            else
                m.Mostrar(c.Icone, c.Titulo, c.Texto);
        }
    }

private:
    struct TCaixa {
        enum { Caixa, Aviso, Erro } Tipo;
        TMensageiro::Icone Icone;
        QString Titulo, Texto;
    };
    class TMensageiroRetido : public TMensageiro {
    public:
        explicit TMensageiroRetido(TMotivosRetidos& dono) : Dono(dono) {}
        void Mostrar(Icone icone, const QString& titulo, const QString& texto) override {
            Dono.FCaixas.append({TCaixa::Caixa, icone, titulo, texto});
        }
        void Aviso(const QString& texto) override {
            Dono.FCaixas.append({TCaixa::Aviso, Icone::Aviso, {}, texto});
        }
        void AvisoErro(const QString& titulo, const QString& texto) override {
            Dono.FCaixas.append({TCaixa::Erro, Icone::Erro, titulo, texto});
        }
        bool Confirmar(const QString& titulo, const QString& texto) override {
            return Anterior->Confirmar(titulo, texto);
        }
        bool Escolher(const QString& titulo, const QString& texto, const QString& padrao,
                      const QString& outra) override {
            return Anterior->Escolher(titulo, texto, padrao, outra);
        }
        bool Questionar(const QString& titulo, const QString& texto, bool destaque) override {
            return Anterior->Questionar(titulo, texto, destaque);
        }
        void StatusNFe(const QString& titulo, const QString& status, bool mostrar) override {
            Anterior->StatusNFe(titulo, status, mostrar);
        }

        TMotivosRetidos& Dono;
        TMensageiro* Anterior = nullptr;
    };

    QList<TCaixa> FCaixas;
    TMensageiroRetido* FRetido = nullptr;
    std::unique_ptr<TMensageiro> FAnterior;
};

// Runs `gravar` with the boxes that say why something cannot be written held back. Refused, the clerk is
// told why in one question and chooses to go back to what was typed or to give it up (the cells of `tela`
// then closed unwritten). `mostrou` tells whether a box was shown on the way.
TDestinoDigitado GravarOuPerguntar(QWidget* tela, const std::function<bool()>& gravar,
                                   bool* mostrou = nullptr) {
    bool gravado = true;
    QStringList motivos;
    {
        TMotivosRetidos retidos;
        gravado = gravar();
        if (gravado) retidos.Mostrar();
        motivos = retidos.Textos();
    }
    if (mostrou) *mostrou = !gravado || !motivos.isEmpty();
    if (gravado) return TDestinoDigitado::Gravado;
    // The screen stays open: the clerk is told why and chooses to go back to the row or to give it up.
    QString pergunta = QStringLiteral("A linha digitada não pôde ser gravada.");
    if (!motivos.isEmpty()) pergunta += QStringLiteral("\n\n") + motivos.join(QStringLiteral("\n"));
    pergunta += QStringLiteral("\n\nDeseja voltar à linha para corrigi-la, ou descartá-la?");
    const bool descartada = DescartarCelulasDigitadas(tela, [&pergunta] {
        return MensagemEscolha(pergunta, QStringLiteral("Voltar à linha"), QStringLiteral("Descartar"));
    });
    return descartada ? TDestinoDigitado::Descartado : TDestinoDigitado::Mantido;
}

} // namespace

bool GravarLinhasPendentes(QWidget* tela, const QList<Dataset*>& detalhes) {
    const TDestinoDigitado destino = GravarOuPerguntar(tela, [&] {
        bool gravado = true;
        for (QAbstractItemView* grade : tela->findChildren<QAbstractItemView*>())
            if (Dataset* ds = DatasetDaGrade(*grade);
                ds && detalhes.contains(ds) && !GravarCelulaAberta(*grade))
                gravado = false;
        for (Dataset* ds : detalhes) {
            if (!gravado) break;
            if (!Editando(*ds)) continue;
            // A new row holding only its defaults is nothing typed.
            if (ds->State() == DatasetState::Insert && !ds->Modified())
                ds->Cancel();
            else
                gravado = Protegido([ds] { ds->Post(); });
        }
        return gravado;
    });
    if (destino == TDestinoDigitado::Mantido) return false;
    if (destino == TDestinoDigitado::Descartado)
        for (Dataset* ds : detalhes)
            if (Editando(*ds)) ds->Cancel();
    return true;
}

TDestinoDigitado GravarCelulaAoClicar(QAbstractItemView& grade, bool& mostrou) {
    return GravarOuPerguntar(
        grade.parentWidget(), [&grade] { return GravarCelulaAberta(grade); }, &mostrou);
}

void GravarDetalhesAntesDoMestre(QWidget* tela, Dataset* mestre, const QList<Dataset*>& detalhes) {
    const QPointer<QWidget> dono(tela);
    const QList<QPointer<Dataset>> vigiados(detalhes.begin(), detalhes.end());
    const auto antes = [dono, vigiados](Dataset::Evento proprio) {
        return [dono, vigiados, proprio](Dataset& m) {
            QList<Dataset*> abertos;
            for (const QPointer<Dataset>& ds : vigiados)
                if (ds) abertos << ds;
            if (dono && !GravarLinhasPendentes(dono, abertos)) Abort();
            if (proprio) proprio(m);
        };
    };
    mestre->BeforeScroll = antes(mestre->BeforeScroll);
    mestre->BeforeInsert = antes(mestre->BeforeInsert);
    mestre->BeforePost = antes(mestre->BeforePost);
    // Rows typed under a master just deleted go with it: left pending, the next move would write them
    // under whichever master is current then.
    mestre->AfterDelete = [dono, vigiados, proprio = mestre->AfterDelete](Dataset& m) {
        if (dono)
            for (QAbstractItemView* grade : dono->findChildren<QAbstractItemView*>())
                if (Dataset* ds = DatasetDaGrade(*grade); ds && vigiados.contains(ds))
                    if (QWidget* editor = CelulaAberta(*grade)) DescartarCelula(editor);
        for (const QPointer<Dataset>& ds : vigiados)
            if (ds && Editando(*ds)) ds->Cancel();
        if (proprio) proprio(m);
    };
}
