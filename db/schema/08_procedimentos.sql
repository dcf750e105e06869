-- Stored procedures. Each refuses, with a message, an action that would change nothing or change twice;
-- the refusal raises E_VELORA and the caller's transaction keeps nothing of it.

SET TERM ^ ;

-- Moves one product's stock by DELTA (positive: in, negative: out). With the company's ESTOQUENEGATIVO
-- = "N", a move that leaves the balance below zero is refused.
CREATE PROCEDURE SP_ESTOQUE_MOVER (NEMPRESA INTEGER, NPRODUTO INTEGER, DELTA NUMERIC(18,4))
AS
DECLARE NEGATIVO VARCHAR(3);
DECLARE SALDO NUMERIC(18,4);
DECLARE REF VARCHAR(60);
BEGIN
    IF (DELTA = 0) THEN EXIT;
    UPDATE CAD_PRODUTOS SET ESTOQUESALDO = COALESCE(ESTOQUESALDO, 0) + :DELTA
    WHERE CODIGO = :NPRODUTO
    RETURNING ESTOQUESALDO, REFERENCIA INTO :SALDO, :REF;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_VELORA 'Produto ' || NPRODUTO || ' não existe.';
    IF (DELTA < 0 AND SALDO < 0) THEN BEGIN
        SELECT ESTOQUENEGATIVO FROM CONFIG_PARAMETROS WHERE EMPRESA = :NEMPRESA INTO :NEGATIVO;
        IF (COALESCE(NEGATIVO, 'S') IN ('N', 'NAO')) THEN
            EXCEPTION E_VELORA 'Estoque insuficiente para o produto ' || COALESCE(REF, NPRODUTO) || '.';
    END
END^

-- The product of a document line: its id when known, else its reference in the company, else (purchase
-- lines) the supplier's product code in the company.
CREATE PROCEDURE SP_PRODUTO_DA_LINHA (NEMPRESA INTEGER, NIDPRODUTO INTEGER, SREFERENCIA VARCHAR(60))
RETURNS (CODIGO INTEGER)
AS
BEGIN
    CODIGO = NULL;
    IF (COALESCE(NIDPRODUTO, 0) > 0) THEN
        SELECT CODIGO FROM CAD_PRODUTOS WHERE CODIGO = :NIDPRODUTO INTO :CODIGO;
    IF (CODIGO IS NULL) THEN
        SELECT FIRST 1 CODIGO FROM CAD_PRODUTOS
        WHERE EMPRESA = :NEMPRESA AND UPPER(TRIM(REFERENCIA)) = UPPER(TRIM(:SREFERENCIA))
        ORDER BY CODIGO INTO :CODIGO;
    IF (CODIGO IS NULL) THEN
        SELECT FIRST 1 CODIGO FROM CAD_PRODUTOS
        WHERE EMPRESA = :NEMPRESA AND UPPER(TRIM(CODIGO_FABRICANTE)) = UPPER(TRIM(:SREFERENCIA))
        ORDER BY CODIGO INTO :CODIGO;
    SUSPEND;
END^

