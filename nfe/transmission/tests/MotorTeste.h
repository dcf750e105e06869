#pragma once

#include "nfe/transmission/VzNFe.h"
#include "testsupport/AutoridadeFiscalTeste.h"
#include "testsupport/PkiTeste.h"

#include <QString>

// The engine as the tests and benchmarks use it: the test company's certificate over OpenSSL, the test
// PKI's root as the only trusted authority, homologation in the state `uf`, the project's schemas, and the
// requests and answers saved to `pastaSalvar`. The local authority checks every signature with xmlsec1:
// on a loaded machine an answer can take many seconds, so the engine waits for it far longer than the
// program's default (tests of the time-out itself set their own).
inline void ConfigurarMotorTeste(TVzNFe& nfe, const QString& uf, const QString& pastaSalvar) {
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.Geral().SetSSLLib(libOpenSSL);
    c.Certificados().SetArquivoPFX(TPkiTeste::Instancia().ArquivoEmpresaPFX());
    c.Certificados().SetSenha(TPkiTeste::Senha);
    nfe.SSL().ArquivoCA = TPkiTeste::Instancia().ArquivoCA();
    c.WebServices().SetUF(uf);
    c.WebServices().Ambiente = taHomologacao;
    c.WebServices().SetTimeOut(120000);
    c.Arquivos().SetPathSchemas(TAutoridadeFiscalTeste::PastaSchemas());
    c.Arquivos().SetPathSalvar(pastaSalvar);
}
