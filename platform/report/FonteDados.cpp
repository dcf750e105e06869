/*
 * Steps through a detail's records. A dataset goes to its first record for n == 1 and to the next
 * one otherwise, and fails when it is inactive or at Eof. Without a dataset the callback decides,
 * and with neither only record 1 exists.
 */
#include "FonteDados.h"

#include "platform/db/Dataset.h"

bool TFonteDados::Registro(int n) const {
    if (FDataset) {
        if (n == 1) {
            if (!FDataset->Active()) return false;
            FDataset->First();
        } else {
            FDataset->Next();
        }
        return !FDataset->Eof();
    }
    if (FProximo) return FProximo(n);
    return n == 1;
}
