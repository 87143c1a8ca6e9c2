/* Materiais comprados em outras unidades (notas de entrada da demonstração): arruela em caixas de
   12 (fator geral CX → UN), rebite em pacotes (fator do próprio material, 100, no lugar do geral,
   50) e fita perfurada na própria unidade; o rolo dela aparece numa nota cancelada (o 0220 conta
   as unidades de todas as notas do mês) e tem o seu fator, 25 KG. Com a validação do 0205 ligada, as descrições anteriores só saem quando o item
   não foi movimentado desde a troca. */
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'CX', 'CAIXA');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'PCT', 'PACOTE');
INSERT INTO TABELA (NUM_TA, COD_TA, DESC_TA) VALUES ('07', 'RL', 'ROLO');

INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, COD_SERVICO_MP, CNBM_MP, CODEX_TIPI_MP, GENERO_MP,
    CODCONTABIL_MP, ICM_MP, QUEBRA_MP, CEST_MP)
VALUES (8001, 'ARRUELA LISA ZINCADA 1/2', 'UN', '02', '', '73182200', '', '73', '11301', 18, 0, '');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, COD_SERVICO_MP, CNBM_MP, CODEX_TIPI_MP, GENERO_MP,
    CODCONTABIL_MP, ICM_MP, QUEBRA_MP, CEST_MP)
VALUES (8002, 'REBITE DE REPUXO 4,8 X 12', 'UN', '02', '', '73182300', '', '73', '11301', 18, 0, '');
INSERT INTO MPRIMA (COD_MP, DESC_MP, UN_MP, TIPO_FISCAL_MP, COD_SERVICO_MP, CNBM_MP, CODEX_TIPI_MP, GENERO_MP,
    CODCONTABIL_MP, ICM_MP, QUEBRA_MP, CEST_MP)
VALUES (8003, 'FITA DE AÇO PERFURADA 19 MM', 'KG', '01', '', '72126000', '', '72', '11301', 18, 0, '');

INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('CX', 'UN', 0, 12);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('PCT', 'UN', 0, 50);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('PCT', 'UN', 8002, 100);
INSERT INTO CONVERSAO_UN (UN_CV, UN_RESULT_CV, MPRIMA_CV, FATOR_CV) VALUES ('RL', 'KG', 8003, 25);

INSERT INTO PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) VALUES ('SPED', 'VALIDAR_REG_0205', 'S');
