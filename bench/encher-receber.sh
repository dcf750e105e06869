#!/usr/bin/env bash
# encher-receber.sh CAMINHO [TITULOS]: the demo database with TITULOS receivables of company 1 (1,000,000 by
# default) spread over 2030, for the receivables report and search-dialog benchmarks:
#   bench/encher-receber.sh /tmp/receber.fdb && VELORA_BENCH_BANCO=/tmp/receber.fdb build/bench/bench_relatorio_receber
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DB="${1:?uso: encher-receber.sh CAMINHO [TITULOS]}"
N="${2:-1000000}"
"$ROOT/scripts/make-db.sh" "$DB" --demo
DB="$(cd "$(dirname "$DB")" && pwd)/$(basename "$DB")"
gfix -write async -user SYSDBA "$DB"
isql-fb -q -b -ch UTF8 -user SYSDBA "$DB" <<SQL
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
  WHILE (I < $N) DO BEGIN
    INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DOCUMENTO, DATA, VENCIMENTO, VALOR, FORMA_PAGTO,
                                HISTORICO)
    VALUES (1, 2 + MOD(:I, 3), 1, 'B-' || :I, DATE '2030-01-01', DATE '2030-01-01' + MOD(:I, 365),
            10 + MOD(:I, 1000) * 0.37, 2, 'PARCELA ' || :I);
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
SQL
gfix -write sync -user SYSDBA "$DB"
