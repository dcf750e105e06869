#pragma once

#include <QString>

class TVzNFe;

// How every engine that talks to the authority signs in for the session's company: the certificate's file,
// password and serial from the company's parameters, and the TLS version of its TSL_TIPO. What the engine
// is asked about (state, environment, services) is the caller's.
void AplicarCertificadoEmpresa(TVzNFe& motor);
// TLS 1.2 only for "LT_TLSV1_2", else any version the transport allows (never below 1.2 here).
void ConfigurarTipoTLS(TVzNFe& nfe, const QString& tipo);
