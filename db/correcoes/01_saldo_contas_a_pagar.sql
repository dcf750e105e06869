-- Rows an earlier version stored wrong, put right when a database is brought up to this version (a database
-- made now has none of them). Each statement is an UPDATE, DELETE or MERGE of the rows it mends, ending in
-- ";", or a SELECT of one text, each row of which is a line of the upgrade's report (rows named for the
-- office to check). A file whose first line is "-- before TABLE.COLUMN" mends rows stored before that column
-- was there: it runs once, in the upgrade that adds the column (scripts/preparar-instalacao.sh).

-- An open payable whose value was changed before its balance followed the value kept its first value as
-- balance, and the cash flow counted that.
UPDATE FIN_CTAPAGAR SET VALOR_SALDO = VALOR
WHERE COALESCE(QUITADO, 'N') NOT IN ('S', 'SIM') AND VALOR_SALDO <> VALOR;
