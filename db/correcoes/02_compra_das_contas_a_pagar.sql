-- before FIN_CTAPAGAR.COMPRA
-- A purchase's payables and its freight payable were told by the purchase's supplier (the carrier for the
-- freight), invoice number, series and company, which another purchase could share (two suppliers' invoices
-- of one number and carrier, an invoice typed twice) and which a correction of the purchase left behind. Each
-- is tied to the purchase those name when they name exactly one; one they name none of, or several of, stays
-- untied: the payables register shows it, and it is paid or deleted there, as a payable of no purchase.
-- Only the rows stored before payables carried their purchase are judged, once: a payable left untied here
-- stays so through every later upgrade, and one the program tied when it made it is never judged again.
-- A payable's purchases are found through the index of its whole key (IX_COMPRAS_NOTA_FORNECEDOR, and
-- IX_COMPRAS_NOTA_TRANSPORTADORA for the freight), walked in its order and counted up to the second: however
-- many purchases share a key (those typed without a number, of one supplier and series), each payable reads
-- two at most, and the time grows with the rows.
UPDATE FIN_CTAPAGAR SET COMPRA = (
    SELECT C.CODIGO FROM COMPRAS C WHERE
        C.EMPRESA || '/' || COALESCE(C.FORNECEDOR, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))
        =
        FIN_CTAPAGAR.EMPRESA || '/' || FIN_CTAPAGAR.FORNECEDOR || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.NOTAFISCAL, '')))
WHERE COMPRA IS NULL AND ORIGEM = 'COMPRA' AND 1 = (SELECT COUNT(*) FROM (
    SELECT FIRST 2 C.CODIGO FROM COMPRAS C WHERE
        C.EMPRESA || '/' || COALESCE(C.FORNECEDOR, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))
        =
        FIN_CTAPAGAR.EMPRESA || '/' || FIN_CTAPAGAR.FORNECEDOR || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.NOTAFISCAL, ''))
    ORDER BY
        C.EMPRESA || '/' || COALESCE(C.FORNECEDOR, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))));
UPDATE FIN_CTAPAGAR SET COMPRA = (
    SELECT C.CODIGO FROM COMPRAS C WHERE
        C.EMPRESA || '/' || COALESCE(C.TRANSPORTADORA, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))
        =
        FIN_CTAPAGAR.EMPRESA || '/' || FIN_CTAPAGAR.FORNECEDOR || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.NOTAFISCAL, '')))
WHERE COMPRA IS NULL AND ORIGEM = 'FRETE' AND 1 = (SELECT COUNT(*) FROM (
    SELECT FIRST 2 C.CODIGO FROM COMPRAS C WHERE
        C.EMPRESA || '/' || COALESCE(C.TRANSPORTADORA, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))
        =
        FIN_CTAPAGAR.EMPRESA || '/' || FIN_CTAPAGAR.FORNECEDOR || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.SERIENF, ''))
            || TRIM(TRAILING FROM COALESCE(FIN_CTAPAGAR.NOTAFISCAL, ''))
    ORDER BY
        C.EMPRESA || '/' || COALESCE(C.TRANSPORTADORA, 0) || '/'
            || CHAR_LENGTH(TRIM(TRAILING FROM COALESCE(C.SERIE, ''))) || '/'
            || TRIM(TRAILING FROM COALESCE(C.SERIE, '')) || TRIM(TRAILING FROM COALESCE(C.NOTAFISCAL, ''))));
