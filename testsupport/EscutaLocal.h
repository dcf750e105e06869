#pragma once

// The socket side the test servers share: listening on 127.0.0.1 only, on a free port.
namespace EscutaLocal {

// A listening socket; `porta` receives the port the system gave it. Raises std::runtime_error.
int Abrir(int& porta);
// The next connection, waiting at most 100 ms; -1 when none came. A client that goes quiet cannot hold
// the server: reads and writes on the connection give up after 5 s.
int Aceitar(int soquete);

} // namespace EscutaLocal
