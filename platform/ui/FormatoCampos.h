#pragma once

class Dataset;

// The standard display formats of an open query: integers "###,###" (a zero shows empty), 64-bit
// integers left alone, decimal numbers "###,##0.00", dates "dd/mm/yyyy".
void FormatarCampos(Dataset& query);
