#pragma once

#include <functional>

class QObject;

// SIGTERM reaches the program as a call on the window's thread: the handler only writes a byte to a pipe
// and a notifier of the event loop reads it and calls aoTerminar. The database client installs its own
// handler when it starts (one that swallows the signal), so this is installed after the connection opens;
// a second call replaces the call and keeps the pipe.
void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoTerminar);

// Nothing ends the program without a word: a write to a pipe or socket whose reader is gone (a launcher's,
// standard error under a desktop launcher that closed it, a dropped connection) fails with EPIPE instead of
// killing the process, and an exception that escapes every guard is written to the exception log before
// the program stops.
void ProtegerContraFimSilencioso();
