#!/usr/bin/env bash
# Cria a instalação de demonstração (se ainda não existe) e gera a EFD do mês anterior da filial 1,
# com o estoque escriturado (bloco K completo).
set -euo pipefail
BUILD=$1
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
DEMO=$RAIZ/demo
if [ ! -f "$DEMO/ERP.FDB" ]; then
    echo "Criando a instalação de demonstração em $DEMO..."
    "$BUILD/erp/efd-demo" criar --pasta "$DEMO"
fi
PERIODO=$(date -d "$(date +%Y-%m-01) -1 month" +%m/%Y)
echo "Gerando o arquivo de $PERIODO da filial 1, com o bloco K..."
set +e
"$BUILD/cli/efd" gerar --pasta "$DEMO" --filial 1 --periodo "$PERIODO" --bloco-k S --dir "$DEMO/SPED_EFD" --sim
rc=$?
set -e
# 3: arquivo gerado, com problemas apontados (o relatório _ERROS ao lado do arquivo diz quais)
[ $rc -ne 0 ] && [ $rc -ne 3 ] && exit $rc
# O arquivo de dezembro com o inventário de 31/12 (motivo 01), do último dezembro até o mês gerado.
MES=${PERIODO%/*}
ANO=${PERIODO#*/}
[ "$MES" != 12 ] && ANO=$((ANO - 1))
echo "Gerando o arquivo de 12/$ANO da filial 1, com o inventário..."
set +e
"$BUILD/cli/efd" gerar --pasta "$DEMO" --filial 1 --periodo "12/$ANO" --bloco-h S --inventario "12/$ANO" \
    --motivo 01 --dir "$DEMO/SPED_EFD" --sim
rc=$?
set -e
[ $rc -ne 0 ] && [ $rc -ne 3 ] && exit $rc
# A filial 3 tem um problema de dados no ERP: o relatório ao lado do arquivo aponta os problemas.
echo "Gerando o arquivo de $PERIODO da filial 3, que tem problemas no relatório..."
set +e
"$BUILD/cli/efd" gerar --pasta "$DEMO" --filial 3 --periodo "$PERIODO" --dir "$DEMO/SPED_EFD/filial_3" --sim
rc=$?
set -e
[ $rc -ne 0 ] && [ $rc -ne 3 ] && exit $rc
echo "Arquivos da demonstração (o mês da filial 1, o inventário de 12/$ANO e o mês da filial 3 com o"
echo "relatório dos problemas, em filial_3) em $DEMO/SPED_EFD"
exit 0