-- Sale documents.
-- "FECHAR": STATUS "S" and the items leave stock (an entry document, OPERACAO "E", puts them in); items
--   whose CFOP says BAIXA_ESTOQUE "N" and items without a product do not move. Each item records what
--   it moved, so stock never changes twice for one sale. An order the sale came from is marked invoiced.
-- "ABRIR": STATUS "N" and every item gives back exactly what it moved; the order is open again unless
--   another concluded sale invoiced it. The instalments stay (the instalment dialog replaces them).
-- "EXCLUIR": undoes the stock and the order as "ABRIR", then deletes the sale (see VENDAS_BD). An invoice
--   (TIPONF "NFE" or "NFCE") concluded with its number, or any sale whose NF-e the authority confirmed, is
--   refused: only its NF-e is cancelled. The developer's program lifts this for its own transaction (context
--   variable MODO_DESENVOLVEDOR "S").
-- "ABRIR" and "EXCLUIR" are refused while another seat's NF-e send holds the sale (NFE_ENVIO_CONEXAO), and
--   while a batch with its signed text has no recorded answer (NFE_SEM_RESPOSTA) whatever seat sent it.
CREATE PROCEDURE SPNFE_PROCESSAR (NEMPRESA INTEGER, NVENDA INTEGER, ACAO VARCHAR(20))
AS
DECLARE OPERACAO VARCHAR(1);
DECLARE PEDIDO INTEGER;
DECLARE EMISSAO DATE;
DECLARE STATUS VARCHAR(3);
DECLARE ITEM INTEGER;
DECLARE IDPRODUTO INTEGER;
DECLARE PRODUTO VARCHAR(60);
DECLARE QTDE NUMERIC(18,4);
DECLARE MOVIDO NUMERIC(18,4);
DECLARE CFOP INTEGER;
DECLARE BAIXA VARCHAR(3);
DECLARE ACHADO INTEGER;
DECLARE ENVIO BIGINT;
DECLARE SEMRESPOSTA VARCHAR(3);
DECLARE NOTAFISCAL INTEGER;
DECLARE TRANSMITIDO VARCHAR(20);
DECLARE TIPONF VARCHAR(20);
BEGIN
    ACAO = UPPER(TRIM(ACAO));
    IF (ACAO NOT IN ('FECHAR', 'ABRIR', 'EXCLUIR')) THEN
        EXCEPTION E_VELORA 'Ação desconhecida: ' || COALESCE(ACAO, '') || '.';
    SELECT OPERACAO, COALESCE(PEDIDO, 0), EMISSAO, STATUS, NFE_ENVIO_CONEXAO, NFE_SEM_RESPOSTA,
           COALESCE(NOTAFISCAL, 0), COALESCE(NFE_TRANSMITIDO, 'NAO'), UPPER(TRIM(COALESCE(TIPONF, '')))
    FROM VENDAS
    WHERE CODIGO = :NVENDA AND EMPRESA = :NEMPRESA
    WITH LOCK
    INTO :OPERACAO, :PEDIDO, :EMISSAO, :STATUS, :ENVIO, :SEMRESPOSTA, :NOTAFISCAL, :TRANSMITIDO, :TIPONF;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_VELORA 'Venda ' || COALESCE(NVENDA, 0) || ' não encontrada.';
    -- While another seat that is still connected sends the sale's NF-e, the sale is neither reopened nor
    -- deleted: the authorisation that send awaits must find the sale it belongs to.
    IF (ACAO <> 'FECHAR' AND ENVIO IS NOT NULL AND ENVIO <> CURRENT_CONNECTION) THEN
        IF (EXISTS (SELECT 1 FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ENVIO)) THEN
            EXCEPTION E_VELORA 'Esta NF-e está sendo enviada por outro computador. Aguarde o fim desse '
                               || 'envio e consulte a venda.';
    -- A batch that reached the authority may have been authorised there, even when the seat that sent it
    -- died before the answer: the sale stays until the situation query settles it.
    IF (ACAO <> 'FECHAR' AND COALESCE(SEMRESPOSTA, 'N') = 'S') THEN
        EXCEPTION E_VELORA 'A NF-e desta venda foi enviada para a SEFAZ e a resposta não foi registrada. Use '
                           || '"Situação na SEFAZ" em "Consultar NF-e/NFC-e" antes de excluir ou reabrir a '
                           || 'venda.';
    -- A denied NF-e spent its number and is kept as the authority holds it: its sale, freed of its stock, is
    -- neither concluded again nor deleted.
    IF (ACAO <> 'ABRIR' AND TRANSMITIDO = 'DENEGADA') THEN
        EXCEPTION E_VELORA 'O uso da NF-e desta venda foi denegado pela SEFAZ: a venda não pode ser concluída '
                           || 'nem excluída.';
    IF (ACAO = 'EXCLUIR' AND COALESCE(RDB$GET_CONTEXT('USER_TRANSACTION', 'MODO_DESENVOLVEDOR'), '') <> 'S')
    THEN BEGIN
        IF (TIPONF IN ('NFE', 'NFCE') AND STATUS = 'S' AND NOTAFISCAL > 0) THEN
            EXCEPTION E_VELORA 'Venda já foi faturada. Não é permitido excluir.' || ASCII_CHAR(13)
                               || ASCII_CHAR(10) || ASCII_CHAR(13) || ASCII_CHAR(10)
                               || 'Você poderá somente cancelar a NF-e.';
        IF (TRANSMITIDO = 'SIM') THEN
            EXCEPTION E_VELORA 'Esta Nota Fiscal Eletrônica já foi enviada para a SEFAZ. ' || ASCII_CHAR(13)
                               || ASCII_CHAR(10) || ASCII_CHAR(13) || ASCII_CHAR(10)
                               || 'Não é permitido excluir. Somente "Cancelar".';
    END

    IF (ACAO = 'FECHAR') THEN BEGIN
        -- A cancelled invoice gave its stock back for good, and a voided number is no sale.
        IF (OPERACAO = 'C') THEN
            EXCEPTION E_VELORA 'Essa Nota Fiscal já foi cancelada.';
        IF (OPERACAO = 'I') THEN
            EXCEPTION E_VELORA 'Essa Nota Fiscal já foi Inutilizada.';
        FOR SELECT I.ID, I.IDPRODUTO, I.PRODUTO, COALESCE(I.QUANTIDADE, 0), COALESCE(I.ESTOQUE_MOVIDO, 0),
                   I.CFOP
            FROM VENDAS_ITENS I WHERE I.CODIGO = :NVENDA
            INTO :ITEM, :IDPRODUTO, :PRODUTO, :QTDE, :MOVIDO, :CFOP
        DO BEGIN
            BAIXA = 'S';
            SELECT BAIXA_ESTOQUE FROM CAD_CFOP WHERE CODIGO = :CFOP INTO :BAIXA;
            IF (MOVIDO = 0 AND QTDE <> 0 AND COALESCE(BAIXA, 'S') NOT IN ('N', 'NAO')) THEN BEGIN
                SELECT CODIGO FROM SP_PRODUTO_DA_LINHA(:NEMPRESA, :IDPRODUTO, :PRODUTO) INTO :IDPRODUTO;
                IF (IDPRODUTO IS NOT NULL) THEN BEGIN
                    MOVIDO = IIF(OPERACAO = 'E', -QTDE, QTDE);
                    EXECUTE PROCEDURE SP_ESTOQUE_MOVER(:NEMPRESA, :IDPRODUTO, -:MOVIDO);
                    UPDATE VENDAS_ITENS SET IDPRODUTO = :IDPRODUTO, ESTOQUE_MOVIDO = :MOVIDO WHERE ID = :ITEM;
                END
            END
        END
        UPDATE VENDAS SET STATUS = 'S' WHERE CODIGO = :NVENDA;
        IF (PEDIDO > 0) THEN
            UPDATE PEDIDOS SET STATUS = 'S', DATA_FATURAMENTO = COALESCE(DATA_FATURAMENTO, :EMISSAO)
            WHERE CODIGO = :PEDIDO AND EMPRESA = :NEMPRESA AND COALESCE(STATUS, 'N') NOT IN ('S', 'SIM');
        EXIT;
    END

    -- "ABRIR" and "EXCLUIR": give the stock back.
    FOR SELECT I.ID, I.IDPRODUTO, I.ESTOQUE_MOVIDO FROM VENDAS_ITENS I
        WHERE I.CODIGO = :NVENDA AND COALESCE(I.ESTOQUE_MOVIDO, 0) <> 0
        INTO :ITEM, :IDPRODUTO, :MOVIDO
    DO BEGIN
        EXECUTE PROCEDURE SP_ESTOQUE_MOVER(:NEMPRESA, :IDPRODUTO, :MOVIDO);
        UPDATE VENDAS_ITENS SET ESTOQUE_MOVIDO = 0 WHERE ID = :ITEM;
    END
    IF (PEDIDO > 0) THEN BEGIN
        SELECT COUNT(*) FROM VENDAS
        WHERE PEDIDO = :PEDIDO AND EMPRESA = :NEMPRESA AND CODIGO <> :NVENDA AND STATUS = 'S'
        INTO :ACHADO;
        IF (ACHADO = 0) THEN
            UPDATE PEDIDOS SET STATUS = 'N', DATA_FATURAMENTO = NULL
            WHERE CODIGO = :PEDIDO AND EMPRESA = :NEMPRESA AND STATUS IN ('S', 'SIM');
    END

    IF (ACAO = 'ABRIR') THEN BEGIN
        UPDATE VENDAS SET STATUS = 'N' WHERE CODIGO = :NVENDA;
        EXIT;
    END

    DELETE FROM VENDAS WHERE CODIGO = :NVENDA;
