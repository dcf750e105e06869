#pragma once

#include <QString>

// The party of the register whose document has the same digits, whatever its punctuation or kind of party;
// where several have, a supplier's kind first, the lowest code first (TFornecedorRecord::GetByCNPJ); 0 when
// none has. Kept apart from the party records, whose carrier type shares its name with the invoice's
// transport group.
int CodigoParteDocumento(const QString& documento);
