#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Dataset;

// Tells this seat's screens that a dataset wrote a table (saved or deleted a record), so that a list
// read from that table is read again.
class AvisoGravacao : public QObject {
    Q_OBJECT
public:
    static AvisoGravacao& Instancia();
signals:
    void TabelaGravada(const QString& tabela);
};

// A control holding typed text that it writes only once checked (a date, a number) registers here for
// its dataset; Post runs it first, and a value it refuses (raising) stops the save. It lasts as long as
// its owner.
// `pendente` says whether the control holds such text now (typed, or refused and not corrected).
void AdicionarEscritaPendente(Dataset* dataset, QObject* dono, std::function<void()> escrever,
                              std::function<bool()> pendente = {});
// A control of the dataset holds typed text not yet written: a change of the record, though the record
// itself is not yet modified (leaving the screen asks about it).
bool HaEscritaPendente(Dataset* dataset);
// Runs the dataset's pending writes (Post calls it).
void ExecutarEscritasPendentes(Dataset* dataset);
