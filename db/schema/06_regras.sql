-- Values the database keeps on behalf of the program.

-- Open receivables of a party (all companies share the party register); the screen shows a negative
-- available credit as 0.
ALTER TABLE CAD_CLIENTES ADD CREDITO_UTILIZADO COMPUTED BY (
    (SELECT COALESCE(SUM(R.VALOR), 0) FROM FIN_CTARECEBER R
     WHERE R.CLIENTE = CAD_CLIENTES.CODIGO AND R.QUITADO NOT IN ('S', 'SIM')));
ALTER TABLE CAD_CLIENTES ADD CREDITO_DISPONIVEL COMPUTED BY (
    COALESCE(CREDITO_LIMITE, 0) - CREDITO_UTILIZADO);

-- The opening balance plus every cash-book entry of the account.
ALTER TABLE CAD_CONTAS ADD SALDOATUAL COMPUTED BY (
    COALESCE(SALDOINICIAL, 0)
    + (SELECT COALESCE(SUM(COALESCE(C.VLR_CREDITO, 0) - COALESCE(C.VLR_DEBITO, 0)), 0) FROM CTRL_CAIXA C
       WHERE C.CONTACAIXA = CAD_CONTAS.CODIGO));

SET TERM ^ ;

-- "n kind" added to a phrase listing documents ("1 pedido, 3 contas a receber e 2 comissões"); a count
-- of 0 adds nothing. No kind has " e " in it, so the last join is the only one.
CREATE FUNCTION FN_ACRESCENTAR_DOCUMENTOS (LISTA VARCHAR(1000), QTDE INTEGER, SINGULAR VARCHAR(40),
                                           PLURAL VARCHAR(40))
RETURNS VARCHAR(1000)
AS
DECLARE ITEM VARCHAR(60);
BEGIN
    IF (COALESCE(QTDE, 0) = 0) THEN RETURN LISTA;
    ITEM = QTDE || ' ' || IIF(QTDE = 1, SINGULAR, PLURAL);
    IF (COALESCE(LISTA, '') = '') THEN RETURN ITEM;
    RETURN REPLACE(LISTA, ' e ', ', ') || ' e ' || ITEM;
END^

-- Documents keep their parties: a customer, supplier, carrier or collaborator that a sale, order,
-- purchase, receivable, payable or commission of any company names is not deleted, whichever path
-- deletes it. The party register is shared by the companies.
CREATE TRIGGER CAD_CLIENTES_BD0 FOR CAD_CLIENTES ACTIVE BEFORE DELETE POSITION 0 AS
DECLARE C INTEGER;
DECLARE DOCUMENTOS VARCHAR(1000) = '';
BEGIN
    C = OLD.CODIGO;
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM VENDAS WHERE CLIENTE = :C OR VENDEDOR = :C OR TRANSPORTADORA = :C), 'venda',
        'vendas');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM PEDIDOS WHERE CLIENTE = :C OR VENDEDOR = :C OR TRANSPORTADORA = :C), 'pedido',
        'pedidos');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM COMPRAS WHERE FORNECEDOR = :C OR TRANSPORTADORA = :C), 'compra', 'compras');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM FIN_CTARECEBER WHERE CLIENTE = :C OR VENDEDOR = :C), 'conta a receber',
        'contas a receber');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM FIN_CTAPAGAR WHERE FORNECEDOR = :C), 'conta a pagar', 'contas a pagar');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(*) FROM FIN_COMISSOES WHERE VENDEDOR = :C OR CLIENTE = :C), 'comissão', 'comissões');
    IF (DOCUMENTOS <> '') THEN
        -- The texts of a CASE come out as one CHAR, padded to the longest: trimmed before the list.
        EXCEPTION E_VELORA
            TRIM(CASE
                WHEN UPPER(TRIM(OLD.TIPO)) = 'CLIENTE' THEN 'Este cliente não pode ser excluído: é usado por'
                WHEN UPPER(TRIM(OLD.TIPO)) IN ('FORNECEDOR', 'OFICINA', 'TERCEIRIZADO') THEN
                    'Este fornecedor não pode ser excluído: é usado por'
                WHEN UPPER(TRIM(OLD.TIPO)) = 'TRANSPORTADORA' THEN
                    'Esta transportadora não pode ser excluída: é usada por'
                ELSE 'Este colaborador não pode ser excluído: é usado por'
            END) || ' ' || DOCUMENTOS || '.';
