-- before FIN_REMESSA.NUMERO
-- Every remittance file an earlier version wrote carried the number 1, whatever its configuration: its row
-- keeps that number (one still pending is finished with it), and a configuration that wrote any goes on at 2,
-- the number its bank expects after the one it took. One that wrote none starts at 1.
UPDATE FIN_REMESSA SET NUMERO = 1 WHERE NUMERO IS NULL;
UPDATE FIN_CONTA_CORRENTE_BOLETO B SET PROXIMAREMESSA = 2
WHERE EXISTS (SELECT 1 FROM FIN_REMESSA R WHERE R.CONFIGURACAO = B.CODIGO);
UPDATE FIN_CONTA_CORRENTE_BOLETO SET PROXIMAREMESSA = 1 WHERE PROXIMAREMESSA IS NULL;
