#pragma once

#include <QString>

// What makes two purchases one supplier's invoice, for the posting and for the import alike: the same company
// (:EMPRESA) and supplier (:IDFORNECEDOR), and the same number (:IDNOTA) and series (:IDSERIE), both compared
// alike on the stored side and the typed or imported one. Blanks around them and leading zeros do not count,
// nor the dots a DANFE prints between a number's digit groups: "000.009.201" is invoice 9201, "001" is series
// 1 and a blank series is series 0. A number with anything but digits and those dots is compared as its own
// text, leading zeros dropped. A purchase with no number (blank, or zeros alone) is no invoice's.
// A condition on COMPRAS, its values bound by those names.
const QString& CondicaoMesmaNota();
