#pragma once

#include <functional>

class QObject;

// SIGTERM reaches the program as a call on the window's thread. PrepararSinalTermino, first thing in main
// and before any other thread exists, blocks the signal in every thread the program will start and leaves
// it to one thread of its own that waits for it: the handler the database client installs when it starts
// (one that swallows the signal) is then never run, at any moment of the start-up. That thread writes a
// byte to a pipe, which a notifier of the event loop reads to call aoTerminar: a signal that comes during a
// step of the start-up is handled as soon as the step hands over to the event loop.
void PrepararSinalTermino();
// The notifier and its call; a second call replaces the call and keeps the pipe and, for the same owner, the
// notifier. Each call also installs the handler that writes the byte (for a process whose main did not
// prepare the signal, or a thread that unblocks it), so that a call after the database client's start puts
// it back over the client's.
void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoTerminar);

// Nothing ends the program without a word: a write to a pipe or socket whose reader is gone (a launcher's,
// standard error under a desktop launcher that closed it, a dropped connection) fails with EPIPE instead of
// killing the process, and an exception that escapes every guard is written to the exception log before
// the program stops.
void ProtegerContraFimSilencioso();

// Qt ends the program with exit() once it has reported that the display's connection broke (the X server
// gone: Ctrl+C under xvfb-run ends Xvfb); exit's handlers then run the database client's shutdown while the
// session still holds the database, and it can wait forever on the engine's machine-wide lock. That report
// ends the process at once instead, with the same code, after flushing what the program wrote; the engine
// undoes what was not committed.
void EncerrarQuandoOServidorGraficoCair();
