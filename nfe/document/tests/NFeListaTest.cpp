/*
 * Exercises the list container behind the invoice's collections through several of its
 * instantiations. It covers adding items and getting them back by index, the addresses of items
 * staying put as the list grows, replacing, deleting and clearing. It also covers the error raised
 * for an index out of range, and copying through Assign, copy construction and self-assignment.
 * The payment list also carries the change value vTroco, which copying and equality take into
 * account. One helper builds a three-instalment list and another reads back its numbers, so each
 * case compares the whole list in one check.
 */
#include "nfe/document/NFeLista.h"
#include "nfe/document/NFeItens.h"
#include "nfe/document/NFeTotais.h"

#include "testsupport/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TDupCollection TresParcelas() {
    TDupCollection lista;
    for (const char* n : {"001", "002", "003"})
        lista.New().nDup = QString::fromLatin1(n);
    return lista;
}

QStringList Numeros(const TDupCollection& lista) {
    QStringList n;
    for (int i = 0; i < lista.Count(); ++i)
        n << lista.Items(i).nDup;
    return n;
}

} // namespace

TEST(NFeLista, NewAppendsAnItemThatItemsReturnsAndThatStaysPutAsTheListGrows) {
    TDetCollection det;
    TDetCollectionItem& primeiro = det.New();
    EXPECT_EQ(det.Count(), 1);
    // Items, GetItem and operator[] all hand back the very object New created, not a copy.
    EXPECT_EQ(&det.Items(0), &primeiro);
    EXPECT_EQ(&det.GetItem(0), &primeiro);
    EXPECT_EQ(&det[0], &primeiro);

    primeiro.Prod.nItem = 1;
    // Thirty-nine more items are appended after the reference was taken. The reference must still
    // name the first item, so references from New stay valid while the list grows.
    for (int i = 2; i <= 40; ++i)
        det.Add().Prod.nItem = i;
    EXPECT_EQ(&det.Items(0), &primeiro);
    EXPECT_EQ(det.Items(det.Count() - 1).Prod.nItem, 40);
}

TEST(NFeLista, SetItemDeleteAndClear) {
    TDupCollection lista = TresParcelas();
    TDupCollectionItem& segundo = lista.Items(1);

    TDupCollectionItem novo;
    novo.nDup = QStringLiteral("NOVA");
    // SetItem copies the value into the existing slot. The reference taken before sees "NOVA", so
    // the item object is kept and only its contents change.
    lista.SetItem(1, novo);
    EXPECT_EQ(Numeros(lista), QStringList({"001", "NOVA", "003"}));
    EXPECT_EQ(segundo.nDup, QStringLiteral("NOVA"));

    // Putting an item back at its own position keeps it.
    lista.SetItem(1, lista.Items(1));
    EXPECT_EQ(Numeros(lista), QStringList({"001", "NOVA", "003"}));

    lista.Delete(0);
    EXPECT_EQ(Numeros(lista), QStringList({"NOVA", "003"}));
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
}

TEST(NFeLista, AnIndexOutsideTheListRaisesAndChangesNothing) {
    const std::vector<std::pair<const char*, std::function<void(TDupCollection&, int)>>> operacoes = {
        {"Items", [](TDupCollection& l, int i) { l.Items(i); }},
        {"GetItem", [](TDupCollection& l, int i) { l.GetItem(i); }},
        {"Items const", [](TDupCollection& l, int i) { std::as_const(l).Items(i); }},
        {"SetItem", [](TDupCollection& l, int i) { l.SetItem(i, TDupCollectionItem{}); }},
        {"Delete", [](TDupCollection& l, int i) { l.Delete(i); }},
    };
    for (const auto& [nome, operacao] : operacoes) {
        // -1 lies below the range, and 3 and 4 lie at or past the end of a three-item list. Each
        // attempt must raise EListError with the bad index in its message and leave all three
        // items as they were.
        for (int indice : {-1, 3, 4}) {
            SCOPED_TRACE(std::string(nome) + " " + std::to_string(indice));
            TDupCollection lista = TresParcelas();
            try {
                operacao(lista, indice);
                ADD_FAILURE() << "no error";
            } catch (const EListError& e) {
                EXPECT_EQ(e.Mensagem(), QStringLiteral("Índice da lista fora dos limites (%1)").arg(indice));
            }
            EXPECT_EQ(Numeros(lista), QStringList({"001", "002", "003"}));
        }
    }
    TDupCollection vazia;
    // On an empty list even index 0 is out of range.
    EXPECT_THROW(vazia.Items(0), EListError);
}

TEST(NFeLista, CopyingGivesItemsOfItsOwn) {
    TDICollection origem;
    TDICollectionItem& di = origem.New();
    di.nDi = QStringLiteral("DI-1");
    di.adi.New().nDraw = QStringLiteral("D1");

    TDICollection copia;
    copia.New();
    copia.New();
    // Assign over a list that already holds two items must leave exactly one item: a separate
    // object, equal in value to the source's.
    copia.Assign(origem);
    ASSERT_EQ(copia.Count(), 1);
    EXPECT_NE(&copia.Items(0), &origem.Items(0));
    EXPECT_TRUE(copia == origem);

    // Changing an addition nested in the copy must not reach the source, so Assign copies the
    // nested lists too and not only the top-level items.
    copia.Items(0).adi.Items(0).nDraw = QStringLiteral("OUTRO");
    EXPECT_EQ(origem.Items(0).adi.Items(0).nDraw, QStringLiteral("D1"));
    EXPECT_FALSE(copia == origem);

    // Self-assignment keeps the items.
    origem = std::as_const(origem);
    EXPECT_EQ(origem.Count(), 1);
    EXPECT_EQ(origem.Items(0).nDi, QStringLiteral("DI-1"));
}

TEST(NFeLista, PaymentListCopiesChangeAndReplacesItems) {
    TpagCollection origem;
    origem.vTroco = Currency(5);
    origem.New().vPag = Currency(10);
    origem.New().vPag = Currency(20);

    TpagCollection destino;
    for (int i = 0; i < 3; ++i)
        destino.New().vPag = Currency(99);
    // The three placeholder payments are replaced, not merged with the source's two. vTroco
    // belongs to the list itself, not to an item, and is copied along with them.
    destino.Assign(origem);
    ASSERT_EQ(destino.Count(), 2);
    EXPECT_EQ(destino.vTroco, Currency(5));
    EXPECT_EQ(destino.Items(0).vPag, Currency(10));
    EXPECT_EQ(destino.Items(1).vPag, Currency(20));

    TpagCollection semTroco = origem;
    // The items are the same in both lists, so this inequality comes from vTroco alone.
    semTroco.vTroco = Currency();
    EXPECT_FALSE(semTroco == origem);
}
