/* Movimentos de estoque do estoque escriturado (bloco K) e das posições com terceiros: remessas
   para industrialização e os seus retornos, materiais de clientes recebidos numa filial de estoque
   do cliente, saídas de materiais (SAIDAMP), movimentos internos (desmontagem e reclassificação),
   as marcas de correção de meses anteriores (K280) e os meses cujo K200 já foi gerado. */
ALTER TABLE NOTASAI
    ADD NOME_NS VARCHAR(100),
    ADD CFOP2_NS VARCHAR(5);
/* Filial (a partir de 1000) onde fica o estoque do cliente guardado pela empresa. */
ALTER TABLE CLIENTE ADD FILIAL_ESTOQUE_CL INTEGER;
/* FILIAL_NOTAENT_EMP: a filial que deu entrada na nota quando o item vai para a filial de estoque
   de um cliente. REG_SPED_K280: o movimento corrige o estoque do mês MES_ANO ("mm/aaaa"). */
ALTER TABLE ENTRADAMP
    ADD FILIAL_NOTAENT_EMP INTEGER,
    ADD REG_SPED_K280_EMP VARCHAR(1),
    ADD REG_SPED_K280_MES_ANO_EMP VARCHAR(7);
ALTER TABLE ITENSNS
    ADD REG_SPED_K280_SA VARCHAR(1),
    ADD REG_SPED_K280_MES_ANO_SA VARCHAR(7);
ALTER TABLE PROD_ESTOQUE_MOV
    ADD REG_SPED_K280_MV VARCHAR(1),
    ADD REG_SPED_K280_MES_ANO_MV VARCHAR(7);
/* Quantidade entregue do item de estoque do item faturado. */
ALTER TABLE ITENSNS_DET_IT_FAT ADD QTDE_DI NUMERIC(15,5);
COMMIT;

/* Saídas de materiais de uma filial (também as devoluções do material de um cliente). */
CREATE TABLE SAIDAMP (
    FILIAL_SMP                INTEGER NOT NULL,
    DOCTO_SMP                 INTEGER NOT NULL,
    SERIE_SMP                 VARCHAR(3) NOT NULL,
    DATA_SMP                  TIMESTAMP,
    MPRIMA_SMP                INTEGER,
    COR_SMP                   VARCHAR(5),
    TAMANHO_SMP               VARCHAR(5),
    QTDE_SMP                  NUMERIC(15,5),
    REG_SPED_K280_SMP         VARCHAR(1),
    REG_SPED_K280_MES_ANO_SMP VARCHAR(7)
);
CREATE INDEX IX_SAIDAMP_DATA ON SAIDAMP (DATA_SMP);

/* Quanto de um item recebido (ENTRADAMP) voltou ao dono na nota de saída DOCSAI/SERSAI. */
CREATE TABLE NOTASAI_RETORNO (
    FILENT_NR       INTEGER NOT NULL,
    FORNEC_NR       INTEGER NOT NULL,
    DOCTO_NR        INTEGER NOT NULL,
    SERIE_NR        VARCHAR(3) NOT NULL,
    ITEM_NR         INTEGER NOT NULL,
    FILSAI_NR       INTEGER NOT NULL,
    DOCSAI_NR       INTEGER NOT NULL,
    SERSAI_NR       VARCHAR(3) NOT NULL,
    CLIFOR_ENT_NR   VARCHAR(1),
    DATA_SAI_NR     TIMESTAMP,
    QTDE_RETORNO_NR NUMERIC(15,5)
);
CREATE INDEX IX_NOTASAI_RETORNO_ENTRADA ON NOTASAI_RETORNO (FILENT_NR, FORNEC_NR, DOCTO_NR, SERIE_NR, ITEM_NR);

/* Quanto de um item remetido (ITENSNS) voltou na nota de entrada (ENTRADAMP). */
CREATE TABLE ITENSNS_ENTRADAMP (
    FILIAL_SA_EI    INTEGER NOT NULL,
    DOCTO_SA_EI     INTEGER NOT NULL,
    SERIE_SA_EI     VARCHAR(3) NOT NULL,
    ITEM_SA_EI      INTEGER NOT NULL,
    FILIAL_EMP_EI   INTEGER NOT NULL,
    FORNEC_EMP_EI   INTEGER NOT NULL,
    DOCTO_EMP_EI    INTEGER NOT NULL,
    SERIE_EMP_EI    VARCHAR(3) NOT NULL,
    ITEM_EMP_EI     INTEGER NOT NULL,
    QTDE_RETORNO_EI NUMERIC(15,5)
);
CREATE INDEX IX_ITENSNS_ENTRADAMP_SAIDA ON ITENSNS_ENTRADAMP (FILIAL_SA_EI, DOCTO_SA_EI, SERIE_SA_EI, ITEM_SA_EI);

/* Meses ("MM/AAAA") de cada filial cujo estoque escriturado (K200) foi gerado. ID_SK enviado com 0
   recebe o próximo número do gerador. */
CREATE GENERATOR GEN_SPED_EFD_K200;
CREATE TABLE SPED_EFD_K200 (
    ID_SK              INTEGER NOT NULL PRIMARY KEY,
    FILIAL_SK          INTEGER NOT NULL,
    DATA_GERACAO_SK    TIMESTAMP,
    MES_ANO_GERACAO_SK VARCHAR(7)
);
CREATE INDEX IX_SPED_EFD_K200_MES ON SPED_EFD_K200 (FILIAL_SK, MES_ANO_GERACAO_SK);

/* Movimentos internos de estoque: TIPO_MOV_MI 'D' desmontagem, 'T' transferência entre itens. Cada
   item sai (ENTSAI_IT 'S') ou entra; matéria-prima (MPRIMA_IT) ou produto (PROD_IT). */
