#pragma once

class QWidget;

// Called first thing in a screen's destructor. A screen destroyed while still shown (the main window
// closing with it open, a caller dropping it) would otherwise hide itself from QWidget's own destructor:
// the focused field then loses focus and its handlers run on a screen whose own part is already gone.
// This cuts the links from the screen's controls to the screen itself and hides it while it is whole.
// A base class calls it too: its derived screens' handlers are cut before anything of them can run.
void DesligarTela(QWidget* tela);
