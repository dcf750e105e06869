-- before VENDAS.GERACAO_TOTAL
-- A sale's instalments split before the sale kept what they billed were judged by measuring the sale again, at
-- the percentages their rows carry: those of their split; for rows split before those were kept, their form's
-- as it stood at the upgrade that gave them (which a form changed before it had made wrong), or, in this upgrade
-- (04_ gives the rows left unjudged theirs after it), as it stands now. Each sale with instalments gets what
-- they bill, judged by its latest instalment's payment form (its last split's) and the sale's amount as stored:
-- - their sum, when it is that amount at their percentages to the half cent (what the split made of it);
-- - else, for a sale concluded (its invoice bills its amount, which no longer changes), their sum, at the
--   percentages it shows over the amount, when they are as many as the form's terms (whole: their split's
--   rows, split at percentages the form no longer has);
-- - else nothing, and the sale is measured anew as before, so that what is missing is still asked for and
--   split: some were deleted before this upgrade and the rest not split again (or they were changed), or the
--   sale is open, and its amount may have changed after its split (an item added, a quantity changed), which
--   its rows cannot tell from a form changed since. Such a sale is named in the upgrade's report, and so is one
--   judged by its instalments' own sum, for the office to check it.
MERGE INTO VENDAS V
USING (
    SELECT J.*, ABS(J.SOMA - J.VALOR * (1 + J.ACRESCIMO / 100E0) * (1 - J.DESCONTO / 100E0)) < 0.00505 AS PELA_FORMA
    FROM (
        SELECT W.CODIGO, W.EMPRESA, MAXVALUE(COALESCE(W.TOTAL_NF, 0), 0) AS VALOR, P.SOMA, U.FORMA_PAGTO AS FORMA,
            UPPER(TRIM(COALESCE(W.STATUS, 'N'))) = 'N' AND COALESCE(W.OPERACAO, 'S') NOT IN ('C', 'I') AS ABERTA,
            COALESCE(U.GERACAO_ACRESCIMO, F.ACRESCIMO, 0) AS ACRESCIMO,
            COALESCE(IIF(U.GERACAO_ACRESCIMO IS NULL, F.DESCONTO, U.GERACAO_DESCONTO), 0) AS DESCONTO,
            P.QUANTIDADE = (SELECT COUNT(*) FROM CAD_FORMAPAGTODIAS D WHERE D.CODIGO = U.FORMA_PAGTO) AS INTEIRAS
        FROM (SELECT EMPRESA, IDVENDA, COUNT(*) AS QUANTIDADE, SUM(VALOR) AS SOMA, MAX(CODIGO) AS ULTIMA
              FROM FIN_CTARECEBER WHERE IDVENDA IS NOT NULL GROUP BY EMPRESA, IDVENDA) P
        JOIN VENDAS W ON W.CODIGO = P.IDVENDA AND W.EMPRESA + 0 = P.EMPRESA
        JOIN FIN_CTARECEBER U ON U.CODIGO = P.ULTIMA
        LEFT JOIN CAD_FORMAPAGTO F ON F.CODIGO = U.FORMA_PAGTO
        WHERE W.GERACAO_TOTAL IS NULL) J
) S ON V.CODIGO = S.CODIGO AND V.EMPRESA + 0 = S.EMPRESA
WHEN MATCHED AND (S.PELA_FORMA OR (S.INTEIRAS AND NOT S.ABERTA AND S.VALOR > 0 AND S.SOMA > 0)) THEN UPDATE SET
    GERACAO_FORMAPAGTO = S.FORMA,
    GERACAO_VALOR = V.TOTAL_NF,
    GERACAO_TOTAL = S.SOMA,
    GERACAO_ACRESCIMO = IIF(S.PELA_FORMA, S.ACRESCIMO,
                            IIF(S.SOMA >= S.VALOR, CAST((S.SOMA - S.VALOR) * 100 / S.VALOR AS NUMERIC(18,4)), 0)),
    GERACAO_DESCONTO = IIF(S.PELA_FORMA, S.DESCONTO,
                           IIF(S.SOMA >= S.VALOR, 0, CAST((S.VALOR - S.SOMA) * 100 / S.VALOR AS NUMERIC(18,4))));
