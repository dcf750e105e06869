#pragma once

#include <QString>

class Dataset;

// The chart of accounts: classes and, under the current class, their plan rows. The checks that the
// screen's posts run are installed on the datasets, so that every post goes through them.
void PrepararClasses(Dataset& classes);
// The first field a class must have that its record leaves empty (the one its post names), empty when none.
QString CampoQueFaltaNaClasse(const Dataset& classes);
// Plan rows bound to the current class by its code; a new row takes its class's nature.
void PrepararPlanos(Dataset& planos, Dataset& classes);
// Reopens the plan rows of the class now current.
void AbrirPlanos(Dataset& planos, Dataset& classes);
