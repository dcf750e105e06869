-- before FIN_CTARECEBER.SALDO_DE
-- The receivable twin of 05_: a balance title (document + "-(P)") was found by company, date, customer, seller
-- and document, which typed receivables of one customer can share. Each one stored before a balance carried
-- the title it came from is tied the same way, by those and the invoice number; one tied to none is named
-- for the office to check in the receivables register.
MERGE INTO FIN_CTARECEBER B
USING (
    SELECT S.CODIGO AS SALDO, T.CODIGO AS TITULO
    FROM (SELECT CODIGO, EMPRESA || '/' || COALESCE(CLIENTE, 0) || '/' || COALESCE(VENDEDOR, 0) AS PARTE, DATA,
                 LEFT(DOCUMENTO, CHAR_LENGTH(DOCUMENTO) - 4) AS DOCUMENTO, COALESCE(NOTAFISCAL, 0) AS NOTA,
                 CAST(VALOR AS NUMERIC(18,2)) AS RESTO, VENCIMENTO,
                 ROW_NUMBER() OVER (PARTITION BY EMPRESA, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, 0),
                                    CAST(VALOR AS NUMERIC(18,2)), VENCIMENTO ORDER BY CODIGO) AS N
          FROM FIN_CTARECEBER WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-(P)') S
    JOIN (SELECT CODIGO, EMPRESA || '/' || COALESCE(CLIENTE, 0) || '/' || COALESCE(VENDEDOR, 0) AS PARTE, DATA,
                 DOCUMENTO,
                 COALESCE(NOTAFISCAL, 0) AS NOTA, CAST(VALOR - COALESCE(VALOR_PAGO, 0) AS NUMERIC(18,2)) AS RESTO,
                 DATA_PAGTO + 30 AS VENCIMENTO,
                 ROW_NUMBER() OVER (PARTITION BY EMPRESA, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, 0),
                                    CAST(VALOR - COALESCE(VALOR_PAGO, 0) AS NUMERIC(18,2)), DATA_PAGTO
                                    ORDER BY CODIGO) AS N
          FROM FIN_CTARECEBER WHERE QUITADO IN ('S', 'SIM')) T
    ON T.PARTE = S.PARTE AND T.DATA = S.DATA AND T.DOCUMENTO = S.DOCUMENTO AND T.NOTA = S.NOTA
        AND T.RESTO = S.RESTO AND T.VENCIMENTO = S.VENCIMENTO AND T.N = S.N
) J ON B.CODIGO = J.SALDO
WHEN MATCHED THEN UPDATE SET SALDO_DE = J.TITULO;
MERGE INTO FIN_CTARECEBER B
USING (
    SELECT S.CODIGO AS SALDO, T.CODIGO AS TITULO
    FROM (SELECT CODIGO, EMPRESA || '/' || COALESCE(CLIENTE, 0) || '/' || COALESCE(VENDEDOR, 0) AS PARTE, DATA,
                 LEFT(DOCUMENTO, CHAR_LENGTH(DOCUMENTO) - 4) AS DOCUMENTO, COALESCE(NOTAFISCAL, 0) AS NOTA,
                 COUNT(*) OVER (PARTITION BY EMPRESA, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, 0)) AS N
          FROM FIN_CTARECEBER WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-(P)') S
    JOIN (SELECT CODIGO, EMPRESA || '/' || COALESCE(CLIENTE, 0) || '/' || COALESCE(VENDEDOR, 0) AS PARTE, DATA,
                 DOCUMENTO,
                 COALESCE(NOTAFISCAL, 0) AS NOTA,
                 COUNT(*) OVER (PARTITION BY EMPRESA, COALESCE(CLIENTE, 0), COALESCE(VENDEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, 0)) AS N
          FROM FIN_CTARECEBER P WHERE QUITADO IN ('S', 'SIM')
              AND NOT EXISTS (SELECT 1 FROM FIN_CTARECEBER X WHERE X.SALDO_DE = P.CODIGO)) T
    ON T.PARTE = S.PARTE AND T.DATA = S.DATA AND T.DOCUMENTO = S.DOCUMENTO AND T.NOTA = S.NOTA AND S.N = 1
        AND T.N = 1
) J ON B.CODIGO = J.SALDO
WHEN MATCHED THEN UPDATE SET SALDO_DE = J.TITULO;
SELECT '  Conta a receber ' || TRIM(DOCUMENTO) || ' (código ' || CODIGO || ', empresa ' || COALESCE(EMPRESA, 0)
    || '): é o saldo de um recebimento parcial, mas não se sabe de que título. O estorno de nenhum título a '
    || 'exclui: confira-a em Financeiro > Receber - Lançamento.'
FROM FIN_CTARECEBER WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-(P)'
ORDER BY EMPRESA, CODIGO;