CREATE TABLE ESTOQUE_MOV_INT (
    ID_MI       INTEGER NOT NULL PRIMARY KEY,
    FILIAL_MI   INTEGER NOT NULL,
    TIPO_MOV_MI VARCHAR(1) NOT NULL,
    DATA_MOV_MI TIMESTAMP NOT NULL
);
CREATE INDEX IX_ESTOQUE_MOV_INT_FILIAL ON ESTOQUE_MOV_INT (FILIAL_MI, TIPO_MOV_MI, DATA_MOV_MI);
CREATE TABLE ESTOQUE_MOV_INT_ITENS (
    ID_IT                 INTEGER NOT NULL PRIMARY KEY,
    ID_ESTOQUE_MOV_INT_IT INTEGER NOT NULL,
    ENTSAI_IT             VARCHAR(1) NOT NULL,
    QTDE_IT               NUMERIC(15,5),
    MPRIMA_IT             INTEGER DEFAULT 0 NOT NULL,
    COR_IT                VARCHAR(5) DEFAULT '' NOT NULL,
    TAMANHO_IT            VARCHAR(5) DEFAULT '' NOT NULL,
    PROD_IT               VARCHAR(8) DEFAULT '' NOT NULL,
    PADRON_IT             VARCHAR(5) DEFAULT '' NOT NULL
);
CREATE INDEX IX_ESTOQUE_MOV_INT_ITENS_MOV ON ESTOQUE_MOV_INT_ITENS (ID_ESTOQUE_MOV_INT_IT);

SET TERM ^ ;

CREATE TRIGGER SPED_EFD_K200_ID FOR SPED_EFD_K200 BEFORE INSERT AS
BEGIN
    IF (COALESCE(NEW.ID_SK, 0) = 0) THEN NEW.ID_SK = GEN_ID(GEN_SPED_EFD_K200, 1);
END^

/* Saldo das remessas de materiais para industrialização (CFOP x901) da filial entre as datas, por
   material, cor, tamanho e terceiro: quantidade e valor remetidos e o que voltou em notas de
   entrada até DATA_FIM. */
CREATE PROCEDURE SALDO_REMESSA_INDUSTRIALIZACAO (FIL INTEGER, DATA_INI TIMESTAMP, DATA_FIM TIMESTAMP,
    DETALHAR VARCHAR(1))
RETURNS (COD_MPRIMA INTEGER, COD_COR VARCHAR(10), TAM VARCHAR(10), CLIFORREP VARCHAR(1), COD_TERCEIRIZADO INTEGER,
    QTDE_SAIDA NUMERIC(18,6), VR_TOTAL_SAIDA NUMERIC(18,6), VR_TOTAL_SAIDA_IR NUMERIC(18,6),
    QTDE_RETORNO NUMERIC(18,6), SALDO NUMERIC(18,6))
AS
BEGIN
    FOR SELECT R.MPRIMA, R.COR, R.TAM, R.CLIFORREP, R.CODIGO, SUM(R.QTDE), SUM(R.VALOR), SUM(R.RETORNO)
          FROM (SELECT SA.COD_MPRIMA_SA MPRIMA, COALESCE(SA.COR_MPRIMA_SA, '') COR, COALESCE(SA.TAMANHO_SA, '') TAM,
                       NS.CLIFORREP_NS CLIFORREP, NS.CODIGO_NS CODIGO, SA.QTDE_REAL_SA QTDE,
                       SA.QTDE_REAL_SA * SA.PRECO_SA VALOR,
                       COALESCE((SELECT SUM(IE.QTDE_RETORNO_EI) FROM ITENSNS_ENTRADAMP IE
                                  INNER JOIN NOTAENT NE ON NE.FILIAL_NE = IE.FILIAL_EMP_EI
                                    AND NE.FORNEC_NE = IE.FORNEC_EMP_EI AND NE.DOCTO_NE = IE.DOCTO_EMP_EI
                                    AND NE.SERIE_NE = IE.SERIE_EMP_EI
                                 WHERE IE.FILIAL_SA_EI = SA.FILIAL_SA AND IE.DOCTO_SA_EI = SA.DOCTO_SA
                                   AND IE.SERIE_SA_EI = SA.SERIE_SA AND IE.ITEM_SA_EI = SA.ITEM_SA
                                   AND NE.ENTRADA_NE <= :DATA_FIM), 0) RETORNO
                  FROM ITENSNS SA
                 INNER JOIN NOTASAI NS ON NS.FILIAL_NS = SA.FILIAL_SA AND NS.DOCTO_NS = SA.DOCTO_SA
                   AND NS.SERIE_NS = SA.SERIE_SA
                 WHERE SA.FILIAL_SA = :FIL AND SA.DATA_SA >= :DATA_INI AND SA.DATA_SA <= :DATA_FIM
                   AND SA.COD_MPRIMA_SA > 0 AND SA.CFOP_SA LIKE '%901'
                   AND NS.TPNOTA_NS NOT IN ('C', 'N', 'E')) R
         GROUP BY 1, 2, 3, 4, 5
          INTO :COD_MPRIMA, :COD_COR, :TAM, :CLIFORREP, :COD_TERCEIRIZADO, :QTDE_SAIDA, :VR_TOTAL_SAIDA, :QTDE_RETORNO
    DO BEGIN
        VR_TOTAL_SAIDA_IR = VR_TOTAL_SAIDA;
        SALDO = QTDE_SAIDA - QTDE_RETORNO;
        SUSPEND;
    END
END^

SET TERM ; ^
