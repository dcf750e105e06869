#pragma once

#include <QString>

// The running instance: current company and the program's folders.
class TSistema {
public:
    // Never below 1: 0 or a negative value reads and stores as 1.
    int Empresa() const { return FEmpresa <= 0 ? 1 : FEmpresa; }
    void SetEmpresa(int valor) { FEmpresa = valor <= 0 ? 1 : valor; }

    QString PastaDrive;
    QString PastaPadrao;
    QString PastaBinarios = QStringLiteral("Binarios\\");
    QString ArquivoCFG;
    QString ExeName;
    QString PathPrograma() const;

    TSistema();
    void Clear();

private:
    int FEmpresa = 1;
};
