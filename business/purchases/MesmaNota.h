#pragma once

#include <QString>

// What makes two purchases one supplier invoice, for the posting and for the import alike. An NF-e is its
// issuer's document, series and number: the same company (:EMPRESA); the same issuer, that is the party
// :IDFORNECEDOR or any party of the register whose document reads the same without its punctuation (an
// issuer registered both as a customer and as a supplier is one issuer; a party with no document is only
// itself); and the same number (:IDNOTA) and series (:IDSERIE), both compared alike on the stored side and
// the typed or imported one. Blanks around them and leading zeros do not count, nor the dots a DANFE prints
// between a number's digit groups: "000.009.201" is invoice 9201, "001" is series 1 and a blank series is
// series 0. A number with anything but digits and those dots is compared as its own text, leading zeros
// dropped. A purchase with no number (blank, or zeros alone) is no invoice's.
// A condition on COMPRAS, named so and not aliased, its values bound by those names. It finds the invoice's
// purchases through the number's index (IX_COMPRAS_NOTA_NUMERO) whatever the index statistics say: no other
// index of COMPRAS takes part in it.
const QString& CondicaoMesmaNota();