END^

-- A product that a sale, order or purchase item names is not deleted. Items name the product by its
-- code when they have it, otherwise by the company's reference.
CREATE TRIGGER CAD_PRODUTOS_BD0 FOR CAD_PRODUTOS ACTIVE BEFORE DELETE POSITION 0 AS
DECLARE C INTEGER;
DECLARE E INTEGER;
DECLARE R VARCHAR(60);
DECLARE DOCUMENTOS VARCHAR(1000) = '';
BEGIN
    C = OLD.CODIGO;
    E = OLD.EMPRESA;
    R = UPPER(TRIM(OLD.REFERENCIA));
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(DISTINCT CODIGO) FROM VENDAS_ITENS
         WHERE IDPRODUTO = :C OR (EMPRESA = :E AND UPPER(TRIM(PRODUTO)) = :R)), 'venda', 'vendas');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(DISTINCT CODIGO) FROM PEDIDOS_ITENS
         WHERE EMPRESA = :E AND UPPER(TRIM(REFERENCIA)) = :R), 'pedido', 'pedidos');
    DOCUMENTOS = FN_ACRESCENTAR_DOCUMENTOS(DOCUMENTOS,
        (SELECT COUNT(DISTINCT I.CODIGO) FROM COMPRAS_ITENS I JOIN COMPRAS P ON P.CODIGO = I.CODIGO
         WHERE I.IDPRODUTO = :C OR (P.EMPRESA = :E AND UPPER(TRIM(I.PRODUTO)) = :R)), 'compra',
        'compras');
    IF (DOCUMENTOS <> '') THEN
        EXCEPTION E_VELORA 'Este produto não pode ser excluído: é usado por ' || DOCUMENTOS || '.';
END^

-- A complementary receivable is inserted without EMPRESA: it belongs to the company of the title it
-- completes (same party, document without the "-(P)" suffix); failing that, to the head office.
CREATE TRIGGER FIN_CTARECEBER_BI1 FOR FIN_CTARECEBER ACTIVE BEFORE INSERT POSITION 1 AS
DECLARE ORIGINAL VARCHAR(30);
BEGIN
    IF (NEW.QUITADO IS NULL) THEN NEW.QUITADO = 'N';
    IF (NEW.EMPRESA IS NULL AND NEW.IDVENDA IS NOT NULL) THEN
        SELECT EMPRESA FROM VENDAS WHERE CODIGO = NEW.IDVENDA INTO NEW.EMPRESA;
    IF (NEW.EMPRESA IS NULL AND NEW.DOCUMENTO LIKE '%-(P)') THEN BEGIN
        ORIGINAL = LEFT(NEW.DOCUMENTO, CHAR_LENGTH(NEW.DOCUMENTO) - 4);
        SELECT FIRST 1 EMPRESA FROM FIN_CTARECEBER
        WHERE DOCUMENTO = :ORIGINAL AND COALESCE(CLIENTE, 0) = COALESCE(NEW.CLIENTE, 0)
        ORDER BY CODIGO DESC
        INTO NEW.EMPRESA;
    END
    IF (NEW.EMPRESA IS NULL) THEN
        SELECT MIN(EMPRESA) FROM CONFIG_PARAMETROS INTO NEW.EMPRESA;
END^