-- The sales named: those judged by their instalments' own sum (their record's percentages are not those of
-- their latest instalment, which the next statement gives them), and those not judged, with the way to split
-- what is missing (free instalments left make "Gerar Parcelas" answer "Fatura já existe").
SELECT '  Venda ' || V.CODIGO || ' da empresa ' || V.EMPRESA || ': ' || IIF(V.GERACAO_TOTAL IS NOT NULL,
        'as parcelas dela não cobram o valor da venda pela forma de pagamento como está agora: ficou valendo o '
        || 'que elas somam. Confira a venda, se o valor dela mudou depois que foi parcelada.',
        IIF(UPPER(TRIM(COALESCE(V.STATUS, 'N'))) = 'N' AND COALESCE(V.OPERACAO, 'S') NOT IN ('C', 'I'),
            'a venda está aberta e as parcelas dela não cobram o valor dela pela forma de pagamento (o valor pode '
            || 'ter mudado depois que ela foi parcelada): ela não foi julgada, e a conferência das parcelas diz '
            || 'o que falta nelas.',
            'as parcelas dela não cobram o valor da venda pela forma de pagamento, nem são tantas quanto os prazos '
            || 'dela (parcelas excluídas, ou mudadas): ela não foi julgada.')
        || ' Confira as parcelas; para parcelar o que faltar, "Excluir Parcelas" exclui as que não estão com o '
        || 'cliente nem com o banco, e "Gerar Parcelas" parcela o restante pela forma de pagamento como está agora.')
FROM VENDAS V
JOIN FIN_CTARECEBER U ON U.CODIGO = (SELECT MAX(R.CODIGO) FROM FIN_CTARECEBER R
                                     WHERE R.IDVENDA = V.CODIGO AND R.EMPRESA + 0 = V.EMPRESA)
LEFT JOIN CAD_FORMAPAGTO F ON F.CODIGO = U.FORMA_PAGTO
WHERE V.GERACAO_TOTAL IS NULL OR V.GERACAO_ACRESCIMO IS DISTINCT FROM COALESCE(U.GERACAO_ACRESCIMO, F.ACRESCIMO, 0)
    OR V.GERACAO_DESCONTO IS DISTINCT FROM COALESCE(IIF(U.GERACAO_ACRESCIMO IS NULL, F.DESCONTO, U.GERACAO_DESCONTO), 0)
ORDER BY V.EMPRESA, V.CODIGO;
-- The instalments of a sale judged carry its percentages, those of its form split by them.
UPDATE FIN_CTARECEBER R SET
    GERACAO_ACRESCIMO = (SELECT V.GERACAO_ACRESCIMO FROM VENDAS V WHERE V.CODIGO = R.IDVENDA AND V.EMPRESA + 0 = R.EMPRESA),
    GERACAO_DESCONTO = (SELECT V.GERACAO_DESCONTO FROM VENDAS V WHERE V.CODIGO = R.IDVENDA AND V.EMPRESA + 0 = R.EMPRESA)
WHERE R.IDVENDA IS NOT NULL AND EXISTS (SELECT 1 FROM VENDAS V WHERE V.CODIGO = R.IDVENDA AND V.EMPRESA + 0 = R.EMPRESA
    AND V.GERACAO_TOTAL IS NOT NULL AND V.GERACAO_FORMAPAGTO = R.FORMA_PAGTO
    AND (V.GERACAO_ACRESCIMO IS DISTINCT FROM R.GERACAO_ACRESCIMO OR V.GERACAO_DESCONTO IS DISTINCT FROM R.GERACAO_DESCONTO));
