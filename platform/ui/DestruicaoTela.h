#pragma once

class QWidget;

// Called first thing in a screen's destructor. A screen destroyed while still shown (the main window
// closing with it open, a caller dropping it) would otherwise hide itself from QWidget's own destructor:
// the focused field then loses focus and its handlers run on a screen whose own part is already gone.
// This silences the screen's controls (no signal of theirs reaches anyone) and hides it while it is whole.
// A base class calls it too: its derived screens' handlers are cut before anything of them can run.
void DesligarTela(QWidget* tela);