-- A paid receivable is deleted by no one before its settlement is reversed: the receipt would stay in the
-- cash book with no title, and the sale's instalments could be split and billed again. It keeps the value,
-- date, customer, seller and document it was paid on (the reversal finds its cash entry by the document), and
-- is reopened only by the reversal (SPFIN_CTARECEBER_BAIXAR), which clears the payment with it. Its due date
-- stays as free as an open title's: the sale's instalment dialog takes it typed, and nothing of the payment
-- hangs on it.
CREATE TRIGGER FIN_CTARECEBER_BUD1 FOR FIN_CTARECEBER ACTIVE BEFORE UPDATE OR DELETE POSITION 1 AS
DECLARE TITULO VARCHAR(80);
BEGIN
    IF (COALESCE(OLD.QUITADO, 'N') IN ('S', 'SIM')) THEN BEGIN
        TITULO = 'O título ' || COALESCE(NULLIF(TRIM(OLD.DOCUMENTO), ''), 'de código ' || OLD.CODIGO);
        IF (DELETING) THEN
            EXCEPTION E_VELORA TITULO || ' está quitado: estorne a baixa dele (Financeiro > Receber - Baixar, '
                || '"Estornar") antes de excluí-lo.';
        IF (NEW.VALOR IS DISTINCT FROM OLD.VALOR OR NEW.DATA IS DISTINCT FROM OLD.DATA OR
            NEW.CLIENTE IS DISTINCT FROM OLD.CLIENTE OR NEW.VENDEDOR IS DISTINCT FROM OLD.VENDEDOR OR
            NEW.DOCUMENTO IS DISTINCT FROM OLD.DOCUMENTO) THEN
            EXCEPTION E_VELORA TITULO || ' está quitado: o valor, a data, o cliente, o vendedor e o documento '
                || 'dele não podem ser mudados. Para mudá-los, estorne a baixa dele (Financeiro > Receber - '
                || 'Baixar, "Estornar") antes.';
        IF (COALESCE(NEW.QUITADO, 'N') NOT IN ('S', 'SIM') AND
            (NEW.VALOR_PAGO IS NOT NULL OR NEW.DATA_PAGTO IS NOT NULL)) THEN
            EXCEPTION E_VELORA TITULO || ' está quitado: ele só é reaberto pelo estorno da baixa '
                || '(Financeiro > Receber - Baixar, "Estornar").';
    END
END^

-- The complementary payable is inserted without QUITADO; a manual payable without VALOR_SALDO.
CREATE TRIGGER FIN_CTAPAGAR_BI1 FOR FIN_CTAPAGAR ACTIVE BEFORE INSERT POSITION 1 AS
BEGIN
    IF (NEW.QUITADO IS NULL) THEN NEW.QUITADO = 'N';
    IF (NEW.VALOR_SALDO IS NULL) THEN NEW.VALOR_SALDO = NEW.VALOR;
END^

-- A payable's balance is what is still owed of it: while it is open, its whole value (a partial payment
-- settles the title and leaves the rest to a complementary one), so it follows a change of the value.
-- A paid payable keeps the value, due date, supplier and document it was paid on (the settlement's cash
-- entry names the document, and the reversal finds it by that name); it is reopened only by the reversal
-- (SPCTAPAGAR_MOVTO), which clears the payment with it, and deleted by no one before that: its payment
-- would stay in the cash book with no title.
CREATE TRIGGER FIN_CTAPAGAR_BUD1 FOR FIN_CTAPAGAR ACTIVE BEFORE UPDATE OR DELETE POSITION 1 AS
DECLARE FATURA VARCHAR(80);
BEGIN
    IF (COALESCE(OLD.QUITADO, 'N') IN ('S', 'SIM')) THEN BEGIN
        FATURA = 'A fatura ' || COALESCE(NULLIF(TRIM(OLD.DOCUMENTO), ''), 'de código ' || OLD.CODIGO);
        IF (DELETING) THEN
            EXCEPTION E_VELORA FATURA || ' está paga: estorne o pagamento dela (Financeiro > Pagar - Baixar, '
                || '"Estornar") antes de excluí-la.';
        IF (NEW.VALOR IS DISTINCT FROM OLD.VALOR OR NEW.VENCIMENTO IS DISTINCT FROM OLD.VENCIMENTO OR
            NEW.FORNECEDOR IS DISTINCT FROM OLD.FORNECEDOR OR NEW.DOCUMENTO IS DISTINCT FROM OLD.DOCUMENTO) THEN
            EXCEPTION E_VELORA FATURA || ' está paga: o valor, o vencimento, o fornecedor e o documento dela '
                || 'não podem ser mudados. Para mudá-los, estorne o pagamento dela (Financeiro > Pagar - '
                || 'Baixar, "Estornar") antes.';
        IF (COALESCE(NEW.QUITADO, 'N') NOT IN ('S', 'SIM') AND
            (NEW.VALOR_PAGO IS NOT NULL OR NEW.DATA_PAGTO IS NOT NULL)) THEN
            EXCEPTION E_VELORA FATURA || ' está paga: ela só é reaberta pelo estorno do pagamento '
                || '(Financeiro > Pagar - Baixar, "Estornar").';
    END ELSE IF (UPDATING AND NEW.VALOR IS DISTINCT FROM OLD.VALOR) THEN
        NEW.VALOR_SALDO = NEW.VALOR;
