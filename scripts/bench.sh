#!/usr/bin/env bash
# Medições de velocidade e memória (números do computador onde roda; nada aqui é teste).
set -euo pipefail
BUILD=$1
echo "== Gravação na área SPED_EFD"
"$BUILD/bench/bench_armazem" 300000 2000
echo "== Gerações seguidas do mesmo mês da demonstração em escala (notas de saída com C170 e notas de entrada), acima de um milhão de linhas"
"$BUILD/bench/bench_geracao" "${2:-110}"
echo "== Memória num mês grande: a demonstração na escala 800 (mais de 10 milhões de linhas), uma rodada"
"$BUILD/bench/bench_geracao" 800 1
echo "== Inventário de 31/12 da demonstração em escala (bloco H)"
"$BUILD/bench/bench_inventario" 100
echo "== Unificação de um arquivo de outro sistema com cerca de 500.000 linhas (o que ela acrescenta à geração)"
"$BUILD/bench/bench_unificacao" 500000
