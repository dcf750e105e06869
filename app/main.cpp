/*
 * Program entry: hands the arguments to ExecutarPrograma and returns its exit code.
 */
#include "app/Programa.h"

int main(int argc, char** argv) {
    return ExecutarPrograma(argc, argv);
}