END^

-- The history a purchase gives a payable it makes (ORIGEM 'COMPRA') or its freight payable ('FRETE'), from
-- its invoice number. The program writes it on a new one; a history typed in the payables register is the
-- clerk's, and stays.
CREATE FUNCTION FN_COMPRA_HISTORICO (ORIGEM VARCHAR(10), NOTAFISCAL VARCHAR(15)) RETURNS VARCHAR(60)
AS
DECLARE HISTORICO VARCHAR(60);
BEGIN
    HISTORICO = '(NOTA FISCAL DE COMPRA: ' || COALESCE(NOTAFISCAL, '') || ')';
    IF (ORIGEM = 'FRETE') THEN HISTORICO = 'FRETE/DESPESA ' || HISTORICO;
    RETURN HISTORICO;
END^

-- Whether a sale document bills, in the billing and commission reports: a sale going out (OPERACAO "S"),
-- concluded; not one still open, nor an entry, a cancelled invoice or a voided number, nor one whose NF-e the
-- authority denied (which frees the sale as a voided number does, and leaves OPERACAO as it was). "S" or "N".
CREATE FUNCTION FN_VENDA_FATURADA (STATUS VARCHAR(3), OPERACAO VARCHAR(1), TRANSMITIDO VARCHAR(15))
RETURNS VARCHAR(1)
AS
BEGIN
    IF (COALESCE(STATUS, 'N') = 'S' AND COALESCE(OPERACAO, 'S') = 'S'
        AND COALESCE(TRANSMITIDO, 'NAO') <> 'DENEGADA') THEN
        RETURN 'S';
    RETURN 'N';
END^