END^

-- Why a receivable is not taken back with its sale (deleted, cancelled, voided, or its instalments made
-- again): paid, handed to a bank (a remittance, a discount borderô), in protest, or its boleto printed or
-- its nosso número given (the customer may pay it). The first of these, in that order; NULL when none
-- holds it. The program asks it before it deletes a sale's instalments and names what stays.
CREATE FUNCTION FN_RECEBER_RETIDO (NCODIGO INTEGER) RETURNS VARCHAR(40)
AS
DECLARE QUITADO VARCHAR(3);
DECLARE GERARREMESSA VARCHAR(3);
DECLARE REMESSA INTEGER;
DECLARE DESCONTADO VARCHAR(3);
DECLARE PROTESTO VARCHAR(10);
DECLARE GERARBOLETO VARCHAR(3);
DECLARE NOSSONUMERO VARCHAR(30);
BEGIN
    SELECT UPPER(TRIM(COALESCE(QUITADO, 'N'))), UPPER(TRIM(COALESCE(GERARREMESSA, 'N'))), REMESSA,
           UPPER(TRIM(COALESCE(DESCONTADO, 'N'))), UPPER(TRIM(COALESCE(PROTESTOSTATUS, 'NAO'))),
           UPPER(TRIM(COALESCE(GERARBOLETO, 'N'))), TRIM(COALESCE(NOSSONUMERO, ''))
    FROM FIN_CTARECEBER WHERE CODIGO = :NCODIGO
    INTO :QUITADO, :GERARREMESSA, :REMESSA, :DESCONTADO, :PROTESTO, :GERARBOLETO, :NOSSONUMERO;
    IF (ROW_COUNT = 0) THEN RETURN NULL;
    IF (QUITADO IN ('S', 'SIM')) THEN RETURN 'paga';
    IF (GERARREMESSA IN ('S', 'SIM') OR REMESSA IS NOT NULL) THEN RETURN 'enviada ao banco em remessa';
    IF (DESCONTADO IN ('S', 'SIM')) THEN RETURN 'descontada em borderô';
    IF (PROTESTO NOT IN ('NAO', 'NÃO', '')) THEN RETURN 'em protesto';
    IF (GERARBOLETO IN ('S', 'SIM') OR NOSSONUMERO <> '') THEN RETURN 'boleto impresso';
    RETURN NULL;
END^

