#pragma once

class QApplication;

// The program's hints: yellow, "Segoe UI" 8 bold, and up until the mouse leaves (no time-out).
void AplicarEstiloDica(QApplication& app);
