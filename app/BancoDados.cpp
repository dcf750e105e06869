/*
 * The database path starts at the program's default database location.
 */
#include "BancoDados.h"

#include "platform/core/Caminhos.h"

TBancoDados::TBancoDados() : FBancoDados(Caminhos::BancoPadrao()) {}