-- Why the sale cannot be deleted, naming its instalments FN_RECEBER_RETIDO keeps; empty when it can. The
-- sale's delete refuses rather than leave them billing the customer for a sale that is gone: a paid one is
-- reversed first, one the bank holds written off there first (then deleted as a receivable).
CREATE FUNCTION FN_VENDA_RECUSA_EXCLUSAO (NEMPRESA INTEGER, NVENDA INTEGER) RETURNS VARCHAR(4000)
AS
DECLARE DOCUMENTO VARCHAR(30);
DECLARE MOTIVO VARCHAR(40);
DECLARE PAGAS VARCHAR(1000) = '';
DECLARE RETIDAS VARCHAR(2000) = '';
DECLARE NPAGAS INTEGER = 0;
DECLARE N INTEGER = 0;
BEGIN
    -- The first ten of each kind are named and the rest counted, so that the text fits the refusal.
    FOR SELECT TRIM(COALESCE(DOCUMENTO, CAST(CODIGO AS VARCHAR(30)))), FN_RECEBER_RETIDO(CODIGO) FROM FIN_CTARECEBER
        WHERE IDVENDA = :NVENDA AND EMPRESA = :NEMPRESA AND FN_RECEBER_RETIDO(CODIGO) IS NOT NULL
        ORDER BY VENCIMENTO, DOCUMENTO
        INTO :DOCUMENTO, :MOTIVO
    DO BEGIN
        -- No document or reason holds " e ": the last join is the only one.
        IF (MOTIVO = 'paga') THEN BEGIN
            NPAGAS = NPAGAS + 1;
            IF (NPAGAS <= 10) THEN
                PAGAS = IIF(PAGAS = '', DOCUMENTO, REPLACE(PAGAS, ' e ', ', ') || ' e ' || DOCUMENTO);
        END ELSE BEGIN
            N = N + 1;
            IF (N <= 10) THEN
                RETIDAS = IIF(RETIDAS = '', '', REPLACE(RETIDAS, ' e ', ', ') || ' e ')
                          || DOCUMENTO || ' (' || MOTIVO || ')';
        END
    END
    IF (NPAGAS > 10) THEN PAGAS = REPLACE(PAGAS, ' e ', ', ') || ' e mais ' || (NPAGAS - 10);
    IF (N > 10) THEN RETIDAS = REPLACE(RETIDAS, ' e ', ', ') || ' e mais ' || (N - 10);
    IF (PAGAS <> '') THEN
        RETURN 'A venda possui parcelas quitadas (' || PAGAS || '): estorne as baixas delas (Financeiro > '
               || 'Receber - Baixar, "Estornar") antes de excluir a venda.';
    IF (N = 0) THEN RETURN '';
    -- One text for one instalment and one for several (an IIF's texts would come out padded to the longer).
    IF (N = 1) THEN
        RETURN 'A venda ' || NVENDA || ' não pode ser excluída: a parcela ' || RETIDAS || ' está com o cliente '
               || 'ou com o banco, que a cobra. Para mudar a venda, altere-a e use "Excluir Parcelas": essa fica '
               || 'e só as demais são refeitas. Para desfazê-la, peça antes ao banco a baixa do boleto e exclua o '
               || 'título em Financeiro > Receber - Lançamento.';
    RETURN 'A venda ' || NVENDA || ' não pode ser excluída: as parcelas ' || RETIDAS || ' estão com o cliente '
           || 'ou com o banco, que as cobra. Para mudar a venda, altere-a e use "Excluir Parcelas": essas ficam e '
           || 'só as demais são refeitas. Para desfazê-la, peça antes ao banco a baixa dos boletos e exclua os '
           || 'títulos em Financeiro > Receber - Lançamento.';
END^

-- However a sale is deleted (the express sale deletes the row itself after reopening it; SPNFE_PROCESSAR
-- "EXCLUIR"): stock it still holds goes back, and its instalments go with it; a sale with an instalment
-- FN_RECEBER_RETIDO keeps is kept, and the refusal names it.
CREATE TRIGGER VENDAS_BD FOR VENDAS ACTIVE BEFORE DELETE POSITION 0 AS
DECLARE ITEM INTEGER;
DECLARE IDPRODUTO INTEGER;
DECLARE MOVIDO NUMERIC(18,4);
DECLARE RECUSA VARCHAR(4000);
BEGIN
    RECUSA = FN_VENDA_RECUSA_EXCLUSAO(OLD.EMPRESA, OLD.CODIGO);
    IF (RECUSA <> '') THEN
        EXCEPTION E_VELORA RECUSA;
    FOR SELECT I.ID, I.IDPRODUTO, I.ESTOQUE_MOVIDO FROM VENDAS_ITENS I
        WHERE I.CODIGO = OLD.CODIGO AND COALESCE(I.ESTOQUE_MOVIDO, 0) <> 0
        INTO :ITEM, :IDPRODUTO, :MOVIDO
    DO BEGIN
        EXECUTE PROCEDURE SP_ESTOQUE_MOVER(OLD.EMPRESA, :IDPRODUTO, :MOVIDO);
        UPDATE VENDAS_ITENS SET ESTOQUE_MOVIDO = 0 WHERE ID = :ITEM;
    END
    DELETE FROM FIN_CTARECEBER WHERE IDVENDA = OLD.CODIGO AND EMPRESA = OLD.EMPRESA;
END^

-- Declared for the invoice list; no screen runs it. It recomputes an open sale's totals from its items
-- by the invoice screen's own rule: products net of discount, ICMS base = freight + products + other
-- expenses, total = ST base + products + freight + insurance + IPI + other expenses.
CREATE PROCEDURE SPNFE_CALCULA (NEMPRESA INTEGER, NCODIGO INTEGER, ACAO VARCHAR(20))
AS
DECLARE QTDE NUMERIC(18,4);
DECLARE PRODUTOS NUMERIC(18,4);
DECLARE DESCONTO NUMERIC(18,4);
DECLARE ICMS NUMERIC(18,4);
BEGIN
    SELECT COALESCE(SUM(QUANTIDADE), 0), COALESCE(SUM(VLR_TOTAL), 0), COALESCE(SUM(VLR_DESCONTO), 0),
           COALESCE(SUM(VLR_ICMS), 0)
    FROM VENDAS_ITENS WHERE CODIGO = :NCODIGO
    INTO :QTDE, :PRODUTOS, :DESCONTO, :ICMS;
    UPDATE VENDAS SET
        QTDE_PRODUTOS = :QTDE,
        VALOR_PRODUTOS = :PRODUTOS,
        VLR_DESCONTO = :DESCONTO,
        ICMS_VALOR = :ICMS,
        ICMS_BASECALCULO = COALESCE(VLR_FRETE, 0) + :PRODUTOS + COALESCE(VLR_DESPESAS_ASSESSORIAS, 0),
        TOTAL_NF = COALESCE(ICMS_BASECALCULO_SUBSTITUICAO_V, 0) + :PRODUTOS + COALESCE(VLR_FRETE, 0)
                   + COALESCE(VLR_SEGURO, 0) + COALESCE(IPI_VALOR, 0) + COALESCE(VLR_DESPESAS_ASSESSORIAS, 0)
    WHERE CODIGO = :NCODIGO AND EMPRESA = :NEMPRESA AND COALESCE(STATUS, 'N') NOT IN ('S', 'SIM');
END^

-- Order totals: each item's discount is QTDE x VLR_UNIT x DESCONTO%, its total the gross amount less the
-- discount, both rounded to cents; the order sums its items. An order of another company is left alone.
CREATE PROCEDURE SPPEDIDOS_CALCULA (NEMPRESA INTEGER, NCODIGO INTEGER)
AS
BEGIN
    IF (NOT EXISTS (SELECT 1 FROM PEDIDOS WHERE CODIGO = :NCODIGO AND EMPRESA = :NEMPRESA)) THEN EXIT;
    UPDATE PEDIDOS_ITENS SET
        VLR_DESCONTO = ROUND(COALESCE(QTDE, 0) * COALESCE(VLR_UNIT, 0) * COALESCE(DESCONTO, 0) / 100, 2),
        VLR_TOTAL = ROUND(COALESCE(QTDE, 0) * COALESCE(VLR_UNIT, 0), 2)
                    - ROUND(COALESCE(QTDE, 0) * COALESCE(VLR_UNIT, 0) * COALESCE(DESCONTO, 0) / 100, 2)
    WHERE CODIGO = :NCODIGO;
    UPDATE PEDIDOS P SET
        QTDE_TOTAL = (SELECT COALESCE(SUM(QTDE), 0) FROM PEDIDOS_ITENS WHERE CODIGO = P.CODIGO),
        VLR_PRODUTOS = (SELECT COALESCE(SUM(ROUND(COALESCE(QTDE, 0) * COALESCE(VLR_UNIT, 0), 2)), 0)
                        FROM PEDIDOS_ITENS WHERE CODIGO = P.CODIGO),
        VLR_DESCONTO = (SELECT COALESCE(SUM(VLR_DESCONTO), 0) FROM PEDIDOS_ITENS WHERE CODIGO = P.CODIGO),
        VLR_TOTAL = (SELECT COALESCE(SUM(VLR_TOTAL), 0) FROM PEDIDOS_ITENS WHERE CODIGO = P.CODIGO)
    WHERE P.CODIGO = :NCODIGO AND P.EMPRESA = :NEMPRESA;
END^

-- Receivable settlement. "BAIXAR" marks the title paid; the payment data (date, amount, fees) is what the
-- screen saved in the row. "ESTORNAR" reopens it and clears the payment date and amount, so that a reopened
-- title counts as unpaid in every sum; the screen books the cash reversal from the amount it already holds.
-- Settling a paid title or reopening an open one is refused. The title is found by CODIGO and company;
-- NCLIENTE is not used to find it (a title may have no customer). The cash-book entry is the program's.
CREATE PROCEDURE SPFIN_CTARECEBER_BAIXAR (NEMPRESA INTEGER, NCODIGO INTEGER, NCLIENTE INTEGER, ACAO VARCHAR(30))
AS
DECLARE QUITADO VARCHAR(3);
BEGIN
    ACAO = UPPER(TRIM(ACAO));
    IF (ACAO NOT IN ('BAIXAR', 'ESTORNAR')) THEN
        EXCEPTION E_VELORA 'Ação desconhecida: ' || COALESCE(ACAO, '') || '.';
    SELECT COALESCE(QUITADO, 'N') FROM FIN_CTARECEBER WHERE CODIGO = :NCODIGO AND EMPRESA = :NEMPRESA
    WITH LOCK INTO :QUITADO;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_VELORA 'Título ' || COALESCE(NCODIGO, 0) || ' não encontrado.';
    IF (ACAO = 'BAIXAR') THEN BEGIN
        IF (QUITADO IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Título ' || NCODIGO || ' já está quitado.';
        UPDATE FIN_CTARECEBER SET QUITADO = 'S' WHERE CODIGO = :NCODIGO;
    END ELSE BEGIN
        IF (QUITADO NOT IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Título ' || NCODIGO || ' não está quitado.';
        UPDATE FIN_CTARECEBER SET QUITADO = 'N', DATA_PAGTO = NULL, VALOR_PAGO = NULL WHERE CODIGO = :NCODIGO;
    END
END^

-- Holds the company's row until the caller's transaction ends. Every write of a receivable's nosso número
-- does (the trigger below), and a boleto run does before it checks the numbers it records: what the run
-- reads then is every number written before, committed, and no other is written until the run commits.
CREATE PROCEDURE SPFIN_NOSSONUMERO_RESERVAR (NEMPRESA INTEGER)
AS
DECLARE EMPRESA INTEGER;
BEGIN
    SELECT EMPRESA FROM CONFIG_PARAMETROS WHERE EMPRESA = :NEMPRESA WITH LOCK INTO :EMPRESA;
END^

CREATE TRIGGER FIN_CTARECEBER_NOSSONUMERO FOR FIN_CTARECEBER ACTIVE BEFORE INSERT OR UPDATE POSITION 2 AS
BEGIN
    IF ((INSERTING AND TRIM(COALESCE(NEW.NOSSONUMERO, '')) <> '') OR
        (UPDATING AND (NEW.NOSSONUMERO IS DISTINCT FROM OLD.NOSSONUMERO OR
                       NEW.EMPRESA IS DISTINCT FROM OLD.EMPRESA))) THEN
        EXECUTE PROCEDURE SPFIN_NOSSONUMERO_RESERVAR(NEW.EMPRESA);
END^

-- Payable settlement, as the receivable one; payables are found by CODIGO alone (no company parameter).
CREATE PROCEDURE SPCTAPAGAR_MOVTO (NCODIGO INTEGER, NFORNECEDOR INTEGER, ACAO VARCHAR(30))
AS
DECLARE QUITADO VARCHAR(3);
BEGIN
    ACAO = UPPER(TRIM(ACAO));
    IF (ACAO NOT IN ('BAIXAR', 'ESTORNAR')) THEN
        EXCEPTION E_VELORA 'Ação desconhecida: ' || COALESCE(ACAO, '') || '.';
    SELECT COALESCE(QUITADO, 'N') FROM FIN_CTAPAGAR WHERE CODIGO = :NCODIGO WITH LOCK INTO :QUITADO;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_VELORA 'Título ' || COALESCE(NCODIGO, 0) || ' não encontrado.';
    IF (ACAO = 'BAIXAR') THEN BEGIN
        IF (QUITADO IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Título ' || NCODIGO || ' já está quitado.';
        UPDATE FIN_CTAPAGAR SET QUITADO = 'S' WHERE CODIGO = :NCODIGO;
    END ELSE BEGIN
        IF (QUITADO NOT IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Título ' || NCODIGO || ' não está quitado.';
        UPDATE FIN_CTAPAGAR SET QUITADO = 'N', DATA_PAGTO = NULL, VALOR_PAGO = NULL WHERE CODIGO = :NCODIGO;
    END
END^

-- Purchase stock. "BAIXAR" puts every item's quantity into the stock of its product and sets ATUALIZADO
-- "S": the product the item names by its code (IDPRODUTO); an item an earlier release wrote names it only by
-- the reference in PRODUTO, which several products of the company may hold: the purchase supplier's one
-- first, else the lowest code, else the product of that supplier's code. An item without a product refuses
-- the whole posting. "ESTORNAR" takes out exactly what was put in, from the product it went into, and sets
-- "N". Posting a posted purchase or reversing an unposted one is refused.
CREATE PROCEDURE SPCOMPRA_ESTOQUE (NCOMPRA INTEGER, ACAO VARCHAR(20))
AS
DECLARE EMPRESA INTEGER;
DECLARE FORNECEDOR INTEGER;
DECLARE ATUALIZADO VARCHAR(3);
DECLARE NOTA VARCHAR(15);
DECLARE ITEM INTEGER;
DECLARE PRODUTO VARCHAR(60);
DECLARE IDPRODUTO INTEGER;
DECLARE ACHADO INTEGER;
DECLARE QTDE NUMERIC(18,4);
BEGIN
    ACAO = UPPER(TRIM(ACAO));
    IF (ACAO NOT IN ('BAIXAR', 'ESTORNAR')) THEN
        EXCEPTION E_VELORA 'Ação desconhecida: ' || COALESCE(ACAO, '') || '.';
    SELECT EMPRESA, FORNECEDOR, COALESCE(ATUALIZADO, 'N'), COALESCE(NOTAFISCAL, '') FROM COMPRAS
    WHERE CODIGO = :NCOMPRA
    WITH LOCK INTO :EMPRESA, :FORNECEDOR, :ATUALIZADO, :NOTA;
    IF (ROW_COUNT = 0) THEN
        EXCEPTION E_VELORA 'Compra ' || COALESCE(NCOMPRA, 0) || ' não encontrada.';

    IF (ACAO = 'BAIXAR') THEN BEGIN
        IF (ATUALIZADO IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Nota Fiscal ' || NOTA || ' já foi importada e baixada.';
        FOR SELECT ID, PRODUTO, IDPRODUTO, COALESCE(QUANTIDADE, 0) FROM COMPRAS_ITENS WHERE CODIGO = :NCOMPRA
            INTO :ITEM, :PRODUTO, :IDPRODUTO, :QTDE
        DO BEGIN
            ACHADO = NULL;
            IF (COALESCE(IDPRODUTO, 0) > 0) THEN
                SELECT CODIGO FROM CAD_PRODUTOS WHERE CODIGO = :IDPRODUTO AND EMPRESA = :EMPRESA INTO :ACHADO;
            ELSE BEGIN
                SELECT FIRST 1 CODIGO FROM CAD_PRODUTOS
                WHERE EMPRESA = :EMPRESA AND UPPER(TRIM(REFERENCIA)) = UPPER(TRIM(:PRODUTO))
                ORDER BY IIF(FORNECEDOR = :FORNECEDOR, 0, 1), CODIGO INTO :ACHADO;
                IF (ACHADO IS NULL) THEN
                    SELECT CODIGO FROM SP_PRODUTO_DA_LINHA(:EMPRESA, NULL, :PRODUTO) INTO :ACHADO;
            END
            IF (ACHADO IS NULL) THEN
                EXCEPTION E_VELORA 'Produto ' || COALESCE(PRODUTO, '') || ' não existe... Verifique.';
            EXECUTE PROCEDURE SP_ESTOQUE_MOVER(:EMPRESA, :ACHADO, :QTDE);
            UPDATE COMPRAS_ITENS SET IDPRODUTO = :ACHADO, ESTOQUE_MOVIDO = :QTDE WHERE ID = :ITEM;
        END
        UPDATE COMPRAS SET ATUALIZADO = 'S' WHERE CODIGO = :NCOMPRA;
    END ELSE BEGIN
        IF (ATUALIZADO NOT IN ('S', 'SIM')) THEN
            EXCEPTION E_VELORA 'Nota Fiscal ' || NOTA || ' não foi baixada. Não é possivel fazer estorno.';
        -- Unposted first: the items of a posted purchase are not written (COMPRAS_ITENS_BIUD1).
        UPDATE COMPRAS SET ATUALIZADO = 'N' WHERE CODIGO = :NCOMPRA;
        FOR SELECT ID, IDPRODUTO, ESTOQUE_MOVIDO FROM COMPRAS_ITENS
            WHERE CODIGO = :NCOMPRA AND COALESCE(ESTOQUE_MOVIDO, 0) <> 0
            INTO :ITEM, :IDPRODUTO, :QTDE
        DO BEGIN
            -- Taking back what a purchase put in never waits on the negative-stock rule.
            UPDATE CAD_PRODUTOS SET ESTOQUESALDO = COALESCE(ESTOQUESALDO, 0) - :QTDE WHERE CODIGO = :IDPRODUTO;
            UPDATE COMPRAS_ITENS SET ESTOQUE_MOVIDO = 0 WHERE ID = :ITEM;
        END
    END
END^

-- The company the clerk works in, as the program sets it on its attachment before calling the cash
-- procedures (their parameters do not carry it). Without it they would count every company: refused.
CREATE FUNCTION FN_EMPRESA_SESSAO RETURNS INTEGER
AS
DECLARE EMPRESA INTEGER;
BEGIN
    EMPRESA = CAST(RDB$GET_CONTEXT('USER_SESSION', 'EMPRESA') AS INTEGER);
    IF (EMPRESA IS NULL) THEN
        EXCEPTION E_VELORA 'A empresa de trabalho não foi informada ao banco de dados.';
    RETURN EMPRESA;
END^

-- Daily cash summary of the working company: one row per day and kind of entry ("CREDITO"/"DEBITO") of
-- its cash book in the period. With SLDANTERIOR "S" the first day starts from the balance of every entry
-- before DATA1.
-- PLANO_CTA NULL, empty or "%" takes every chart code; otherwise it is a LIKE pattern on PLN_CONTA.
CREATE PROCEDURE SP_CAIXA_SALDO_01 (DATA1 DATE, DATA2 DATE, SLDANTERIOR VARCHAR(3), PLANO_CTA VARCHAR(200))
RETURNS (DATA DATE, TIPO VARCHAR(10), SALDO_ANTERIOR NUMERIC(18,4), CREDITO NUMERIC(18,4),
         DEBITO NUMERIC(18,4), SALDOATUAL NUMERIC(18,4))
AS
DECLARE SALDO NUMERIC(18,4);
DECLARE EMPRESA INTEGER;
BEGIN
    EMPRESA = FN_EMPRESA_SESSAO();
    IF (COALESCE(TRIM(PLANO_CTA), '') = '') THEN PLANO_CTA = '%';
    SALDO = 0;
    IF (UPPER(COALESCE(SLDANTERIOR, 'N')) IN ('S', 'SIM')) THEN
        SELECT COALESCE(SUM(COALESCE(VLR_CREDITO, 0) - COALESCE(VLR_DEBITO, 0)), 0) FROM CTRL_CAIXA
        WHERE EMPRESA = :EMPRESA AND DATA < :DATA1 AND COALESCE(PLN_CONTA, '') LIKE :PLANO_CTA INTO :SALDO;
    FOR SELECT DATA, IIF(COALESCE(VLR_CREDITO, 0) <> 0, 'CREDITO', 'DEBITO') AS TIPO,
               COALESCE(SUM(VLR_CREDITO), 0), COALESCE(SUM(VLR_DEBITO), 0)
        FROM CTRL_CAIXA
        WHERE EMPRESA = :EMPRESA AND DATA BETWEEN :DATA1 AND :DATA2
          AND COALESCE(PLN_CONTA, '') LIKE :PLANO_CTA
        GROUP BY 1, 2
        ORDER BY 1, 2
        INTO :DATA, :TIPO, :CREDITO, :DEBITO
    DO BEGIN
        SALDO_ANTERIOR = SALDO;
        SALDO = SALDO + CREDITO - DEBITO;
        SALDOATUAL = SALDO;
        SUSPEND;
    END
END^

-- Analytic daily cash of the working company: one row per cash-book entry in the period with its chart
-- class and the running balance; previous balance and chart filter as in SP_CAIXA_SALDO_01.
CREATE PROCEDURE SP_CAIXA_SALDO_02 (DATA1 DATE, DATA2 DATE, SLDANTERIOR VARCHAR(3), PLANO_CTA VARCHAR(200))
RETURNS (DATA DATE, HISTORICO VARCHAR(300), PLANO_CLASSE VARCHAR(30), PLANO_CLASSE_NOME VARCHAR(200),
         SALDO_ANTERIOR NUMERIC(18,4), CREDITO NUMERIC(18,4), DEBITO NUMERIC(18,4), SALDOATUAL NUMERIC(18,4))
AS
DECLARE SALDO NUMERIC(18,4);
DECLARE EMPRESA INTEGER;
BEGIN
    EMPRESA = FN_EMPRESA_SESSAO();
    IF (COALESCE(TRIM(PLANO_CTA), '') = '') THEN PLANO_CTA = '%';
    SALDO = 0;
    IF (UPPER(COALESCE(SLDANTERIOR, 'N')) IN ('S', 'SIM')) THEN
        SELECT COALESCE(SUM(COALESCE(VLR_CREDITO, 0) - COALESCE(VLR_DEBITO, 0)), 0) FROM CTRL_CAIXA
        WHERE EMPRESA = :EMPRESA AND DATA < :DATA1 AND COALESCE(PLN_CONTA, '') LIKE :PLANO_CTA INTO :SALDO;
    FOR SELECT C.DATA, C.HISTORICO, COALESCE(CAST(C.PLN_CONTA_CLASSE AS VARCHAR(30)), D.CODIGO), K.DESCRICAO,
               COALESCE(C.VLR_CREDITO, 0), COALESCE(C.VLR_DEBITO, 0)
        FROM CTRL_CAIXA C
        LEFT JOIN PLANO_CONTAS_DETALHES D
            ON D.ID = (SELECT FIRST 1 X.ID FROM PLANO_CONTAS_DETALHES X WHERE X.CODIGO_PLANO = C.PLN_CONTA)
        LEFT JOIN PLANO_CONTAS_CLASSE K
            ON K.CODIGO = COALESCE(CAST(C.PLN_CONTA_CLASSE AS VARCHAR(30)), D.CODIGO)
        WHERE C.EMPRESA = :EMPRESA AND C.DATA BETWEEN :DATA1 AND :DATA2
          AND COALESCE(C.PLN_CONTA, '') LIKE :PLANO_CTA
        ORDER BY C.DATA, C.CODIGO
        INTO :DATA, :HISTORICO, :PLANO_CLASSE, :PLANO_CLASSE_NOME, :CREDITO, :DEBITO
    DO BEGIN
        SALDO_ANTERIOR = SALDO;
        SALDO = SALDO + CREDITO - DEBITO;
        SALDOATUAL = SALDO;
        SUSPEND;
    END
END^

-- Cash flow of the working company: one row per day of the period with its open receivables and open
-- payables due that day and the running balance (receivables less payables since DTINICIAL).
CREATE PROCEDURE FNC_FLUXOCAIXA (DTINICIAL DATE, DTFINAL DATE)
RETURNS (DATAMOVIMENTO DATE, RECEBER NUMERIC(18,4), PAGAR NUMERIC(18,4), SALDOS NUMERIC(18,4))
AS
DECLARE EMPRESA INTEGER;
BEGIN
    EMPRESA = FN_EMPRESA_SESSAO();
    SALDOS = 0;
    DATAMOVIMENTO = DTINICIAL;
    WHILE (DATAMOVIMENTO <= DTFINAL) DO BEGIN
        SELECT COALESCE(SUM(VALOR), 0) FROM FIN_CTARECEBER
        WHERE EMPRESA = :EMPRESA AND VENCIMENTO = :DATAMOVIMENTO
          AND COALESCE(QUITADO, 'N') NOT IN ('S', 'SIM')
        INTO :RECEBER;
        SELECT COALESCE(SUM(COALESCE(VALOR_SALDO, VALOR)), 0) FROM FIN_CTAPAGAR
        WHERE EMPRESA = :EMPRESA AND VENCIMENTO = :DATAMOVIMENTO
          AND COALESCE(QUITADO, 'N') NOT IN ('S', 'SIM')
        INTO :PAGAR;
        SALDOS = SALDOS + RECEBER - PAGAR;
        SUSPEND;
        DATAMOVIMENTO = DATAMOVIMENTO + 1;
    END
END^

SET TERM ; ^
