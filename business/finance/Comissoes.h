#pragma once

class Dataset;
struct TEstSearchDialogSettings;

// Commission entries of the session's company; a new one is a typed credit due in 30 days.
void PrepararComissoes(Dataset& comissoes);
void ConfigurarPesquisaComissoes(TEstSearchDialogSettings& pesquisa);
