-- Code lists every database carries: tax codes of the product screen, the CFOPs sales and purchases
-- use, and the banks of the bank-account screen. The payment-form kinds (TIPO_PAGAMENTO: "FPDINHEIRO"...)
-- are a list in the program, not a table.

INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (0, 'Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (1, 'Estrangeira - Importação direta, exceto a indicada no código 6');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (2, 'Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (3, 'Nacional, com Conteúdo de Importação superior a 40% e inferior ou igual a 70%');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (4, 'Nacional, produção conforme processos produtivos básicos');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (5, 'Nacional, com Conteúdo de Importação inferior ou igual a 40%');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (6, 'Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (7, 'Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX');
INSERT INTO CADCSTORIGEM (ID, NOME) VALUES (8, 'Nacional, com Conteúdo de Importação superior a 70%');

INSERT INTO CADCSTICMS (ID, NOME) VALUES (0, '00 - Tributada integralmente');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (10, '10 - Tributada e com cobrança do ICMS por substituição tributária');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (20, '20 - Com redução de base de cálculo');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (30, '30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (40, '40 - Isenta');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (41, '41 - Não tributada');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (50, '50 - Suspensão');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (51, '51 - Diferimento');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (60, '60 - ICMS cobrado anteriormente por substituição tributária');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (70, '70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária');
INSERT INTO CADCSTICMS (ID, NOME) VALUES (90, '90 - Outras');

INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (101, '101 - Tributada pelo Simples Nacional com permissão de crédito');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (102, '102 - Tributada pelo Simples Nacional sem permissão de crédito');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (103, '103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (201, '201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição tributária');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (202, '202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição tributária');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (203, '203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por substituição tributária');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (300, '300 - Imune');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (400, '400 - Não tributada pelo Simples Nacional');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (500, '500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação');
INSERT INTO CADCSOSNICMS (ID, NOME) VALUES (900, '900 - Outros');

INSERT INTO CADCSTIPI (ID, NOME) VALUES (0, '00 - Entrada com recuperação de crédito');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (1, '01 - Entrada tributada com alíquota zero');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (2, '02 - Entrada isenta');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (3, '03 - Entrada não-tributada');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (4, '04 - Entrada imune');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (5, '05 - Entrada com suspensão');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (49, '49 - Outras entradas');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (50, '50 - Saída tributada');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (51, '51 - Saída tributada com alíquota zero');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (52, '52 - Saída isenta');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (53, '53 - Saída não-tributada');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (54, '54 - Saída imune');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (55, '55 - Saída com suspensão');
INSERT INTO CADCSTIPI (ID, NOME) VALUES (99, '99 - Outras saídas');

-- PIS and COFINS share the list of situation codes.
INSERT INTO CADCSTPIS (ID, NOME) VALUES (1, '01 - Operação tributável com alíquota básica');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (2, '02 - Operação tributável com alíquota diferenciada');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (3, '03 - Operação tributável com alíquota por unidade de medida de produto');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (4, '04 - Operação tributável monofásica - revenda a alíquota zero');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (5, '05 - Operação tributável por substituição tributária');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (6, '06 - Operação tributável a alíquota zero');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (7, '07 - Operação isenta da contribuição');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (8, '08 - Operação sem incidência da contribuição');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (9, '09 - Operação com suspensão da contribuição');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (49, '49 - Outras operações de saída');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (50, '50 - Operação com direito a crédito - vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (51, '51 - Operação com direito a crédito - vinculada exclusivamente a receita não tributada no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (52, '52 - Operação com direito a crédito - vinculada exclusivamente a receita de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (53, '53 - Operação com direito a crédito - vinculada a receitas tributadas e não-tributadas no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (54, '54 - Operação com direito a crédito - vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (55, '55 - Operação com direito a crédito - vinculada a receitas não-tributadas no mercado interno e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (56, '56 - Operação com direito a crédito - vinculada a receitas tributadas e não-tributadas no mercado interno, e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (60, '60 - Crédito presumido - operação de aquisição vinculada exclusivamente a receita tributada no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (61, '61 - Crédito presumido - operação de aquisição vinculada exclusivamente a receita não-tributada no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (62, '62 - Crédito presumido - operação de aquisição vinculada exclusivamente a receita de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (63, '63 - Crédito presumido - operação de aquisição vinculada a receitas tributadas e não-tributadas no mercado interno');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (64, '64 - Crédito presumido - operação de aquisição vinculada a receitas tributadas no mercado interno e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (65, '65 - Crédito presumido - operação de aquisição vinculada a receitas não-tributadas no mercado interno e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (66, '66 - Crédito presumido - operação de aquisição vinculada a receitas tributadas e não-tributadas no mercado interno, e de exportação');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (67, '67 - Crédito presumido - outras operações');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (70, '70 - Operação de aquisição sem direito a crédito');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (71, '71 - Operação de aquisição com isenção');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (72, '72 - Operação de aquisição com suspensão');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (73, '73 - Operação de aquisição a alíquota zero');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (74, '74 - Operação de aquisição sem incidência da contribuição');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (75, '75 - Operação de aquisição por substituição tributária');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (98, '98 - Outras operações de entrada');
INSERT INTO CADCSTPIS (ID, NOME) VALUES (99, '99 - Outras operações');
INSERT INTO CADCOFINS (ID, NOME) SELECT ID, NOME FROM CADCSTPIS;

-- CFOPs of sales (inside and outside the state), returns and purchases.
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5101, 'VENDA DE PRODUÇÃO DO ESTABELECIMENTO', 'S', 'S', 'S', 'S', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5102, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'S', 'S', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5405, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS EM OPERAÇÃO COM MERCADORIA SUJEITA AO REGIME DE SUBSTITUIÇÃO TRIBUTÁRIA, NA CONDIÇÃO DE CONTRIBUINTE SUBSTITUÍDO', 'S', 'S', 'S', 'N', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5202, 'DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO', 'S', 'S', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5910, 'REMESSA EM BONIFICAÇÃO, DOAÇÃO OU BRINDE', 'S', 'S', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5929, 'LANÇAMENTO EFETUADO EM DECORRÊNCIA DE EMISSÃO DE DOCUMENTO FISCAL RELATIVO A OPERAÇÃO OU PRESTAÇÃO TAMBÉM REGISTRADA EM EQUIPAMENTO EMISSOR DE CUPOM FISCAL - ECF', 'S', 'S', 'N', 'N', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (5949, 'OUTRA SAÍDA DE MERCADORIA OU PRESTAÇÃO DE SERVIÇO NÃO ESPECIFICADO', 'S', 'S', 'N', 'N', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (6101, 'VENDA DE PRODUÇÃO DO ESTABELECIMENTO', 'S', 'N', 'S', 'S', 'S');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (6102, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'S', 'N', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (6108, 'VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS, DESTINADA A NÃO CONTRIBUINTE', 'S', 'N', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (6202, 'DEVOLUÇÃO DE COMPRA PARA COMERCIALIZAÇÃO', 'S', 'N', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (6949, 'OUTRA SAÍDA DE MERCADORIA OU PRESTAÇÃO DE SERVIÇO NÃO ESPECIFICADO', 'S', 'N', 'N', 'N', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (1102, 'COMPRA PARA COMERCIALIZAÇÃO', 'E', 'S', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (2102, 'COMPRA PARA COMERCIALIZAÇÃO', 'E', 'N', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (1202, 'DEVOLUÇÃO DE VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'E', 'S', 'S', 'S', 'N');
INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, OPERACAO, DENTRO_ESTADO, BAIXA_ESTOQUE, CALCULA_ICMS, CALCULA_IPI)
VALUES (2202, 'DEVOLUÇÃO DE VENDA DE MERCADORIA ADQUIRIDA OU RECEBIDA DE TERCEIROS', 'E', 'N', 'S', 'S', 'N');

INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (1, 'BANCO DO BRASIL S.A.');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (33, 'BANCO SANTANDER (BRASIL) S.A.');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (41, 'BANRISUL');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (104, 'CAIXA ECONÔMICA FEDERAL');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (237, 'BANCO BRADESCO S.A.');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (341, 'ITAÚ UNIBANCO S.A.');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (748, 'BANCO COOPERATIVO SICREDI S.A.');
INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (756, 'BANCOOB - SICOOB');
