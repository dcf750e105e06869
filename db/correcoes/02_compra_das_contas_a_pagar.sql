-- before FIN_CTAPAGAR.COMPRA
-- A purchase's payables and its freight payable were told by the purchase's supplier (the carrier for the
-- freight), invoice number, series and company, which another purchase could share (two suppliers' invoices
-- of one number and carrier, an invoice typed twice) and which a correction of the purchase left behind. Each
-- is tied to the purchase those name when they name exactly one; one they name none of, or several of, stays
-- untied: the payables register shows it, and it is paid or deleted there, as a payable of no purchase.
-- Only the rows stored before payables carried their purchase are judged, once: a payable left untied here
-- stays so through every later upgrade, and one the program tied when it made it is never judged again.
-- The purchases of a number are found through IX_COMPRAS_NOTAFISCAL alone ("EMPRESA + 0": the company's index
-- holds all of its purchases), so the time grows with the rows.
UPDATE FIN_CTAPAGAR SET COMPRA = (
    SELECT C.CODIGO FROM COMPRAS C
    WHERE C.EMPRESA + 0 = FIN_CTAPAGAR.EMPRESA AND COALESCE(C.NOTAFISCAL, '') = COALESCE(FIN_CTAPAGAR.NOTAFISCAL, '')
        AND COALESCE(C.SERIE, '') = COALESCE(FIN_CTAPAGAR.SERIENF, '')
        AND FIN_CTAPAGAR.FORNECEDOR = IIF(FIN_CTAPAGAR.ORIGEM = 'FRETE', COALESCE(C.TRANSPORTADORA, 0),
                                          COALESCE(C.FORNECEDOR, 0)))
WHERE COMPRA IS NULL AND ORIGEM IN ('COMPRA', 'FRETE') AND 1 = (
    SELECT COUNT(*) FROM COMPRAS C
    WHERE C.EMPRESA + 0 = FIN_CTAPAGAR.EMPRESA AND COALESCE(C.NOTAFISCAL, '') = COALESCE(FIN_CTAPAGAR.NOTAFISCAL, '')
        AND COALESCE(C.SERIE, '') = COALESCE(FIN_CTAPAGAR.SERIENF, '')
        AND FIN_CTAPAGAR.FORNECEDOR = IIF(FIN_CTAPAGAR.ORIGEM = 'FRETE', COALESCE(C.TRANSPORTADORA, 0),
                                          COALESCE(C.FORNECEDOR, 0)));
