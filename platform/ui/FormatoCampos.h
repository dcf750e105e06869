#pragma once

class Dataset;

// The standard display formats of an open query: integers "###,###" (a zero shows empty), 64-bit
// integers left alone, amounts of money as money is shown everywhere ("R$ 1.250,00"), other decimal
// numbers "###,##0.00", dates "dd/mm/yyyy". What is typed keeps its form ("1.250,00").
void FormatarCampos(Dataset& query);
// Only the money of an open query, as FormatarCampos shows it, for the grids that show its other values
// as they are stored.
void FormatarDinheiro(Dataset& query);
