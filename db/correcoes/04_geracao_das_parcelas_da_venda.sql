-- before VENDAS.GERACAO_FORMAPAGTO
-- A sale's instalments split before the surcharge and discount they were split by were kept with them were
-- judged by their payment form as it was at each look, so a form changed later billed its new surcharge on
-- sales split long before. Those of a sale the judgment of what they bill (03_) left unjudged get their form's
-- as it stands at this upgrade, the best that can be known of them; a row of no form stays as it was.
UPDATE FIN_CTARECEBER SET
    GERACAO_ACRESCIMO = (SELECT COALESCE(F.ACRESCIMO, 0) FROM CAD_FORMAPAGTO F WHERE F.CODIGO = FIN_CTARECEBER.FORMA_PAGTO),
    GERACAO_DESCONTO = (SELECT COALESCE(F.DESCONTO, 0) FROM CAD_FORMAPAGTO F WHERE F.CODIGO = FIN_CTARECEBER.FORMA_PAGTO)
WHERE IDVENDA IS NOT NULL AND GERACAO_ACRESCIMO IS NULL
    AND EXISTS (SELECT 1 FROM CAD_FORMAPAGTO F WHERE F.CODIGO = FIN_CTARECEBER.FORMA_PAGTO);
-- Each sale with instalments keeps the payment form and percentages of its last split (its latest row's), so
-- that a delete of them all cannot take them: split again, they bill what they billed. A sale's rows are found
-- by its code alone ("EMPRESA + 0"): the company's index holds all of its rows, and read for every sale it
-- made the time grow with the square of the rows.
UPDATE VENDAS SET
    GERACAO_FORMAPAGTO = (SELECT FIRST 1 R.FORMA_PAGTO FROM FIN_CTARECEBER R WHERE R.IDVENDA = VENDAS.CODIGO
        AND R.EMPRESA + 0 = VENDAS.EMPRESA AND R.GERACAO_ACRESCIMO IS NOT NULL ORDER BY R.CODIGO DESC),
    GERACAO_ACRESCIMO = (SELECT FIRST 1 R.GERACAO_ACRESCIMO FROM FIN_CTARECEBER R WHERE R.IDVENDA = VENDAS.CODIGO
        AND R.EMPRESA + 0 = VENDAS.EMPRESA AND R.GERACAO_ACRESCIMO IS NOT NULL ORDER BY R.CODIGO DESC),
    GERACAO_DESCONTO = (SELECT FIRST 1 COALESCE(R.GERACAO_DESCONTO, 0) FROM FIN_CTARECEBER R
        WHERE R.IDVENDA = VENDAS.CODIGO AND R.EMPRESA + 0 = VENDAS.EMPRESA AND R.GERACAO_ACRESCIMO IS NOT NULL
        ORDER BY R.CODIGO DESC)
WHERE GERACAO_ACRESCIMO IS NULL AND EXISTS (SELECT 1 FROM FIN_CTARECEBER R WHERE R.IDVENDA = VENDAS.CODIGO
    AND R.EMPRESA + 0 = VENDAS.EMPRESA AND R.GERACAO_ACRESCIMO IS NOT NULL);
