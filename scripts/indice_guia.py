#!/usr/bin/env python3
"""Índice das regras de validação do Guia Prático da EFD ICMS/IPI (parágrafos "Validação:").

Uso: indice_guia.py PASTA_DO_GUIA > core/leiaute/regras/guia.tsv

Lê os arquivos bloco_*.md (o texto do guia, um por bloco) e escreve uma linha por parágrafo
"Validação" dos registros que o programa escreve: registro, campo (número ou "REG" para a
validação do registro), nome do campo, ordem do parágrafo no campo e o começo do texto.
"""
import glob
import os
import re
import sys

ESCRITOS = set("""
0000 0001 0002 0005 0100 0150 0175 0190 0200 0205 0210 0220 0400 0450 0460 0990
B001 B990 C001 C100 C101 C110 C113 C120 C140 C141 C160 C170 C190 C195 C197 C500 C590 C990
D001 D100 D190 D195 D197 D500 D590 D990 E001 E100 E110 E111 E116 E200 E210 E220 E250 E300
E310 E311 E313 E316 E500 E510 E520 E990 G001 G990 H001 H005 H010 H020 H990 K001 K010 K100
K200 K210 K215 K220 K230 K235 K280 K990 1001 1010 1100 1105 1110 1400 1601 1900 1910 1920
1921 1926 1990 9001 9900 9990 9999""".split())

REGISTRO = re.compile(r"^REGISTRO ([0-9A-Z]{4})\b")
CAMPO = re.compile(r"^Campo (\d{2}) \(([A-Za-z0-9_ÇÃÕÉÍÓÚÂÊ-]+)\)")


def main(pasta):
    linhas = []
    for arquivo in sorted(glob.glob(os.path.join(pasta, "bloco_*.md"))):
        reg = campo = nome = None
        ordem = 0
        with open(arquivo, encoding="utf-8") as f:
            for texto in f:
                texto = texto.strip()
                m = REGISTRO.match(texto)
                if m:
                    reg, campo, nome, ordem = m.group(1), "REG", "", 0
                    continue
                m = CAMPO.match(texto)
                if m:
                    campo, nome, ordem = m.group(1), m.group(2), 0
                if reg not in ESCRITOS or "Validação" not in texto:
                    continue
                if re.match(r"Validaç(ão|ões) d[eo] [Rr]egistro", texto):
                    campo, nome, ordem = "REG", "", 0
                if not re.search(r"(^|[-–.] )Validaç(ão|ões)( d[eo] [Rr]egistro)?\b", texto):
                    continue
                ordem += 1
                trecho = texto[texto.index("Valida"):][:90].replace("\t", " ")
                linhas.append((reg, campo, nome, ordem, trecho))
    print("registro\tcampo\tnome\tordem\ttrecho")
    vistas = set()
    for l in linhas:
        # O texto repete alguns parágrafos na quebra de página.
        if (l[0], l[1], l[2], l[4]) in vistas:
            continue
        vistas.add((l[0], l[1], l[2], l[4]))
        print("\t".join(str(x) for x in l))


if __name__ == "__main__":
    main(sys.argv[1])
