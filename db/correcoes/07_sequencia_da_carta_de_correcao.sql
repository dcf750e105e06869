-- before VENDAS.NFE_CCE_SEQUENCIA
-- An earlier version sent every correction letter of a sale with sequence 1 (a second one was refused as a
-- duplicate), so a sale whose situation says a letter was sent holds letter 1 at the authority and none
-- higher: its next letter goes as 2.
UPDATE VENDAS SET NFE_CCE_SEQUENCIA = 1
WHERE NFE_SITUACAOSEFAZ CONTAINING '[Carta de Correção Enviada]' AND NFE_CCE_SEQUENCIA IS NULL;
