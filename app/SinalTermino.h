#pragma once

#include <functional>

class QObject;

// SIGTERM reaches the program as a call on the window's thread: the handler only writes a byte to a pipe
// and a notifier of the event loop reads it and calls aoTerminar. The database client installs its own
// handler when it starts (one that swallows the signal), so this is installed after the connection opens;
// a second call replaces the call and keeps the pipe.
void InstalarTerminoPorSinal(QObject* dono, std::function<void()> aoTerminar);
