-- before FIN_CTAPAGAR.SALDO_DE
-- A payable's balance title (COMPLEMENTAR, its document + "-[P]") was found by its reversal through date,
-- supplier and document, which two invoices of one supplier issued the same day share, and which a date
-- corrected after the payment left behind. Each one stored before a balance carried the payable it came from
-- is tied to a paid payable of its company, supplier, date, document (the balance's less "-[P]") and invoice
-- number:
-- first those the payment left it of (value less amount paid, to the cent, due 30 days after the payment),
-- in the order of their codes on both sides (such twins are alike to the books as well); then one left alone
-- with the one payable of that key that has no balance yet. One tied to none stays untied, and is named in
-- the upgrade's report: no reversal removes it, and the office checks it in the payables register.
MERGE INTO FIN_CTAPAGAR B
USING (
    SELECT S.CODIGO AS SALDO, T.CODIGO AS TITULO
    FROM (SELECT CODIGO, COALESCE(EMPRESA, 0) || '/' || COALESCE(FORNECEDOR, 0) AS PARTE, DATA,
                 LEFT(DOCUMENTO, CHAR_LENGTH(DOCUMENTO) - 4)
                 AS DOCUMENTO, COALESCE(NOTAFISCAL, '') AS NOTA,
                 CAST(VALOR AS NUMERIC(18,2)) AS RESTO, VENCIMENTO,
                 ROW_NUMBER() OVER (PARTITION BY COALESCE(EMPRESA, 0), COALESCE(FORNECEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, ''),
                                    CAST(VALOR AS NUMERIC(18,2)), VENCIMENTO ORDER BY CODIGO) AS N
          FROM FIN_CTAPAGAR WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-[P]') S
    JOIN (SELECT CODIGO, COALESCE(EMPRESA, 0) || '/' || COALESCE(FORNECEDOR, 0) AS PARTE, DATA, DOCUMENTO,
                 COALESCE(NOTAFISCAL, '') AS NOTA, CAST(VALOR - COALESCE(VALOR_PAGO, 0) AS NUMERIC(18,2)) AS RESTO,
                 DATA_PAGTO + 30 AS VENCIMENTO,
                 ROW_NUMBER() OVER (PARTITION BY COALESCE(EMPRESA, 0), COALESCE(FORNECEDOR, 0), DATA, DOCUMENTO,
                                    COALESCE(NOTAFISCAL, ''),
                                    CAST(VALOR - COALESCE(VALOR_PAGO, 0) AS NUMERIC(18,2)), DATA_PAGTO
                                    ORDER BY CODIGO) AS N
          FROM FIN_CTAPAGAR WHERE QUITADO IN ('S', 'SIM')) T
    ON T.PARTE = S.PARTE AND T.DATA = S.DATA AND T.DOCUMENTO = S.DOCUMENTO AND T.NOTA = S.NOTA
        AND T.RESTO = S.RESTO AND T.VENCIMENTO = S.VENCIMENTO AND T.N = S.N
) J ON B.CODIGO = J.SALDO
WHEN MATCHED THEN UPDATE SET SALDO_DE = J.TITULO;
MERGE INTO FIN_CTAPAGAR B
USING (
    SELECT S.CODIGO AS SALDO, T.CODIGO AS TITULO
    FROM (SELECT CODIGO, COALESCE(EMPRESA, 0) || '/' || COALESCE(FORNECEDOR, 0) AS PARTE, DATA,
                 LEFT(DOCUMENTO, CHAR_LENGTH(DOCUMENTO) - 4)
                 AS DOCUMENTO, COALESCE(NOTAFISCAL, '') AS NOTA,
                 COUNT(*) OVER (PARTITION BY COALESCE(EMPRESA, 0), COALESCE(FORNECEDOR, 0), DATA, DOCUMENTO,
                                COALESCE(NOTAFISCAL, '')) AS N
          FROM FIN_CTAPAGAR WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-[P]') S
    JOIN (SELECT CODIGO, COALESCE(EMPRESA, 0) || '/' || COALESCE(FORNECEDOR, 0) AS PARTE, DATA, DOCUMENTO,
                 COALESCE(NOTAFISCAL, '') AS NOTA,
                 COUNT(*) OVER (PARTITION BY COALESCE(EMPRESA, 0), COALESCE(FORNECEDOR, 0), DATA, DOCUMENTO,
                                COALESCE(NOTAFISCAL, '')) AS N
          FROM FIN_CTAPAGAR P WHERE QUITADO IN ('S', 'SIM')
              AND NOT EXISTS (SELECT 1 FROM FIN_CTAPAGAR X WHERE X.SALDO_DE = P.CODIGO)) T
    ON T.PARTE = S.PARTE AND T.DATA = S.DATA AND T.DOCUMENTO = S.DOCUMENTO AND T.NOTA = S.NOTA AND S.N = 1
        AND T.N = 1
) J ON B.CODIGO = J.SALDO
WHEN MATCHED THEN UPDATE SET SALDO_DE = J.TITULO;
SELECT '  Conta a pagar ' || TRIM(DOCUMENTO) || ' (código ' || CODIGO || ', empresa ' || COALESCE(EMPRESA, 0)
    || '): é o saldo de um pagamento parcial, mas não se sabe de que fatura. O estorno de nenhuma fatura a exclui: '
    || 'confira-a em Financeiro > Pagar - Lançamento.'
FROM FIN_CTAPAGAR WHERE SALDO_DE IS NULL AND COMPLEMENTAR = 'S' AND DOCUMENTO LIKE '%-[P]'
ORDER BY EMPRESA, CODIGO;