-- A purchase's payables (COMPRA) carry its supplier (the carrier for the freight), invoice number and series,
-- and the history the purchase gave them (FN_COMPRA_HISTORICO) while they still hold it: a correction of
-- those, on any path, reaches its payables. A paid one keeps what it was paid on, so the correction is
-- refused while one is paid, naming them as the purchase screen does (the first ten, and how many more, so
-- that the text fits the refusal). Its items carry its supplier, number, model, series and dates
-- (COMPRAS_ITENS_BIUD1 copies them on every write): a correction of those reaches them too, so that an item is
-- never printed or reported under what its purchase no longer says (the items of a posted purchase are not
-- written).
CREATE TRIGGER COMPRAS_AU1 FOR COMPRAS ACTIVE AFTER UPDATE POSITION 1 AS
DECLARE DOCUMENTO VARCHAR(60);
DECLARE ANTERIORES VARCHAR(700) = '';
DECLARE ULTIMA VARCHAR(60) = '';
DECLARE N INTEGER = 0;
BEGIN
    IF (NEW.FORNECEDOR IS DISTINCT FROM OLD.FORNECEDOR OR
        NEW.TRANSPORTADORA IS DISTINCT FROM OLD.TRANSPORTADORA OR
        NEW.NOTAFISCAL IS DISTINCT FROM OLD.NOTAFISCAL OR NEW.SERIE IS DISTINCT FROM OLD.SERIE) THEN BEGIN
        FOR SELECT TRIM(COALESCE(DOCUMENTO, '')) FROM FIN_CTAPAGAR
            WHERE COMPRA = OLD.CODIGO AND COALESCE(QUITADO, 'N') IN ('S', 'SIM')
            ORDER BY VENCIMENTO, CODIGO
            INTO :DOCUMENTO
        DO BEGIN
            N = N + 1;
            IF (N <= 10) THEN BEGIN
                IF (N = 2) THEN ANTERIORES = ULTIMA;
                ELSE IF (N > 2) THEN ANTERIORES = ANTERIORES || ', ' || ULTIMA;
                ULTIMA = DOCUMENTO;
            END
        END
        IF (N = 1) THEN
            EXCEPTION E_VELORA 'A fatura ' || ULTIMA || ' desta compra está paga: estorne o pagamento dela '
                || '(Financeiro > Pagar - Baixar, "Estornar") antes de mudar o fornecedor, a transportadora, o número '
                || 'ou a série da nota desta compra.';
        IF (N > 10) THEN
            ANTERIORES = ANTERIORES || ', ' || ULTIMA || ' e mais ' || (N - 10);
        ELSE
            ANTERIORES = ANTERIORES || ' e ' || ULTIMA;
        IF (N > 1) THEN
            EXCEPTION E_VELORA 'As faturas ' || ANTERIORES || ' desta compra estão pagas: estorne os pagamentos '
                || 'delas (Financeiro > Pagar - Baixar, "Estornar") antes de mudar o fornecedor, a transportadora, o '
                || 'número ou a série da nota desta compra.';
        -- Each takes the corrected values only: what else was written on a payable stays.
        UPDATE FIN_CTAPAGAR SET
            FORNECEDOR = CASE
                WHEN ORIGEM = 'FRETE' THEN IIF(NEW.TRANSPORTADORA IS DISTINCT FROM OLD.TRANSPORTADORA,
                                               COALESCE(NEW.TRANSPORTADORA, 0), FORNECEDOR)
                ELSE IIF(NEW.FORNECEDOR IS DISTINCT FROM OLD.FORNECEDOR, COALESCE(NEW.FORNECEDOR, 0), FORNECEDOR) END,
            NOTAFISCAL = IIF(NEW.NOTAFISCAL IS DISTINCT FROM OLD.NOTAFISCAL, NEW.NOTAFISCAL, NOTAFISCAL),
            SERIENF = IIF(NEW.SERIE IS DISTINCT FROM OLD.SERIE, NEW.SERIE, SERIENF),
            HISTORICO = IIF(HISTORICO IS NOT DISTINCT FROM FN_COMPRA_HISTORICO(ORIGEM, OLD.NOTAFISCAL),
                            FN_COMPRA_HISTORICO(ORIGEM, NEW.NOTAFISCAL), HISTORICO)
        WHERE COMPRA = OLD.CODIGO;
    END
    IF (NEW.FORNECEDOR IS DISTINCT FROM OLD.FORNECEDOR OR NEW.NOTAFISCAL IS DISTINCT FROM OLD.NOTAFISCAL OR
        NEW.MODELO IS DISTINCT FROM OLD.MODELO OR NEW.SERIE IS DISTINCT FROM OLD.SERIE OR
        NEW.DATA IS DISTINCT FROM OLD.DATA OR NEW.DATAENTRADA IS DISTINCT FROM OLD.DATAENTRADA) THEN
        UPDATE COMPRAS_ITENS SET FORNECEDOR = NEW.FORNECEDOR, NOTAFISCAL = NEW.NOTAFISCAL, MODELO = NEW.MODELO,
            SERIE = NEW.SERIE, DATA = NEW.DATA, DATAENTRADA = NEW.DATAENTRADA
        WHERE CODIGO = NEW.CODIGO AND (FORNECEDOR IS DISTINCT FROM NEW.FORNECEDOR OR
            NOTAFISCAL IS DISTINCT FROM NEW.NOTAFISCAL OR MODELO IS DISTINCT FROM NEW.MODELO OR
            SERIE IS DISTINCT FROM NEW.SERIE OR DATA IS DISTINCT FROM NEW.DATA OR
            DATAENTRADA IS DISTINCT FROM NEW.DATAENTRADA);
