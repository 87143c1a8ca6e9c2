#!/usr/bin/env bash
# Capturas da janela (antes, durante e depois de uma geração, limpa e com problemas), a primeira
# página do relatório em PDF e o terminal em 80 e 50 colunas, sobre a instalação de demonstração.
#   scripts/capturas.sh [pasta das imagens]     (padrão: build/capturas); BUILD=pasta troca a pasta do build
set -euo pipefail
RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$RAIZ/build}
SAIDA=$(realpath -m "${1:-$BUILD/capturas}")
cmake -S "$RAIZ" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target efd-capturas efd-demo efd >/dev/null
# Uma instalação nova a cada vez: as imagens não dependem do que se fez na demonstração.
DEMO=$(mktemp -d)
trap 'rm -rf "$DEMO"; tmux kill-session -t efd-capturas 2>/dev/null || true' EXIT
"$BUILD/erp/efd-demo" criar --pasta "$DEMO" >/dev/null
mkdir -p "$SAIDA"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BUILD/tests/janela/efd-capturas" "$DEMO" "$SAIDA"
pdftoppm -png -r 110 -f 1 -singlefile "$SAIDA/relatorio_problemas.pdf" "$SAIDA/relatorio_pagina1"
echo "$SAIDA/relatorio_pagina1.png"

# O terminal: a mesma geração com problemas em 80 e em 50 colunas, a tela como o usuário a vê.
for colunas in 80 50; do
    tmux new-session -d -s efd-capturas -x "$colunas" -y 50 \
        "$BUILD/cli/efd gerar --pasta $DEMO --filial 1 --c170-saidas S --dir $DEMO/terminal; echo \"saída: \$?\"; sleep 60"
    for _ in $(seq 1 300); do
        tmux capture-pane -p -t efd-capturas | grep -q "^saída:" && break
        sleep 0.2
    done
    tmux capture-pane -p -t efd-capturas >"$SAIDA/terminal_$colunas.txt"
    tmux kill-session -t efd-capturas
    echo "$SAIDA/terminal_$colunas.txt"
done
