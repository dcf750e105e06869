#pragma once

#include <QString>

#include <span>

// How a side-menu command opens its screen.
enum class TModoAbertura {
    Filha,        // child window inside the main window, one instance
    Modal,        // modal window owned by the main window
    ModalSemDono, // modal window with no owner
    Sobre,        // the about window: a normal window the first time, then modal
    Clientes,     // the customer screen, with the person kind handed over
    Listagem,     // the customer/supplier listing, with its kind
    Programa,     // the separate point-of-sale program
    Grafico,      // the charts window, showing the level named by tipo
};

struct TComando {
    const char* grupo;   // group button caption
    const char* legenda; // the command's caption (also the key of the menu rights)
    const char* botao;   // component name of the command button
    const char* tela;    // screen class
    TModoAbertura modo;
    const char* tipo; // "F"/"J" for customers, "CLIENTE"/"FORNECEDOR" for listings, the chart's level
};

struct TGrupoMenu {
    const char* legenda;
    const char* painel;
    int altura;        // height of the unfolded sub-menu
    const char* curta; // the caption the collapsed menu shows
};

std::span<const TGrupoMenu> GruposMenu();
std::span<const TComando> ComandosMenu();
const TComando* ComandoPorBotao(const QString& botao);