END^

-- A posted purchase's stock is what its items say: the posting (SPCOMPRA_ESTOQUE) put in each item's
-- quantity, and the reversal takes out what it put in. So while the purchase is posted no item of it is added,
-- changed, moved or deleted, whichever path writes them: it is reversed first. The purchase's row is held until
-- the transaction ends, so that an item written here and a posting under way on another seat wait for each
-- other. The posting writes what it moved before it marks the purchase posted, and the reversal marks it
-- unposted before it clears what it moved; a purchase deleted (never while posted) takes its items along.
-- An item written takes its purchase's supplier, number, model, series and dates as the purchase holds them
-- now, whatever the writer read of them (a screen opened before another seat corrected the header).
CREATE TRIGGER COMPRAS_ITENS_BIUD1 FOR COMPRAS_ITENS ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 1 AS
DECLARE ATUALIZADO VARCHAR(3);
BEGIN
    IF (NOT INSERTING) THEN
        SELECT COALESCE(ATUALIZADO, 'N') FROM COMPRAS WHERE CODIGO = OLD.CODIGO WITH LOCK INTO :ATUALIZADO;
    IF (NOT DELETING AND COALESCE(ATUALIZADO, 'N') NOT IN ('S', 'SIM')) THEN
        SELECT COALESCE(ATUALIZADO, 'N'), FORNECEDOR, NOTAFISCAL, MODELO, SERIE, DATA, DATAENTRADA FROM COMPRAS
        WHERE CODIGO = NEW.CODIGO WITH LOCK
        INTO :ATUALIZADO, NEW.FORNECEDOR, NEW.NOTAFISCAL, NEW.MODELO, NEW.SERIE, NEW.DATA, NEW.DATAENTRADA;
    IF (ATUALIZADO IN ('S', 'SIM')) THEN
        EXCEPTION E_VELORA 'Esta compra já foi baixada no estoque. Faça o estorno dela ("Estornar") antes de '
            || 'incluir, mudar ou excluir itens dela.';
END^

-- Nor is a posted purchase deleted: what it put into stock would stay there with no document.
CREATE TRIGGER COMPRAS_BD1 FOR COMPRAS ACTIVE BEFORE DELETE POSITION 1 AS
BEGIN
    IF (COALESCE(OLD.ATUALIZADO, 'N') IN ('S', 'SIM')) THEN
        EXCEPTION E_VELORA 'Esta compra já foi baixada no estoque. Faça o estorno dela ("Estornar") antes de '
            || 'excluí-la.';
END^

-- An order without a control code takes its own number.
CREATE TRIGGER PEDIDOS_BI1 FOR PEDIDOS ACTIVE BEFORE INSERT POSITION 1 AS
BEGIN
    IF (COALESCE(TRIM(NEW.DOCUMENTO), '') = '') THEN NEW.DOCUMENTO = CAST(NEW.CODIGO AS VARCHAR(30));
END^

-- Items carry the company of their document.
CREATE TRIGGER VENDAS_ITENS_BI1 FOR VENDAS_ITENS ACTIVE BEFORE INSERT POSITION 1 AS
BEGIN
    IF (NEW.EMPRESA IS NULL) THEN SELECT EMPRESA FROM VENDAS WHERE CODIGO = NEW.CODIGO INTO NEW.EMPRESA;
END^

CREATE TRIGGER PEDIDOS_ITENS_BI1 FOR PEDIDOS_ITENS ACTIVE BEFORE INSERT POSITION 1 AS
BEGIN
    IF (NEW.EMPRESA IS NULL) THEN SELECT EMPRESA FROM PEDIDOS WHERE CODIGO = NEW.CODIGO INTO NEW.EMPRESA;
END^

-- The IBPT look-up compares EXTIPI with '', so a missing EX-TIPI is stored as ''.
CREATE TRIGGER CAD_IBPT_BIU FOR CAD_IBPT ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS
BEGIN
    IF (NEW.EXTIPI IS NULL) THEN NEW.EXTIPI = '';
END^

SET TERM ; ^
