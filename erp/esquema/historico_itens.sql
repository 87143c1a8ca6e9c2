/* Tipo da nota de entrada (C cancelada, N denegada), que a validação do histórico dos itens usa
   para não contar a nota como movimento do item. */
ALTER TABLE NOTAENT
    ADD TPNOTA_NE VARCHAR(1);
