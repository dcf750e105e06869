#pragma once

#include <functional>

// Ends the process at once with exit code 0. Callers return right after it, so that a test that
// replaces the way out sees the same path stop there.
void EncerrarSistema();
// Installs another way out (tests record the call instead of ending the process).
void DefinirEncerramento(std::function<void()> saida);
