#pragma once

#include <QString>

// The parameters' sale CFOP inside or outside the issuer's state; 0 before the parameters are read.
int CFOPVendaParametros(bool dentroEstado);
// A state abbreviation against the issuer's, letter case and blanks aside (both are typed by hand).
bool MesmoEstadoEmitente(const QString& uf);

QString DescricaoCFOP(int cfop);
QString DetalheCFOP(int cfop);
QString BuscarCESTNCM(const QString& ncm);
